#include "cjk_font.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QStringList>

namespace zerandi::pictures {

namespace {

// A sample of the Chinese characters drawn on the pictures, and the few
// symbols beside them.
const QString kSample = QStringLiteral("过欠压电路公式基准恢复点关断中心值最大小输入出温度℃Ω×−±");

bool RendersSample(const QString& family) {
    QFont font(family);
    font.setPixelSize(16);
    const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::SimplifiedChinese);
    // The family asked of QFontInfo: QRawFont::familyName() reads past an
    // empty list where the font engine could not be made (short of memory).
    if (!raw.isValid() || QFontInfo(font).family().compare(family, Qt::CaseInsensitive) != 0) return false;
    for (QChar c : kSample)
        if (!raw.supportsCharacter(c)) return false;
    return true;
}

}  // namespace

QString FindCjkFontFamily() {
    const QStringList preferred{"Noto Sans CJK SC",    "Source Han Sans SC", "Noto Sans SC",
                                "WenQuanYi Micro Hei", "WenQuanYi Zen Hei",  "AR PL UMing CN"};
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : preferred)
        if (installed.contains(family, Qt::CaseInsensitive) && RendersSample(family)) return family;
    for (const QString& family : QFontDatabase::families(QFontDatabase::SimplifiedChinese))
        if (RendersSample(family)) return family;
    return {};
}

}  // namespace zerandi::pictures
