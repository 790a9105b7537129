#pragma once

#include <QString>

#include <functional>

namespace zerandi {

// Asks the user a yes/no question (a modal question box by default); tests
// install an answer of their own.
using ConfirmationSink = std::function<bool(const QString& question)>;
void SetConfirmationSink(ConfirmationSink sink);  // an empty sink restores the question box
bool AskConfirmation(const QString& question);

}  // namespace zerandi
