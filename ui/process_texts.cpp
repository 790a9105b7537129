/*
 * Holds one ProcessTexts for the whole process in a function-local static; ResetTexts replaces it
 * whole with defaults and the given folder.
 */
#include "process_texts.h"

namespace zerandi {

ProcessTexts& Texts() {
    static ProcessTexts texts;
    return texts;
}

void ResetTexts(const QString& pictureFolder) {
    ProcessTexts fresh;
    fresh.pictureFolder = pictureFolder;
    if (!fresh.pictureFolder.endsWith(u'/')) fresh.pictureFolder += u'/';
    Texts() = fresh;
}

}  // namespace zerandi
