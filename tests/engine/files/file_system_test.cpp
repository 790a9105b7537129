// The save and open routines against every kind of target and input, each in
// the test's own folder: the outcome, and that nothing else on disk changed.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/mount.h>
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/files/file_system.h"

namespace zerandi::files {
namespace {

namespace fs = std::filesystem;

// What a folder holds: each name with its kind, mode, link target and contents.
using Snapshot = std::map<std::string, std::string>;

// Records each entry directly in the folder, without recursing, as its octal mode, plus the target
// of a link and the bytes of a regular file. Two snapshots are therefore equal only if nothing
// visible there changed. lstat records a link as itself rather than what it points to, and its
// return value is ignored.
Snapshot Take(const fs::path& folder) {
    Snapshot s;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        struct stat info {};
        ::lstat(e.path().c_str(), &info);
        std::ostringstream what;
        what << std::oct << info.st_mode;
        if (S_ISLNK(info.st_mode)) what << " -> " << fs::read_symlink(e.path()).string();
        if (S_ISREG(info.st_mode)) {
            std::ifstream in(e.path(), std::ios::binary);
            what << " " << in.rdbuf();
        }
        s[e.path().filename().string()] = what.str();
    }
    return s;
}

std::string Contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates or truncates the file; the temporary stream flushes and closes at the end of the
// statement.
void Put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Root passes permission checks, so tests that depend on them skip under root.
bool Root() { return ::geteuid() == 0; }

class FileSystem : public ::testing::Test {
protected:
    // The folder's name carries the process id and the test's name, so separate tests and
    // concurrent runs get separate folders. A leftover from an earlier run is removed before the
    // folder is made.
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("zerandi-files-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    // Tests take owner permissions away, so every folder inside, and the folder itself, gets them
    // back before remove_all deletes the tree. symlink_status keeps a link to a folder from being
    // followed.
    void TearDown() override {
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder_))
            if (fs::is_directory(e.symlink_status()))
                fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder_);
    }

    // A socket bound in the folder (by a relative name: a socket's path is short).
    void MakeSocket(const std::string& name) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The bind runs from inside the folder so only the short name goes into sun_path, whatever
        // the folder's length; the old working directory is restored afterwards.
        const fs::path here = fs::current_path();
        fs::current_path(folder_);
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", name.c_str());
        // Binding creates the socket's entry in the folder, and that entry stays after the
        // descriptor is closed.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        fs::current_path(here);
        ::close(fd);
    }

    // A character device node in the folder (the null device's numbers), made
    // only where the test may (mknod needs the privilege); false otherwise.
    bool MakeDevice(const std::string& name) {
        // mknod fails without the privilege, and the false result makes the caller skip its case.
        return ::mknod((folder_ / name).c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    }

    fs::path folder_;
};

// Every kind of target: what a save gives, and what it leaves on disk.
TEST_F(FileSystem, SavesOnlyOverARegularFileItMayWrite) {
    // Saved: the target itself holds the new contents. SavedThroughLink: the link stays a link and
    // the file it resolves to holds them. Refused: the folder must be left exactly as it was.
    enum class Expect { Saved, SavedThroughLink, Refused };
    struct Case {
        const char* name;
        std::function<bool(const fs::path&)> make;  // false: cannot be made here, skipped
        Expect expect;
        FileFault fault;
    };
    const std::string longName = std::string(246, 'n') + ".cir";  // 250 bytes
    // Each make function builds the target at the path the loop passes in. That path is "target"
    // unless the loop substitutes the long name or a path in a missing folder.
    const Case cases[] = {
        {"new file", [](const fs::path&) { return true; }, Expect::Saved, FileFault::None},
        {"regular file", [](const fs::path& p) { Put(p, "old"); return true; }, Expect::Saved, FileFault::None},
        {"name of 250 bytes", [](const fs::path&) { return true; }, Expect::Saved, FileFault::None},
        {"FIFO", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; }, Expect::Refused, FileFault::NotRegular},
        {"socket", [this](const fs::path& p) { MakeSocket(p.filename().string()); return true; }, Expect::Refused,
         FileFault::NotRegular},
        {"device", [this](const fs::path& p) { return MakeDevice(p.filename().string()); }, Expect::Refused,
         FileFault::NotRegular},
        {"folder", [](const fs::path& p) { return fs::create_directory(p); }, Expect::Refused, FileFault::NotRegular},
        {"write-protected file",
         [](const fs::path& p) {
             Put(p, "old");
             // Read permission only, for owner, group and others, so the save is expected to stop
             // with WriteProtected.
             fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             return true;
         },
         Expect::Refused, FileFault::WriteProtected},
        {"link to a file",
         [this](const fs::path& p) {
             Put(folder_ / "linked", "old");
             // The link is relative and resolves against the folder it sits in.
             fs::create_symlink("linked", p);
             return true;
         },
         Expect::SavedThroughLink, FileFault::None},
        {"dangling link",
         [](const fs::path& p) {
             // The link names a file that does not exist, and the save is expected to create that
             // file and keep the link.
             fs::create_symlink("absent", p);
             return true;
         },
         Expect::SavedThroughLink, FileFault::None},
        {"link to a FIFO",
         [this](const fs::path& p) {
             ::mkfifo((folder_ / "pipe").c_str(), 0644);
             // The link resolves to a FIFO, so it is refused like the FIFO itself.
             fs::create_symlink("pipe", p);
             return true;
         },
         Expect::Refused, FileFault::NotRegular},
        {"link in a circle",
         [this](const fs::path& p) {
             fs::create_symlink("loop-b", p);
             // loop-b points back at the target's own name, so resolving either link never reaches
             // a file.
             fs::create_symlink(p.filename(), folder_ / "loop-b");
             return true;
         },
         Expect::Refused, FileFault::LinkLoop},
        {"file in a missing folder", [](const fs::path&) { return true; }, Expect::Refused, FileFault::NotFound},
    };
    // TearDown then SetUp give each case an empty folder, so no case sees another's files.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        fs::path target = folder_ / "target";
        if (std::string_view(c.name) == "name of 250 bytes") target = folder_ / longName;
        if (std::string_view(c.name) == "file in a missing folder") target = folder_ / "gone" / "target";
        if (!c.make(target)) {
            std::cout << "[ SKIPPED  ] " << c.name << ": cannot be made here\n";
            continue;
        }
        // The two snapshots bracket only the save call.
        const Snapshot before = Take(folder_);
        const FileStatus status = SaveFile(target.string(), "new contents");
        const Snapshot after = Take(folder_);
        EXPECT_EQ(status.fault, c.fault);
        // For a refused save, comparing the whole folder also proves no temporary file was left
        // behind.
        if (c.expect == Expect::Refused) {
            EXPECT_EQ(after, before) << "a refused save changed the folder";
            continue;
        }
        ASSERT_TRUE(status.ok());
        if (c.expect == Expect::SavedThroughLink) {
            EXPECT_TRUE(fs::is_symlink(target)) << "the link was replaced";
            EXPECT_EQ(Contents(fs::canonical(target)), "new contents");
        } else {
            EXPECT_EQ(Contents(target), "new contents");
        }
        // Nothing but the file written changed.
        Snapshot rest = after;
        // canonical resolves a link to the file it points to, so in the link cases the linked
        // file's entry is dropped while the link itself must still be unchanged. In the dangling
        // case that file is the newly created "absent".
        rest.erase(fs::canonical(target).filename().string());
        Snapshot was = before;
        was.erase(fs::canonical(target).filename().string());
        EXPECT_EQ(rest, was);
    }
}

// On a full file system a save fails with its reason and leaves the old file
// whole and no temporary file. The file system is a small one mounted in the
// test's folder, in a mount namespace of a child process of its own, where
// the test may make one.
TEST_F(FileSystem, AFullDiskFailsTheSaveAndKeepsTheOldFile) {
    const fs::path full = folder_ / "full";
    fs::create_directory(full);
    // The forked child does all the work that needs the private mount and reports through its exit
    // code. 77 means the mount could not be made, 0 means every check passed, and 1 means one
    // failed. _exit keeps the child from running the test framework's cleanup.
    const pid_t child = ::fork();
    if (child == 0) {
        // Remounting the root recursively private in the new namespace keeps the tmpfs mount from
        // reaching the parent's view of the folder.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=64k") != 0)
            ::_exit(77);
        Put(full / "design", "old");
        // 60 KiB of filler in a 64 KiB file system leaves too little room for the 32 KiB save, so
        // it must fail for lack of space.
        Put(full / "filler", std::string(60 * 1024, 'f'));
        const FileStatus status = SaveFile((full / "design").string(), std::string(32 * 1024, 'n'));
        const bool kept = Contents(full / "design") == "old";
        std::size_t entries = 0;
        // Only design and filler may remain; a leftover temporary file would make the count three.
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(full)) ++entries;
        ::_exit(status.fault == FileFault::NoSpace && kept && entries == 2 ? 0 : 1);
    }
    int result = 0;
    ::waitpid(child, &result, 0);
    if (WIFEXITED(result) && WEXITSTATUS(result) == 77) GTEST_SKIP() << "cannot mount a small file system here";
    EXPECT_TRUE(WIFEXITED(result) && WEXITSTATUS(result) == 0)
        << "on a full disk: not refused as no space, the old file changed or a temporary file was left";
}

TEST_F(FileSystem, AFolderItMayNotWriteRefusesTheSave) {
    if (Root()) GTEST_SKIP() << "running as root: a read-only folder does not stop root";
    const fs::path path = folder_ / "kept";
    Put(path, "old");
    // The folder is left readable and searchable but not writable, so no file can be created or
    // renamed there. Both replacing an existing file and creating a new one are expected to fail
    // with Permission.
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(SaveFile(path.string(), "new").fault, FileFault::Permission);
    EXPECT_EQ(SaveFile((folder_ / "fresh").string(), "new").fault, FileFault::Permission);
    EXPECT_EQ(Contents(path), "old");
}

TEST_F(FileSystem, AReplacedFileKeepsItsPermissions) {
    const fs::path path = folder_ / "design";
    Put(path, "old");
    // The mode differs from a fresh file's usual mode, so a replacement that dropped it would be
    // noticed.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(SaveFile(path.string(), "new").ok());
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A save killed on the way leaves its temporary file; the next save in that
// folder removes it, and only what is stale and its own.
TEST_F(FileSystem, ALaterSaveRemovesStaleTemporaryFiles) {
    // A child that exits and is reaped leaves a process id that no longer runs, used to name
    // temporary files whose writer is gone.
    const pid_t gone = [] {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }();
    // Sets both access and modification times to the given number of seconds in the past.
    const auto age = [](const fs::path& p, int seconds) {
        const timeval when[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
        ::utimes(p.c_str(), when);
    };
    // stale is an hour old and named for the dead process. fresh has the same dead writer but was
    // just written. running is named for the test's still-running parent process and is an hour
    // old. other does not match the save's naming at all.
    const fs::path stale = folder_ / (".zerandi-save-" + std::to_string(gone) + "-0");
    const fs::path fresh = folder_ / (".zerandi-save-" + std::to_string(gone) + "-1");
    const fs::path running = folder_ / (".zerandi-save-" + std::to_string(::getppid()) + "-0");
    const fs::path other = folder_ / ".other-program.tmp";
    for (const fs::path& p : {stale, fresh, running, other}) Put(p, "partial");
    for (const fs::path& p : {stale, running, other}) age(p, 3600);
    ASSERT_TRUE(SaveFile((folder_ / "design").string(), "new").ok());
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh)) << "a save of a moment ago may still be writing it";
    EXPECT_TRUE(fs::exists(running)) << "its process still runs";
    EXPECT_TRUE(fs::exists(other)) << "not of this program's making";
}

// Every kind of input the readers meet, refused at once (the test's timeout
// catches a read that waits) with its reason.
TEST_F(FileSystem, ReadsOnlyARegularFileWithinItsLimit) {
    ::mkfifo((folder_ / "fifo").c_str(), 0644);
    MakeSocket("socket");
    // Without the privilege for a device node, the device case below is skipped.
    const bool device = MakeDevice("device");
    fs::create_directory(folder_ / "folder");
    Put(folder_ / "small", "{}");
    // Exactly 100 bytes, the limit passed to ReadFile, which must still be read.
    Put(folder_ / "at-limit", std::string(100, 'x'));
    {
        // Seeking to 1 GiB and writing one byte gives a file of that size that takes little space
        // on disk, far over the limit.
        std::ofstream big(folder_ / "sparse", std::ios::binary);
        big.seekp(1 << 30);
        big.put('x');
    }
    fs::create_symlink("fifo", folder_ / "link-to-fifo");
    fs::create_symlink("small", folder_ / "link-to-small");
    const struct {
        const char* name;
        FileFault fault;
    } cases[] = {
        {"fifo", FileFault::NotRegular},   {"socket", FileFault::NotRegular},  {"device", FileFault::NotRegular},
        {"folder", FileFault::NotRegular}, {"missing", FileFault::NotFound},   {"sparse", FileFault::TooLarge},
        {"link-to-fifo", FileFault::NotRegular}, {"small", FileFault::None},   {"link-to-small", FileFault::None},
        {"at-limit", FileFault::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string_view(c.name) == "device" && !device) continue;
        const std::string path = (folder_ / c.name).string();
        const ReadResult r = ReadFile(path, 100);
        EXPECT_EQ(r.status.fault, c.fault);
        // CheckReadable takes no size limit, so the over-large file passes it. Every other case
        // must get the same fault from both calls.
        EXPECT_EQ(CheckReadable(path).fault, c.fault == FileFault::TooLarge ? FileFault::None : c.fault);
        // A successful read returns the file's exact bytes, and a failed one returns none.
        if (r.status.ok()) EXPECT_EQ(r.bytes, Contents(path));
        else EXPECT_TRUE(r.bytes.empty());
    }
}

// A symbolic link, a hard link and a path through "." all name design. A different file with the
// same contents does not, and a missing path never matches.
TEST_F(FileSystem, TellsTheSameFileByIdentity) {
    Put(folder_ / "design", "x");
    Put(folder_ / "other", "x");
    fs::create_symlink("design", folder_ / "link");
    fs::create_hard_link(folder_ / "design", folder_ / "hard");
    const std::string design = (folder_ / "design").string();
    EXPECT_TRUE(SameFile(design, (folder_ / "link").string()));
    EXPECT_TRUE(SameFile(design, (folder_ / "hard").string()));
    EXPECT_TRUE(SameFile(design, (folder_ / "." / "design").string()));
    EXPECT_FALSE(SameFile(design, (folder_ / "other").string()));
    EXPECT_FALSE(SameFile(design, (folder_ / "missing").string()));
}

}  // namespace
}  // namespace zerandi::files
