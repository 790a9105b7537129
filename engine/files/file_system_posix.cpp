// The file system on POSIX systems: the only file in the engine, the command
// line and the report that calls the system about files.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <new>

#include "file_system.h"

namespace zerandi::files {

namespace {

// Saves make their temporary files under this prefix, followed by the
// process id and a counter: short, whatever the target's name, and
// recognisable as ours when a killed save left one behind.
constexpr std::string_view kTemporaryPrefix = ".zerandi-save-";
// A temporary file whose process is gone and that was left alone this long
// is stale (a save of another machine's process in a shared folder may be
// under way with a pid this one does not see, but not for so long).
constexpr std::time_t kStaleAfterSeconds = 60;
constexpr int kMostLinks = 40;

FileStatus Fault(int error) {
    FileFault fault = FileFault::Other;
    switch (error) {
    case ENOENT:
    case ENOTDIR: fault = FileFault::NotFound; break;
    case EACCES:
    case EPERM: fault = FileFault::Permission; break;
    case ENOSPC:
    case EDQUOT: fault = FileFault::NoSpace; break;
    case EROFS: fault = FileFault::ReadOnlyDisk; break;
    case ENAMETOOLONG: fault = FileFault::NameTooLong; break;
    case ELOOP: fault = FileFault::LinkLoop; break;
    case ENOMEM: fault = FileFault::OutOfMemory; break;
    case EISDIR:
    case ENXIO: fault = FileFault::NotRegular; break;
    default: break;
    }
    return {fault, error};
}

// Closes the descriptor when it goes out of scope, unless closed before.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // A deferred write error shows in the close.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file a path finally names, its symbolic links followed: a dangling
// link names the file it would point to. Empty with `error` set when the
// links cannot be followed.
std::string Resolve(std::string path, int& error) {
    for (int hop = 0; hop < kMostLinks; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            if (errno == ENOENT) return path;  // to be created
            error = errno;
            return {};
        }
        if (!S_ISLNK(info.st_mode)) return path;
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) {
            error = errno;
            return {};
        }
        target.resize(static_cast<std::size_t>(length));
        path = target.starts_with('/') || path.find('/') == std::string::npos ? target : FolderOf(path) + "/" + target;
    }
    error = ELOOP;
    return {};
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The process id in a name made by TemporaryName, or 0.
pid_t OwnerOf(std::string_view name) {
    if (!name.starts_with(kTemporaryPrefix)) return 0;
    name.remove_prefix(kTemporaryPrefix.size());
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (ec != std::errc() || end == name.data() + name.size() || *end != '-') return 0;
    return pid;
}

// Removes the temporary files that saves killed on the way left in the folder.
void RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t owner = OwnerOf(entry->d_name);
        if (owner <= 0 || owner == ::getpid()) continue;
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;  // its save may be running
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid() || now - info.st_mtime < kStaleAfterSeconds)
            continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// A new, empty file in the folder; -1 with errno set when none could be made.
int CreateTemporary(const std::string& folder, std::string& name) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "/" + std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" +
               std::to_string(counter++);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteProtected(const std::string& path, const struct stat& info) {
    // The mode bits count for every user: the super-user, whom the system
    // lets write anyway, is asked to save elsewhere too.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

// The file a save writes, and whether one is there to replace; a fault for
// a target that must not be written.
struct SaveTarget {
    FileStatus status;
    std::string path;
    bool replacing = false;
    struct stat old {};
};

SaveTarget TargetOf(const std::string& path) {
    SaveTarget t;
    if (path.empty()) {
        t.status = {FileFault::NotFound, ENOENT};
        return t;
    }
    int error = 0;
    t.path = Resolve(path, error);
    if (t.path.empty()) {
        t.status = Fault(error);
        return t;
    }
    t.replacing = ::stat(t.path.c_str(), &t.old) == 0;
    if (!t.replacing && errno != ENOENT) t.status = Fault(errno);
    else if (t.replacing && !S_ISREG(t.old.st_mode)) t.status = {FileFault::NotRegular, 0};
    else if (t.replacing && WriteProtected(t.path, t.old)) t.status = {FileFault::WriteProtected, EACCES};
    return t;
}

}  // namespace

FileStatus CheckSaveTarget(const std::string& path) { return TargetOf(path).status; }

FileStatus SaveFile(const std::string& path, std::string_view bytes) {
    const SaveTarget t = TargetOf(path);
    if (!t.status.ok()) return t.status;
    const std::string& target = t.path;
    const bool replacing = t.replacing;
    const struct stat& old = t.old;

    const std::string folder = FolderOf(target);
    RemoveStaleTemporaries(folder);
    std::string temporary;
    Descriptor file(CreateTemporary(folder, temporary));
    if (file.get() < 0) return Fault(errno);
    const auto abandon = [&](int why) {
        ::unlink(temporary.c_str());
        return Fault(why);
    };
    // A file replaced keeps its permissions and, where allowed, its owner.
    if (replacing) {
        ::fchmod(file.get(), old.st_mode & 07777);
        [[maybe_unused]] const int owned = ::fchown(file.get(), old.st_uid, old.st_gid);
    }
    if (!WriteAll(file.get(), bytes) || ::fsync(file.get()) != 0) return abandon(errno);
    if (!file.Close()) return abandon(errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0) return abandon(errno);
    // The rename reaches the disk with the folder. Some file systems cannot
    // sync a folder; the file is in place either way.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        [[maybe_unused]] const int synced = ::fsync(dir);
        ::close(dir);
    }
    return {};
}

ReadResult ReadFile(const std::string& path, std::uint64_t limit) {
    ReadResult result;
    const auto fail = [&](FileStatus status) {
        result.status = status;
        result.bytes.clear();
        return std::move(result);
    };
    // The kind first, from the name alone: opening a FIFO or a device could
    // wait or act.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return fail(Fault(errno));
    if (!S_ISREG(info.st_mode)) return fail({FileFault::NotRegular, 0});
    if (static_cast<std::uint64_t>(info.st_size) > limit) return fail({FileFault::TooLarge, 0});
    // Not waiting, should the name have been given to a FIFO since.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) return fail(Fault(errno));
    if (::fstat(file.get(), &info) != 0) return fail(Fault(errno));
    if (!S_ISREG(info.st_mode)) return fail({FileFault::NotRegular, 0});
    if (static_cast<std::uint64_t>(info.st_size) > limit) return fail({FileFault::TooLarge, 0});
    try {
        result.bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t got = 0;
        while (true) {
            // One byte more than the limit room tells a file that grew.
            if (got == result.bytes.size()) {
                if (got > limit) return fail({FileFault::TooLarge, 0});
                result.bytes.resize(std::min<std::uint64_t>(limit + 1, got + 65536));
            }
            const ssize_t n = ::read(file.get(), result.bytes.data() + got, result.bytes.size() - got);
            if (n < 0) {
                if (errno == EINTR) continue;
                return fail(Fault(errno));
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (got > limit) return fail({FileFault::TooLarge, 0});
        result.bytes.resize(got);
    } catch (const std::bad_alloc&) {
        return fail({FileFault::OutOfMemory, ENOMEM});
    }
    return result;
}

FileStatus CheckReadable(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return Fault(errno);
    if (!S_ISREG(info.st_mode)) return {FileFault::NotRegular, 0};
    if (::access(path.c_str(), R_OK) != 0) return Fault(errno);
    return {};
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

std::optional<FileIdentity> RegularFileIdentity(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::string SystemReason(int error) { return std::strerror(error); }

}  // namespace zerandi::files
