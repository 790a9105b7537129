#include "out_of_memory.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "engine/exit_status.h"

namespace zerandi::cli {

namespace {

const char* program = "zerandi";

// A bad_alloc that reached std::terminate (thrown on another thread, or
// through a function that may not throw) ends as a failed allocation does.
[[noreturn]] void Terminate() {
    if (const std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::bad_alloc&) {
            ExitOutOfMemory();
        } catch (...) {
        }
    }
    std::abort();
}

}  // namespace

void ExitOutOfMemory() {
    // Nothing here allocates: stderr is unbuffered.
    std::fputs(program, stderr);
    std::fputs(": not enough memory\n", stderr);
    std::_Exit(kExitFailed);
}

void ExitOnOutOfMemory(const char* name) {
    program = name;
    std::set_new_handler(ExitOutOfMemory);
    std::set_terminate(Terminate);
}

}  // namespace zerandi::cli
