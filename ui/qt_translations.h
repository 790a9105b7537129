#pragma once

namespace zerandi {

// Qt's own texts (standard buttons, file and message dialogs) in Simplified
// Chinese, as the rest of the program reads. Without the translation files
// they stay as Qt writes them. Needs the application object.
void InstallQtTranslations();

}  // namespace zerandi
