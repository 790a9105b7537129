#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Every file the program writes goes through SaveFile and every file it
// reads through ReadFile or CheckReadable: one place for the system's calls,
// with one implementation per platform (file_system_posix.cpp).
namespace zerandi::files {

// Why a file could not be read or written, in terms a front end words.
enum class FileFault {
    None,
    NotFound,      // the file (or a folder on its way) does not exist
    Permission,    // the system refused access to the file or its folder
    WriteProtected,  // the target is a regular file without write permission
    NotRegular,    // a folder, device, FIFO or socket: never read or replaced
    TooLarge,      // larger than the reader's limit
    NoSpace,       // the disk or the quota is full
    ReadOnlyDisk,  // the file system is mounted read-only
    NameTooLong,   // the name or the path is too long for the file system
    LinkLoop,      // symbolic links that lead round in a circle
    OutOfMemory,   // no memory for the file's contents
    SameAsInput,   // an output that is one of the command's inputs
    Other,         // the system's error number says what (FileStatus::error)
};

struct FileStatus {
    FileFault fault = FileFault::None;
    int error = 0;  // the system's error number behind the fault, 0 if none
    bool ok() const { return fault == FileFault::None; }
};

// Replaces (or creates) the file at `path` with `bytes`, all or nothing: a
// temporary file of a short name in the target's folder is written, flushed
// and renamed over the target, and the folder is synced. A symbolic link is
// written through to the file it names. A target that exists but is not a
// regular file, or is write-protected, is refused before anything is
// written. On failure the temporary file is removed and the target is as it
// was; temporary files that an earlier, killed save left in the folder are
// removed first.
FileStatus SaveFile(const std::string& path, std::string_view bytes);

// The checks SaveFile makes before it writes anything, for a command that
// would otherwise spend long making what it cannot save.
FileStatus CheckSaveTarget(const std::string& path);

// The limit for reading a design file (4 MiB; docs/design-file.md).
inline constexpr std::uint64_t kDesignFileLimit = 4ull << 20;

struct ReadResult {
    FileStatus status;
    std::string bytes;  // the whole file when status is ok
};

// Reads a whole regular file of at most `limit` bytes. Its kind is checked
// before anything is read and without waiting: a FIFO or a device is refused
// at once, a file over the limit without reading it.
ReadResult ReadFile(const std::string& path, std::uint64_t limit);

// Whether `path` names a regular file that can be read, checked as ReadFile
// checks it, for files another library reads (pictures, the database).
FileStatus CheckReadable(const std::string& path);

// Whether two paths name the same file (after symbolic links); false when
// either does not exist.
bool SameFile(const std::string& a, const std::string& b);

// Which regular file a path names (device and file number, links followed),
// to tell a file replaced under the same name; none for anything else.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> RegularFileIdentity(const std::string& path);

// Whether a file (of any kind) is there under the name, links followed.
bool Exists(const std::string& path);

// The system's own description of an error number (English on the command line).
std::string SystemReason(int error);

// What went wrong, in English, without the file's name ("no space left on
// the disk", "not a regular file (a folder, device, FIFO or socket)").
std::string FaultWords(FileStatus status);

}  // namespace zerandi::files
