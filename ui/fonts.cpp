#include "fonts.h"

#include <algorithm>

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace zerandi {

namespace {
// The family each design family is shown in, as far as asked; the GUI thread's.
QHash<QString, QString>& ShownFamilies() {
    static QHash<QString, QString> families;
    return families;
}
}  // namespace

void InstallFontSubstitutes() {
    ShownFamilies().clear();  // found again with these substitutes
    QFont::insertSubstitutions(QStringLiteral("宋体"),
                               QStringList{QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"),
                              QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
}

QString DesignFamily(const QString& designed) {
    QHash<QString, QString>& installed = ShownFamilies();
    if (const auto known = installed.constFind(designed); known != installed.constEnd()) return *known;
    // As Qt matches a font: the family when it is installed, else the first
    // of its substitutes that is; named as installed (Qt matches families
    // without regard to case). Without any, the name stays for Qt to resolve.
    const QStringList families = QFontDatabase::families();
    QString family = designed;
    for (const QString& candidate : QStringList{designed} + QFont::substitutes(designed)) {
        const auto found = std::find_if(families.begin(), families.end(), [&](const QString& f) {
            return f.compare(candidate, Qt::CaseInsensitive) == 0;
        });
        if (found != families.end()) {
            family = *found;
            break;
        }
    }
    installed.insert(designed, family);
    return family;
}

QFont DesignFont(const QString& designed, int pixels, bool bold) {
    QFont font(DesignFamily(designed));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

}  // namespace zerandi
