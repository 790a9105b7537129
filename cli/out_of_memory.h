#pragma once

namespace zerandi::cli {

// Running out of memory anywhere in the program, on any thread, ends it with
// "<program>: not enough memory" on stderr and exit status 1 instead of an
// abort: a failed allocation, or a std::bad_alloc that nothing caught.
void ExitOnOutOfMemory(const char* program);

// The same ending, for a program's own check.
[[noreturn]] void ExitOutOfMemory();

}  // namespace zerandi::cli
