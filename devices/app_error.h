#pragma once

#include <QString>

#include <stdexcept>

namespace zerandi {

// An error that leaves a handler: its message goes to the error box.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

}  // namespace zerandi
