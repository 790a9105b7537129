// zerandi-calc: the tolerance calculation engine on the command line.
#include <csignal>
#include <iostream>
#include <string_view>
#include <vector>

#include "command.h"
#include "out_of_memory.h"

int main(int argc, char** argv) {
    zerandi::cli::ExitOnOutOfMemory("zerandi-calc");
    std::signal(SIGPIPE, SIG_IGN);  // a closed pipe is a write error to report, not a reason to die
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return zerandi::cli::Dispatch(args, std::cout, std::cerr);
}
