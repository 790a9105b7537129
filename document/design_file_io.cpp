// Reading a design file and saving one, through the file system's routines.
#include "design_document.h"

namespace zerandi {

// File-system faults map to three statuses: not a regular file, larger than kDesignFileLimit, and
// anything else as CannotOpen. Each carries the system's words and status.
DesignReadResult ReadDesignFile(const std::string& path) {
    DesignReadResult result;
    files::ReadResult read = files::ReadFile(path, files::kDesignFileLimit);
    if (!read.status.ok()) {
        const DesignFileStatus status = read.status.fault == files::FileFault::NotRegular ? DesignFileStatus::NotAFile
                                        : read.status.fault == files::FileFault::TooLarge ? DesignFileStatus::TooLarge
                                                                                          : DesignFileStatus::CannotOpen;
        result.error.status = status;
        result.error.detail = files::FaultWords(read.status);
        result.error.path = path;
        result.error.system = read.status;
        return result;
    }
    result = ParseDesign(read.bytes);
    // Parse errors get the path too, so every error from here names the file.
    if (!result.ok()) result.error.path = path;
    return result;
}

DesignFileError WriteDesignFile(const std::string& path, const DesignDocument& document) {
    // Checked before saving, since a successful save leaves the file in place either way. On
    // failure, the error tells whether an existing file was being replaced.
    const bool replacing = files::Exists(path);
    const files::FileStatus saved = files::SaveFile(path, SerializeDesign(document));
    DesignFileError error;
    error.path = path;
    if (saved.ok()) return error;
    error.status = DesignFileStatus::CannotWrite;
    error.detail = files::FaultWords(saved);
    error.system = saved;
    error.replacing = replacing;
    return error;
}

}  // namespace zerandi
