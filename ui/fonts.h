#pragma once

namespace zerandi {

// The windows name the fonts they were designed with; map them to installed
// ones: "宋体" to a Song-style CJK serif, "MS Sans Serif" to the system sans.
// Needs the application object.
void InstallFontSubstitutes();

}  // namespace zerandi
