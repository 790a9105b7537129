#pragma once

#include <QFont>
#include <QString>

namespace zerandi {

// The windows name the fonts they were designed with; map them to installed
// ones: "宋体" to a Song-style CJK serif, "MS Sans Serif" to the system sans.
// Needs the application object.
void InstallFontSubstitutes();

// The installed family that a design family is shown in, found once. The
// windows' fonts name it directly, so that each of them (each size and
// weight) is not looked up again under a name that is not installed (a
// fontconfig match each); they look the same.
QString DesignFamily(const QString& designed);
// A font of the design family, `pixels` high.
QFont DesignFont(const QString& designed, int pixels, bool bold = false);

}  // namespace zerandi
