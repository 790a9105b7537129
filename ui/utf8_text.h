#pragma once

#include <QString>

#include <string_view>

namespace zerandi {

// The engine's UTF-8 text as a QString.
inline QString Utf8Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace zerandi
