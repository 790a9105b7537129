// zerandi-calc: the tolerance calculation engine on the command line.
#include <iostream>
#include <string_view>
#include <vector>

#include "command.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return zerandi::cli::Dispatch(args, std::cout, std::cerr);
}
