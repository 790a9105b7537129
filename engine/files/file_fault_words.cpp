/*
 * Turns a FileStatus into short English words for a message, without the file's name; each named
 * fault has fixed words, and only Other falls back to the system's description of its error
 * number.
 */
#include "file_system.h"

namespace zerandi::files {

std::string FaultWords(FileStatus status) {
    switch (status.fault) {
    case FileFault::None: return "done";
    case FileFault::NotFound: return "no such file or folder";
    case FileFault::Permission: return "permission denied";
    case FileFault::WriteProtected: return "the file is write-protected (save under another name)";
    case FileFault::NotRegular: return "not a regular file (a folder, device, FIFO or socket)";
    case FileFault::TooLarge: return "the file is too large";
    case FileFault::NoSpace: return "no space left on the disk";
    case FileFault::ReadOnlyDisk: return "the disk is read-only";
    case FileFault::NameTooLong: return "the name is too long for the file system";
    case FileFault::LinkLoop: return "too many symbolic links";
    case FileFault::OutOfMemory: return "not enough memory";
    case FileFault::SameAsInput: return "it is one of the input files";
    case FileFault::Other: break;
    }
    // Other, or any value no case names, ends here; an error of 0 gives fixed words instead of the
    // system's text for error 0.
    return status.error != 0 ? SystemReason(status.error) : "the system refused";
}

}  // namespace zerandi::files
