#include "ui/program.h"

// The picture folder is fixed when the program is built: the build tree's
// folder for the program run from the build, the installed data folder for
// the installed one. Only the installed program names an installed device
// database, from which each user's own copy is seeded.
#ifndef ZERANDI_INSTALLED_DATABASE
#define ZERANDI_INSTALLED_DATABASE ""
#endif

int main(int argc, char** argv) {
    return zerandi::RunProgram(argc, argv, QString::fromUtf8(ZERANDI_PICTURE_FOLDER),
                               QString::fromUtf8(ZERANDI_INSTALLED_DATABASE));
}
