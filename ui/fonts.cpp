#include "fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace zerandi {

void InstallFontSubstitutes() {
    QFont::insertSubstitutions(QStringLiteral("宋体"),
                               QStringList{QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"),
                              QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
}

}  // namespace zerandi
