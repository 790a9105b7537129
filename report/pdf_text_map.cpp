/*
 * Builds, from the report's fonts, a table from each radical to the code point outside the radical
 * blocks that shares its glyph, and rewrites the PDF's ToUnicode maps with it.
 * IdeographsOfRadicals gathers the table over every family at normal and bold weight. MendTextMaps
 * then scans each bfrange and bfchar section and overwrites in place each destination code the
 * table holds. A token that is not exactly four hex digits in angle brackets is left alone.
 */
#include "pdf_text_map.h"

#include <QFont>
#include <QRawFont>
#include <QString>
#include <unordered_map>

namespace zerandi::report {

namespace {

// The glyph of every code point of the Basic Multilingual Plane that the face has.
std::vector<quint32> GlyphsOf(const QRawFont& font) {
    QString all;
    // Room for every code point of the plane less the 2048 surrogates, which can't stand alone.
    all.reserve(0x10000 - 0x800);
    for (char32_t c = 1; c < 0x10000; ++c)
        if (c < 0xD800 || c > 0xDFFF) all.append(QChar(static_cast<char16_t>(c)));
    std::vector<quint32> glyphs(static_cast<std::size_t>(all.size()));
    int count = static_cast<int>(glyphs.size());
    if (!font.glyphIndexesForChars(all.constData(), count, glyphs.data(), &count)) return {};
    glyphs.resize(static_cast<std::size_t>(count));
    // Back to one entry per code point, with the surrogates as gaps.
    std::vector<quint32> byCode(0x10000, 0);
    std::size_t i = 0;
    for (char32_t c = 1; c < 0x10000 && i < glyphs.size(); ++c)
        if (c < 0xD800 || c > 0xDFFF) byCode[c] = glyphs[i++];
    return byCode;
}

void AddFace(const QRawFont& font, RadicalNames& names) {
    const std::vector<quint32> glyphs = GlyphsOf(font);
    if (glyphs.empty()) return;
    std::unordered_map<quint32, char16_t> written;  // glyph → lowest code point outside the radicals
    for (char32_t c = 1; c < glyphs.size(); ++c)
        if (glyphs[c] != 0 && !IsRadical(c)) written.emplace(glyphs[c], static_cast<char16_t>(c));
    for (char32_t r = 0x2E80; r <= 0x2FDF; ++r) {
        if (glyphs[r] == 0) continue;
        // A radical whose glyph no other code point shares gets no entry and keeps the writer's
        // name.
        if (const auto it = written.find(glyphs[r]); it != written.end())
            names.emplace(static_cast<char16_t>(r), it->second);
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The code of a "<XXXX>" token at `at` (four hex digits), or -1.
int Code4(const QByteArray& pdf, qsizetype at) {
    if (at + 6 > pdf.size() || pdf[at] != '<' || pdf[at + 5] != '>') return -1;
    int code = 0;
    for (int i = 1; i <= 4; ++i) {
        const int d = HexDigit(pdf[at + i]);
        if (d < 0) return -1;
        code = code * 16 + d;
    }
    return code;
}

void Rename(QByteArray& pdf, qsizetype at, const RadicalNames& names) {
    const int code = Code4(pdf, at);
    if (code < 0) return;
    const auto it = names.find(static_cast<char16_t>(code));
    if (it == names.end()) return;
    // The new code is written back as four uppercase hex digits, zero-padded to the old token's
    // width, so 0x4E0 would give 04E0.
    const QByteArray hex = QByteArray::number(static_cast<int>(it->second), 16).toUpper().rightJustified(4, '0');
    pdf.replace(at + 1, 4, hex);
}

qsizetype SkipSpace(const QByteArray& pdf, qsizetype at) {
    while (at < pdf.size() && (pdf[at] == ' ' || pdf[at] == '\n' || pdf[at] == '\r' || pdf[at] == '\t')) ++at;
    return at;
}

qsizetype TokenEnd(const QByteArray& pdf, qsizetype at) {
    const qsizetype close = pdf.indexOf('>', at);
    return close < 0 ? pdf.size() : close + 1;
}

// Entries of a "beginbfrange" section: <lo> <hi> <to> or <lo> <hi> [<to> …].
// A single <to> names a run of codes from it; only a run of one is renamed.
void MendRanges(QByteArray& pdf, qsizetype at, qsizetype end, const RadicalNames& names) {
    while ((at = SkipSpace(pdf, at)) < end && pdf[at] == '<') {
        const int lo = Code4(pdf, at);
        at = SkipSpace(pdf, TokenEnd(pdf, at));
        const int hi = Code4(pdf, at);
        at = SkipSpace(pdf, TokenEnd(pdf, at));
        if (at >= end) return;
        if (pdf[at] == '[') {
            at = SkipSpace(pdf, at + 1);
            while (at < end && pdf[at] == '<') {
                Rename(pdf, at, names);
                at = SkipSpace(pdf, TokenEnd(pdf, at));
            }
            if (at < end && pdf[at] == ']') ++at;
        } else {
            // A single destination is renamed only when lo equals hi; for a wider run it starts a
            // sequence of codes and is kept.
            if (lo >= 0 && lo == hi) Rename(pdf, at, names);
            at = TokenEnd(pdf, at);
        }
    }
}

// Entries of a "beginbfchar" section: <code> <to>.
void MendChars(QByteArray& pdf, qsizetype at, qsizetype end, const RadicalNames& names) {
    while ((at = SkipSpace(pdf, at)) < end && pdf[at] == '<') {
        at = SkipSpace(pdf, TokenEnd(pdf, at));
        // The source code is passed over; only the destination is renamed.
        if (at >= end) return;
        Rename(pdf, at, names);
        at = TokenEnd(pdf, at);
    }
}

}  // namespace

RadicalNames IdeographsOfRadicals(const QStringList& families) {
    RadicalNames names;
    for (const QString& family : families)
        for (const QFont::Weight weight : {QFont::Normal, QFont::Bold}) {
            QFont font(family);
            font.setWeight(weight);
            font.setPixelSize(16);
            AddFace(QRawFont::fromFont(font), names);
        }
    return names;
}

QByteArray MendTextMaps(QByteArray pdf, const RadicalNames& names) {
    if (names.empty()) return pdf;
    for (const QByteArray& kind : {QByteArray("bfrange"), QByteArray("bfchar")}) {
        const QByteArray begin = "begin" + kind, end = "end" + kind;
        qsizetype at = 0;
        // A section runs from its begin keyword to the next end keyword; an unterminated one stops
        // the scan for that kind.
        while ((at = pdf.indexOf(begin, at)) >= 0) {
            const qsizetype stop = pdf.indexOf(end, at);
            if (stop < 0) break;
            at += begin.size();
            if (kind == "bfrange") MendRanges(pdf, at, stop, names);
            else MendChars(pdf, at, stop, names);
            at = stop;
        }
    }
    return pdf;
}

}  // namespace zerandi::report
