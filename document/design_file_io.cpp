// Reading a design file whole, and replacing one atomically.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "design_document.h"

namespace zerandi {

namespace {

DesignFileError SystemFault(DesignFileStatus status, int error, const std::string& path) {
    return {status, {}, std::strerror(error), path};
}

// Closes the descriptor when it goes out of scope, unless released.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and says whether the close succeeded (a deferred write error shows here).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A new, empty file next to `target`, named after it; -1 with errno set when
// none could be made.
int CreateTemporary(const std::filesystem::path& target, std::string& name) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = (folder / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                          std::to_string(attempt)))
                   .string();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

DesignReadResult ReadDesignFile(const std::string& path) {
    DesignReadResult result;
    const auto fail = [&](DesignFileError error) {
        result.error = std::move(error);
        result.error.path = path;
        return result;
    };
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) return fail(SystemFault(DesignFileStatus::CannotOpen, errno, path));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return fail(SystemFault(DesignFileStatus::CannotOpen, errno, path));
    if (!S_ISREG(info.st_mode)) return fail({DesignFileStatus::NotAFile, {}, {}, path});
    std::string text;
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(SystemFault(DesignFileStatus::CannotOpen, errno, path));
        }
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    result = ParseDesign(text);
    if (!result.ok()) result.error.path = path;
    return result;
}

DesignFileError WriteDesignFile(const std::string& path, const DesignDocument& document) {
    const std::string text = SerializeDesign(document);
    std::string temporary;
    Descriptor file(CreateTemporary(path, temporary));
    if (file.get() < 0) return SystemFault(DesignFileStatus::CannotWrite, errno, path);
    const auto abandon = [&](DesignFileStatus status, int error) {
        ::unlink(temporary.c_str());
        return SystemFault(status, error, path);
    };
    // A design replaced keeps its permissions.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(file.get(), old.st_mode & 07777);
    if (!WriteAll(file.get(), text) || ::fsync(file.get()) != 0) return abandon(DesignFileStatus::CannotWrite, errno);
    if (!file.Close()) return abandon(DesignFileStatus::CannotWrite, errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) return abandon(DesignFileStatus::CannotReplace, errno);
    // The rename itself reaches the disk with the folder. Some file systems
    // cannot sync a folder; the design is in place either way.
    const std::filesystem::path target(path);
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        [[maybe_unused]] const int synced = ::fsync(dir);
        ::close(dir);
    }
    return {DesignFileStatus::Ok, {}, {}, path};
}

}  // namespace zerandi
