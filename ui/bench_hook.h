#pragma once

namespace zerandi {

class TK042F001;

// For bench/ui_startup.sh only: when ZERANDI_BENCH_TIMING is set, prints the
// wall-clock time of the main window's first paint, then times a switch to
// every family and closes the window. Without the variable nothing happens.
void InstallBenchHookIfAsked(TK042F001& mainWindow);

}  // namespace zerandi
