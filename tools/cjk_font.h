#pragma once

#include <QString>

namespace zerandi::pictures {

// The first installed font family that has glyphs for the Chinese text the
// pictures carry; empty when there is none. Needs a QGuiApplication.
QString FindCjkFontFamily();

}  // namespace zerandi::pictures
