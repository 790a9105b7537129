#pragma once

#include <QString>

namespace zerandi {

// The texts every window of the program shares while it runs.
struct ProcessTexts {
    QString pictureFolder;  // absolute, ends with "/"
    QString titlePrefix = QStringLiteral("ZerandiV1.0  ");
    QString familyTitle;    // set by the family menu
    QString variantSuffix;  // "_图<n>", set by thumbnail selection
};

ProcessTexts& Texts();

// Back to the start-up values, with the given picture folder (a trailing "/"
// is added when missing).
void ResetTexts(const QString& pictureFolder);

}  // namespace zerandi
