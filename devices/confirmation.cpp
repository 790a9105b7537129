/*
 * Sends yes/no questions to the installed sink, or, when none is set, to a modal Yes/No box over
 * the active window, titled with the application name.
 */
#include "devices/confirmation.h"

#include <QApplication>
#include <QMessageBox>

namespace zerandi {

namespace {
ConfirmationSink& Sink() {
    static ConfirmationSink sink;
    return sink;
}
}  // namespace

void SetConfirmationSink(ConfirmationSink sink) { Sink() = std::move(sink); }

bool AskConfirmation(const QString& question) {
    if (Sink()) return Sink()(question);
    return QMessageBox::question(QApplication::activeWindow(), QApplication::applicationName(), question,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace zerandi
