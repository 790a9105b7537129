#include "design_files.h"

#include <QFileInfo>

#include "cli/design_source.h"

namespace zerandi::report {

SignoffSubject SubjectOf(const DesignDocument& document, const QString& fileName) {
    return {fileName.toStdString(), document.note, document.family, document.variant, document.inputs,
            document.settings.analysis};
}

SubjectsRead ReadSubjects(const QStringList& paths) {
    SubjectsRead out;
    for (const QString& path : paths) {
        const DesignReadResult read = ReadDesignFile(path.toStdString());
        // In the words zerandi-calc uses for the same file.
        if (!read.ok()) return {{}, QString::fromStdString(cli::DesignFileMessage(read.error))};
        out.subjects.push_back(SubjectOf(*read.document, QFileInfo(path).fileName()));
    }
    return out;
}

}  // namespace zerandi::report
