#pragma once

#include <QByteArray>
#include <QStringList>
#include <map>

namespace zerandi::report {

// Qt's PDF writer names each glyph of an embedded font, in the font's text map
// (ToUnicode), by the lowest code point the font maps to that glyph. A CJK font
// that draws a Kangxi radical with its ideograph's glyph (⼤ U+2F24 and 大 U+5927
// share one) then has the radical named, and the PDF's text reads ⼤ where 大 was
// written: a search for 大 finds nothing. The mend names the ideograph.

// For each radical (CJK Radicals Supplement, Kangxi Radicals) that the fonts
// draw with a glyph of a code point outside those blocks, that code point.
using RadicalNames = std::map<char16_t, char16_t>;
RadicalNames IdeographsOfRadicals(const QStringList& families);

// The PDF with every radical that its text maps name replaced by its
// ideograph. Both are four hex digits, so no offset in the file moves.
QByteArray MendTextMaps(QByteArray pdf, const RadicalNames& names);

// Whether a code point is a radical the mend replaces.
constexpr bool IsRadical(char32_t c) { return c >= 0x2E80 && c <= 0x2FDF; }

}  // namespace zerandi::report
