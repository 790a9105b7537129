#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "document/design_document.h"
#include "signoff_subject.h"

namespace zerandi::report {

// The report's view of a design document: its variant, inputs, analysis
// settings and note, under the file name given.
SignoffSubject SubjectOf(const DesignDocument& document, const QString& fileName);

// Reads every design file; stops at the first that cannot be read, with its
// error (the file's path in it) and nothing read. Each front end words it.
struct SubjectsRead {
    std::vector<SignoffSubject> subjects;
    DesignFileError error;
    bool ok() const { return error.status == DesignFileStatus::Ok; }
};
SubjectsRead ReadSubjects(const QStringList& paths);

}  // namespace zerandi::report
