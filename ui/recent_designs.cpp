/*
 * Keeps the recent designs as a string list under one settings key. Paths are made absolute, so
 * each file is listed once. Every change reads the list, edits it and writes back at most
 * kRecentDesignCount entries.
 */
#include "recent_designs.h"

#include <QFileInfo>

#include "program_settings.h"

namespace zerandi {

namespace {

const QString kKey = QStringLiteral("recentDesigns");

void Keep(QStringList files) {
    while (files.size() > kRecentDesignCount) files.removeLast();
    ProgramSettings()->setValue(kKey, files);
}

}  // namespace

QStringList RecentDesigns() { return ProgramSettings()->value(kKey).toStringList(); }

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

QStringList DropMissingDesigns() {
    QStringList kept, dropped;
    // Each file goes to kept or to dropped, and the store is rewritten only when something was
    // dropped.
    for (const QString& file : RecentDesigns()) (QFileInfo::exists(file) ? kept : dropped) << file;
    if (!dropped.isEmpty()) Keep(kept);
    return dropped;
}

}  // namespace zerandi
