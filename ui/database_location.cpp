#include "database_location.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace zerandi {

namespace {

// Copies through a temporary name and renames, so that no other instance
// ever sees half a file; the rename fails rather than replace a copy that
// appeared meanwhile.
void SeedUserCopy(const QString& seed, const QString& target) {
    if (!QDir().mkpath(QFileInfo(target).absolutePath())) return;
    const QString partial = target + QStringLiteral(".partial");
    QFile::remove(partial);
    if (!QFile::copy(seed, partial)) return;
    // The installed seed may be read-only; the user's copy is theirs to edit.
    QFile::setPermissions(
        partial, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (!QFile::rename(partial, target)) QFile::remove(partial);
}

}  // namespace

QString ChooseDatabasePath(const DatabaseFolders& folders) {
    const QString local = QString::fromLatin1(kDatabaseFileName);
    if (folders.installedSeed.isEmpty() || QFileInfo::exists(QDir(folders.workingFolder).filePath(local))) return local;
    const QString user = QDir(folders.userDataFolder).filePath(QStringLiteral("zerandi/") + local);
    if (!QFileInfo::exists(user)) SeedUserCopy(folders.installedSeed, user);
    return user;
}

DatabaseFolders CurrentDatabaseFolders(const QString& installedSeed) {
    return {QDir::currentPath(), installedSeed, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)};
}

}  // namespace zerandi
