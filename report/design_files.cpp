/*
 * Turns design files into the report's sign-off subjects. ReadSubjects reads each path in turn and
 * copies the document's fields through SubjectOf. It then adds what only the file on disk gives:
 * the absolute path, the modification time and a SHA-256 of its bytes.
 */
#include "design_files.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace zerandi::report {

SignoffSubject SubjectOf(const DesignDocument& document, const QString& fileName) {
    SignoffSubject s;
    s.fileName = fileName.toStdString();
    s.note = document.note;
    s.family = document.family;
    s.variant = document.variant;
    s.inputs = document.inputs;
    s.options = document.settings.analysis;
    s.devices = document.devices;
    s.signoff = document.signoff;
    s.maxVoltage = document.settings.solve.maxVoltage;
    s.maxPower = document.settings.solve.maxPower;
    s.maxInput = document.settings.solve.maxInput;
    return s;
}

SubjectsRead ReadSubjects(const QStringList& paths) {
    SubjectsRead out;
    for (const QString& path : paths) {
        DesignReadResult read = ReadDesignFile(QFile::encodeName(path).toStdString());
        if (!read.ok()) {
            // The reader may leave the error's path empty; the caller's path is put in so that
            // every message names the file.
            if (read.error.path.empty()) read.error.path = path.toStdString();
            // One unreadable file drops the subjects already read.
            return {{}, read.error};
        }
        SignoffSubject subject = SubjectOf(*read.document, QFileInfo(path).fileName());
        const QFileInfo info(path);
        subject.path = info.absoluteFilePath().toStdString();
        subject.modified = info.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss t")).toStdString();
        QFile file(path);
        // A file that was read but cannot be opened again keeps an empty hash instead of failing.
        if (file.open(QIODevice::ReadOnly)) {
            QCryptographicHash hash(QCryptographicHash::Sha256);
            hash.addData(&file);
            subject.sha256 = hash.result().toHex().toStdString();
        }
        out.subjects.push_back(std::move(subject));
    }
    return out;
}

}  // namespace zerandi::report
