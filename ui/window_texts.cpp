/*
 * Builds the start-up window texts from defaults and the given picture folder.
 */
#include "window_texts.h"

namespace zerandi {

WindowTexts StartTexts(const QString& pictureFolder) {
    WindowTexts texts;
    texts.pictureFolder = pictureFolder;
    // Adds the slash only when missing: "a" becomes "a/", "a/" stays.
    if (!texts.pictureFolder.endsWith(u'/')) texts.pictureFolder += u'/';
    return texts;
}

}  // namespace zerandi
