/*
 * Tests reading and writing design files on disk, each test inside its own temporary folder that
 * the fixture creates and removes. Saving and reopening must give back the serialized text and the
 * same design, and replacing a file must keep its permissions and leave no extra file. A refused
 * read carries a status and the path. A failed save carries the fault and whether an existing file
 * stood at the target. Cases that rely on permissions skip under root, whose access ignores them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "document/design_document.h"

namespace zerandi {
namespace {

namespace fs = std::filesystem;

class DesignFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name joins the process id and the test name, so concurrent runs and different
        // tests never share a folder; anything left from an earlier run is removed first.
        folder_ = fs::temp_directory_path() /
                  ("zerandi-design-test-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // Some tests leave the folder read-only, so owner rights are added back before remove_all
        // deletes its contents.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder_);
    }

    static std::string Contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Binary mode keeps newline translation from changing the bytes written.
    static void Put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    // Files in the folder besides the ones named: a temporary left behind shows here.
    std::size_t Entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    }
    // Root's access is not limited by file permissions, so the tests that depend on them check
    // this first.
    static bool Root() { return ::geteuid() == 0; }

    fs::path folder_;
};

TEST_F(DesignFileOnDisk, SavesAndReopens) {
    DesignDocument d = *DefaultDesign(4, 2);
    d.inputs.Set(NumField::T6, 3.3);
    const std::string path = (folder_ / "psu-ovp.zerandi").string();
    ASSERT_EQ(WriteDesignFile(path, d).status, DesignFileStatus::Ok);
    // The file holds exactly the serialized text.
    EXPECT_EQ(Contents(path), SerializeDesign(d));
    const DesignReadResult r = ReadDesignFile(path);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(SameDesign(*r.document, d));
    // Replacing keeps the file's permissions and leaves nothing else behind.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    d.inputs.Set(NumField::T6, 4.7);
    ASSERT_EQ(WriteDesignFile(path, d).status, DesignFileStatus::Ok);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Only the design file remains, so nothing written along the way while replacing is left
    // behind.
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(DesignFileOnDisk, WhatCannotBeReadIsRefusedWithTheFileNamed) {
    Put(folder_ / "empty.zerandi", "");
    Put(folder_ / "locked.zerandi", SerializeDesign(*DefaultDesign(1, 1)));
    // With no permissions at all, opening fails for anyone but root.
    fs::permissions(folder_ / "locked.zerandi", fs::perms::none);
    const struct {
        fs::path path;
        DesignFileStatus status;
        bool needsNonRoot;
    } cases[] = {
        {folder_ / "missing.zerandi", DesignFileStatus::CannotOpen, false},
        {folder_, DesignFileStatus::NotAFile, false},
        {folder_ / "empty.zerandi", DesignFileStatus::Empty, false},
        {folder_ / "locked.zerandi", DesignFileStatus::CannotOpen, true},
    };
    for (const auto& c : cases) {
        if (c.needsNonRoot && Root()) {
            std::cout << "[ SKIPPED  ] " << c.path << ": running as root, permissions do not bite\n";
            continue;
        }
        const DesignReadResult r = ReadDesignFile(c.path.string());
        EXPECT_FALSE(r.ok()) << c.path;
        EXPECT_EQ(DesignFileStatusName(r.error.status), DesignFileStatusName(c.status)) << c.path;
        // Each refusal names the path it was given.
        EXPECT_EQ(r.error.path, c.path.string());
        if (c.status == DesignFileStatus::CannotOpen) {
            // A file that cannot be opened also carries a detail.
            EXPECT_FALSE(r.error.detail.empty());
        }
    }
}

TEST_F(DesignFileOnDisk, AFailedSaveLeavesNoTraceAndSaysWhy) {
    // A folder where the design should go is refused before anything is written.
    const fs::path target = folder_ / "taken.zerandi";
    // A directory with content stands where the file should go.
    fs::create_directories(target / "inside");
    const DesignFileError e = WriteDesignFile(target.string(), *DefaultDesign(2, 1));
    EXPECT_EQ(e.status, DesignFileStatus::CannotWrite);
    EXPECT_EQ(e.system.fault, files::FileFault::NotRegular);
    // replacing is set because something already existed at the target.
    EXPECT_TRUE(e.replacing);
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    // The folder still holds only that directory.
    EXPECT_EQ(Entries(), 1u);

    // No folder to write into: a new file, so no old one to speak of.
    const DesignFileError nowhere = WriteDesignFile((folder_ / "gone" / "x.zerandi").string(), *DefaultDesign(2, 1));
    EXPECT_EQ(nowhere.status, DesignFileStatus::CannotWrite);
    EXPECT_EQ(nowhere.system.fault, files::FileFault::NotFound);
    EXPECT_FALSE(nowhere.replacing);
}

TEST_F(DesignFileOnDisk, ADesignOverItsLimitIsRefusedUnread) {
    const fs::path path = folder_ / "huge.zerandi";
    Put(path, SerializeDesign(*DefaultDesign(1, 1)));
    // resize_file pads the file with zero bytes to one byte over the limit. A TooLarge status,
    // rather than a parse fault on the padding, shows that the size is checked first.
    fs::resize_file(path, files::kDesignFileLimit + 1);
    const DesignReadResult r = ReadDesignFile(path.string());
    EXPECT_EQ(r.error.status, DesignFileStatus::TooLarge);
}

TEST_F(DesignFileOnDisk, TheOldFileSurvivesAFolderThatCannotBeWritten) {
    if (Root()) GTEST_SKIP() << "running as root: a read-only folder does not stop root";
    const fs::path path = folder_ / "kept.zerandi";
    const DesignDocument old = *DefaultDesign(5, 1);
    ASSERT_EQ(WriteDesignFile(path.string(), old).status, DesignFileStatus::Ok);
    // With owner read and execute only, the folder can be listed and entered, but nothing can be
    // created or renamed in it.
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    DesignDocument changed = old;
    changed.inputs.Set(NumField::T1, 3);
    const DesignFileError e = WriteDesignFile(path.string(), changed);
    EXPECT_EQ(e.status, DesignFileStatus::CannotWrite);
    EXPECT_FALSE(e.detail.empty());
    // The old file's bytes are unchanged by the failed save.
    EXPECT_EQ(Contents(path), SerializeDesign(old));
}

}  // namespace
}  // namespace zerandi
