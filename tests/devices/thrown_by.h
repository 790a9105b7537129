#pragma once

#include "devices/app_error.h"

#include <QString>

#include <functional>

namespace zerandi::testing {

// The message of the error that the body throws, or empty when it throws none.
inline QString ThrownBy(const std::function<void()>& body) {
    try {
        body();
    } catch (const AppError& e) {
        return e.message();
    }
    return {};
}

}  // namespace zerandi::testing
