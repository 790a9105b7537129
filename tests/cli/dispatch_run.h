// Runs a zerandi-calc command line in process, through the command dispatch.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"

namespace zerandi::cli {

struct DispatchRun {
    int status;
    std::string out;
    std::string err;
};

// The line is split at white space; no quoting.
inline DispatchRun RunDispatch(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    const std::vector<std::string_view> args(words.begin(), words.end());
    std::ostringstream out, err;
    const int status = Dispatch(args, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace zerandi::cli
