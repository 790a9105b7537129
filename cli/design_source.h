#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "command.h"
#include "option_table.h"
#include "document/design_document.h"

namespace zerandi::cli {

// A file that could not be read (exit status kExitUsage) or written
// (kExitFault). The message names the file and says why.
class FileError : public std::runtime_error {
public:
    FileError(const std::string& message, int status) : std::runtime_error(message), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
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
    std::string sourcePath;           // FILE, or empty
};

// Refuses (FileError, kExitUsage) to write `output` over the design file the
// command read, whatever name either is given by.
void RefuseOverwritingSource(const CommandDesign& design, const std::string& output);

// Writes `bytes` to `path` with files::SaveFile; FileError (kExitFault) with
// the reason when it cannot.
void SaveOutput(const std::string& path, std::string_view bytes);

// The design the first positionals name: a design file, or FAMILY VARIANT
// with every field at its initial value. The FIELD=VALUE assignments and then
// the options are applied on top, so the command line overrides the file.
// Throws UsageError for a bad pair, assignment or option, FileError for a
// file that cannot be read.
CommandDesign LoadCommandDesign(const CommandLine& line, OptionSettings& settings);

}  // namespace zerandi::cli
