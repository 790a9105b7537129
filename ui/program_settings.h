#pragma once

#include <QSettings>

#include <memory>

namespace zerandi {

// The store the program keeps its settings in (recent designs, window
// places, the export folder): the user's, under the program's own name.
std::unique_ptr<QSettings> ProgramSettings();

}  // namespace zerandi
