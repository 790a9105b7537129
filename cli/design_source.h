#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "option_table.h"
#include "document/design_document.h"

namespace zerandi::cli {

// A design file that could not be read or written. The message names the
// file and says why; the command fails with kExitFault.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The message for a design file's fault, one line without the program name.
std::string DesignFileMessage(const DesignFileError& error);

// Whether a word names a design file rather than a FAMILY: it is not a
// number and holds a "." or a "/" ("psu.zerandi", "./psu").
bool NamesDesignFile(std::string_view word);

// The design a command works on.
struct CommandDesign {
    DesignDocument document;
    std::size_t positionalsUsed = 0;  // 1 for FILE, 2 for FAMILY VARIANT
};

// The design the first positionals name: a design file, or FAMILY VARIANT
// with every field at its initial value. The FIELD=VALUE assignments and then
// the options are applied on top, so the command line overrides the file.
// Throws UsageError for a bad pair, assignment or option, FileError for a
// file that cannot be read.
CommandDesign LoadCommandDesign(const CommandLine& line, OptionSettings& settings);

}  // namespace zerandi::cli
