#include "error_report.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

namespace zerandi {

namespace {
ErrorSink& Sink() {
    static ErrorSink sink;
    return sink;
}

void ShowErrorBox(const QString& message) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), ErrorBoxText(message), QMessageBox::Ok);
    box.exec();
}
}  // namespace

QString ErrorBoxText(const QString& message) {
    if (message.isEmpty()) return message;
    // Byte order of the last character's encoding: any non-ASCII character
    // sorts after ".", and so do digits, letters and most punctuation.
    const QByteArray bytes = message.toUtf8();
    const unsigned char last = static_cast<unsigned char>(bytes.back());
    return last > '.' ? message + "." : message;
}

void SetErrorSink(ErrorSink sink) { Sink() = std::move(sink); }

void ReportError(const QString& message) {
    if (Sink()) Sink()(message);
    else ShowErrorBox(message);
}

void RunReported(const std::function<void()>& body) {
    try {
        body();
    } catch (const AppError& e) {
        ReportError(e.message());
    } catch (const std::exception& e) {
        ReportError(QString::fromUtf8(e.what()));
    } catch (...) {
        ReportError(QString());
    }
}

}  // namespace zerandi
