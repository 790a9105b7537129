#include "design_files.h"

#include <QFileInfo>

namespace zerandi::report {

SignoffSubject SubjectOf(const DesignDocument& document, const QString& fileName) {
    return {fileName.toStdString(), document.note, document.family, document.variant, document.inputs,
            document.settings.analysis};
}

SubjectsRead ReadSubjects(const QStringList& paths) {
    SubjectsRead out;
    for (const QString& path : paths) {
        const DesignReadResult read = ReadDesignFile(path.toStdString());
        if (!read.ok()) {
            const DesignFileError& e = read.error;
            QString reason = QString::fromUtf8(DesignFileStatusName(e.status).data(),
                                               static_cast<qsizetype>(DesignFileStatusName(e.status).size()));
            if (!e.key.empty()) reason += QStringLiteral(" (%1)").arg(QString::fromStdString(e.key));
            if (!e.detail.empty()) reason += QStringLiteral(": ") + QString::fromStdString(e.detail);
            return {{}, QStringLiteral("cannot read design file %1: %2").arg(path, reason)};
        }
        out.subjects.push_back(SubjectOf(*read.document, QFileInfo(path).fileName()));
    }
    return out;
}

}  // namespace zerandi::report
