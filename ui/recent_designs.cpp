#include "recent_designs.h"

#include <QFileInfo>
#include <QSettings>

#include <memory>

namespace zerandi {

namespace {

const QString kKey = QStringLiteral("recentDesigns");

std::unique_ptr<QSettings> Store() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("zerandi"),
                                       QStringLiteral("zerandi"));
}

void Keep(QStringList files) {
    while (files.size() > kRecentDesignCount) files.removeLast();
    Store()->setValue(kKey, files);
}

}  // namespace

QStringList RecentDesigns() { return Store()->value(kKey).toStringList(); }

void RememberDesign(const QString& path) {
    const QString file = QFileInfo(path).absoluteFilePath();
    QStringList files = RecentDesigns();
    files.removeAll(file);
    files.prepend(file);
    Keep(files);
}

void ForgetDesign(const QString& path) {
    QStringList files = RecentDesigns();
    files.removeAll(QFileInfo(path).absoluteFilePath());
    Keep(files);
}

}  // namespace zerandi
