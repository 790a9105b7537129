/*
 * Turns a command line into the design a command works on and reports design-file faults as
 * one-line messages. A first positional that looks like a file name is read as a design file;
 * otherwise the first two positionals are a FAMILY VARIANT pair. The assignments and then the
 * options are applied on top. The helpers for saving refuse to overwrite the source file and map
 * write failures to FileError with kExitFault.
 */
#include "design_source.h"

#include "arguments.h"

namespace zerandi::cli {

std::string DesignFileMessage(const DesignFileError& e) {
    const std::string file = "design file " + Quote(e.path);
    const std::string key = "key " + Quote(e.key);
    switch (e.status) {
    case DesignFileStatus::Ok: return file + " is fine";
    case DesignFileStatus::CannotOpen: return "cannot read " + file + ": " + files::FaultWords(e.system);
    case DesignFileStatus::NotAFile: return "cannot read " + file + ": " + files::FaultWords(e.system);
    case DesignFileStatus::TooLarge:
        return file + " is too large: a design file holds at most " +
               std::to_string(files::kDesignFileLimit >> 20) + " MiB";
    case DesignFileStatus::Empty: return file + " is empty";
    case DesignFileStatus::NotJson:
        return file + " is not valid JSON: " + e.detail + " at line " + std::to_string(e.line) + ", column " +
               std::to_string(e.column);
    case DesignFileStatus::NotADesign:
        return file + " is not a Zerandi design: " + key + " must be " + Quote(e.detail);
    case DesignFileStatus::MissingKey: return file + ": " + key + " is missing";
    case DesignFileStatus::NewerVersion:
        return file + " has version " + e.detail + ", newer than this program reads (" +
               std::to_string(kDesignFormatVersion) + "): " + key;
    case DesignFileStatus::WrongType: return file + ": " + key + " must be " + e.detail;
    case DesignFileStatus::OutOfRange: return file + ": " + key + " is out of range: " + e.detail;
    case DesignFileStatus::Refused: return file + ": " + key + ": " + e.detail;
    case DesignFileStatus::UnknownVariant:
        return file + ": " + key + " names no circuit (it must be " + e.detail + ")";
    case DesignFileStatus::CannotWrite:
        return "cannot save " + file + ": " + files::FaultWords(e.system) +
               (e.replacing ? "; the file there is unchanged" : "; nothing was written");
    }
    // Reached only for a status value that matches none of the cases above.
    return file + ": " + std::string(DesignFileStatusName(e.status));
}

void RefuseOverwritingSource(const CommandDesign& design, const std::string& output) {
    // Applies only when the design came from a file. SameFile compares the files themselves, so
    // "./psu.zerandi" and "psu.zerandi" are caught alike.
    if (!design.sourcePath.empty() && files::SameFile(design.sourcePath, output))
        throw FileError("will not write " + Quote(output) + " over the design file it is made from", kExitUsage);
}

void SaveOutput(const std::string& path, std::string_view bytes) {
    const files::FileStatus saved = files::SaveFile(path, bytes);
    // A write failure exits with kExitFault, while a file that cannot be read exits with
    // kExitUsage.
    if (!saved.ok()) throw FileError("cannot write " + Quote(path) + ": " + files::FaultWords(saved), kExitFault);
}

bool NamesDesignFile(std::string_view word) {
    // The number test comes first, so "1.5" or "-.5" counts as a FAMILY even though it holds a
    // ".".
    return !ParseFiniteNumber(word) && word.find_first_of("./") != std::string_view::npos;
}

CommandDesign LoadCommandDesign(const CommandLine& line, OptionSettings& settings) {
    CommandDesign loaded;
    DesignDocument& d = loaded.document;
    if (!line.positionals.empty() && NamesDesignFile(line.positionals[0])) {
        DesignReadResult read = ReadDesignFile(std::string(line.positionals[0]));
        // Any read fault, including a bad key inside the file, exits with kExitUsage.
        if (!read.ok()) throw FileError(DesignFileMessage(read.error), kExitUsage);
        d = std::move(*read.document);
        loaded.positionalsUsed = 1;
        loaded.sourcePath = std::string(line.positionals[0]);
    } else {
        const FamilyVariant pair = ParseFamilyVariant(line.positionals);
        d.family = pair.family;
        d.variant = pair.variant;
        loaded.positionalsUsed = 2;
    }
    for (std::string_view a : line.assignments) ApplyAssignment(d.inputs, a);
    // The options are applied to a copy of the file's settings, so options not given keep the
    // file's values. The result is then copied back into the document.
    settings.design = d.settings;
    ApplyOptions(line, settings);
    d.settings = settings.design;
    // Monte Carlo is switched on exactly when the sample count is positive, whatever the file
    // said.
    d.settings.analysis.runMonteCarlo = d.settings.analysis.monteCarlo.samples > 0;
    if (settings.note) d.note = *settings.note;
    // Runs last, once the file, the assignments and the options have all been applied.
    CheckTypedSettings(line, d);
    return loaded;
}

}  // namespace zerandi::cli
