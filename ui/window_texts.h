#pragma once

#include <QString>

namespace zerandi {

// The texts the main window builds its caption and picture paths from. The
// window owns them; start-up hands in the picture folder.
struct WindowTexts {
    QString pictureFolder;  // absolute, ends with "/"
    QString titlePrefix = QStringLiteral("ZerandiV1.0  ");
    QString familyTitle;    // set by the family menu
    QString variantSuffix;  // "_图<n>", set by thumbnail selection
};

// The start-up values, with the given picture folder (a trailing "/" is added
// when missing).
WindowTexts StartTexts(const QString& pictureFolder);

}  // namespace zerandi
