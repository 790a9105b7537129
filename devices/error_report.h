#pragma once

#include <QString>

#include <functional>

#include "devices/app_error.h"

namespace zerandi {

// Text of the error box: the message, plus "." when it is not empty and its
// last character sorts after "." in byte order.
QString ErrorBoxText(const QString& message);

// Every error report of the program goes through here. By default it shows the
// modal error box (error icon, one OK button, the application title as
// caption); tests install a sink of their own to capture the reports.
using ErrorSink = std::function<void(const QString& message)>;
void SetErrorSink(ErrorSink sink);  // an empty sink restores the error box
void ReportError(const QString& message);

// Runs a handler body; any error that leaves it is reported and swallowed, as
// the message loop does for every event.
void RunReported(const std::function<void()>& body);

}  // namespace zerandi
