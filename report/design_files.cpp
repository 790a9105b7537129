#include "design_files.h"

#include <QFile>
#include <QFileInfo>

namespace zerandi::report {

SignoffSubject SubjectOf(const DesignDocument& document, const QString& fileName) {
    return {fileName.toStdString(),     document.note,   document.family, document.variant, document.inputs,
            document.settings.analysis, document.devices};
}

SubjectsRead ReadSubjects(const QStringList& paths) {
    SubjectsRead out;
    for (const QString& path : paths) {
        DesignReadResult read = ReadDesignFile(QFile::encodeName(path).toStdString());
        if (!read.ok()) {
            if (read.error.path.empty()) read.error.path = path.toStdString();
            return {{}, read.error};
        }
        out.subjects.push_back(SubjectOf(*read.document, QFileInfo(path).fileName()));
    }
    return out;
}

}  // namespace zerandi::report
