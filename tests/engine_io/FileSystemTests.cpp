/*
 * Checks file access against real files in scratch folders: replacing a file as a whole, reading
 * under a size cap, and the small folder, copy, rename and remove calls. Failures that are hard to
 * bring about, such as a full disk, are switched on through a ScopedFaults object, which affects
 * the write and copy calls made while it lives, without being passed to them. Tests that look at
 * normal behaviour afterwards must therefore let it go out of scope first. Results are checked by
 * reading the files back through the testfiles helpers, so a fault in force doesn't disturb the
 * checks.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/host/DataFolder.h"
#include "engine/host/FileSystem.h"
#include "engine_io/TestFiles.h"
#include "support/ChildProcess.h"

namespace {

using engine::FileSystem;
using engine::FileSystemFaults;
using testfiles::Listing;
using testfiles::ReadText;
using testfiles::TempFolder;
using testfiles::WriteText;

// Covers the three plain outcomes of the writer: a new file, a replaced one and an empty one.
TEST(FileSystemWrite, CreatesAndReplacesLeavingOnlyTheTarget) {
    TempFolder dir;
    const std::string path = dir / "QuorrandGame.json";

    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, "{\"gold\":1}").ok);
    EXPECT_EQ(ReadText(path), "{\"gold\":1}");

    // Replacing with shorter content must not leave a tail of the old one.
    const auto replaced = FileSystem::WriteFileAtomic(path, "{}");
    ASSERT_TRUE(replaced.ok) << replaced.error;
    EXPECT_EQ(ReadText(path), "{}");
    // A temporary file left beside the target would show up as a second name.
    EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"QuorrandGame.json"});

    // Empty content is a valid write that empties the file, not a request to skip it.
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, "").ok);
    EXPECT_EQ(ReadText(path), "");
}

// One way for a write to fail; the name also becomes part of the test's name.
struct FaultCase {
    const char* name;
    FileSystemFaults faults;
};

// Found by GoogleTest through argument lookup; without it a failing case would be printed as raw
// bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class FileSystemWriteFault : public testing::TestWithParam<FaultCase> {};

// Whatever step fails, the old file stays whole and the temporary file is gone.
TEST_P(FileSystemWriteFault, KeepsTheOldFileAndRemovesTheTemporary) {
    TempFolder dir;
    const std::string path = dir / "save.json";
    const std::string oldText = "old content that must survive";
    WriteText(path, oldText);
    // Longer than the 4096 bytes at which the midway case fails, so that case really stops with
    // part of the data written.
    const std::string newText(10000, 'n');

    engine::FileResult result;
    {
        // The inner block ends the fault before the checks and before the next write.
        FileSystem::ScopedFaults faults(GetParam().faults);
        result = FileSystem::WriteFileAtomic(path, newText);
    }
    EXPECT_FALSE(result.ok);
    // The message must name the target the caller asked for.
    EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
    EXPECT_EQ(ReadText(path), oldText);
    EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"save.json"});

    // The same fault on a first write leaves no file at all.
    const std::string fresh = dir / "fresh.json";
    {
        // With no old file to fall back on, a failed write must not leave an empty or partial file
        // under the target's name.
        FileSystem::ScopedFaults faults(GetParam().faults);
        EXPECT_FALSE(FileSystem::WriteFileAtomic(fresh, newText).ok);
    }
    EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"save.json"});

    // Without the fault the writer works again.
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, newText).ok);
    EXPECT_EQ(ReadText(path), newText);
}

// The first value is the number of bytes after which writing fails: 0 stops it at once, and -1
// leaves the writing alone so that the sync or the rename is the step that fails. GoogleTest
// accepts only letters, digits and underscores in the names the lambda returns, and they must be
// unique.
INSTANTIATE_TEST_SUITE_P(Faults, FileSystemWriteFault,
                         testing::Values(FaultCase{"DiskFullAtOnce", {0, false, false}},
                                         FaultCase{"DiskFullMidway", {4096, false, false}},
                                         FaultCase{"SyncFails", {-1, true, false}},
                                         FaultCase{"RenameFails", {-1, false, true}}),
                         [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST(FileSystemWrite, FullDiskErrorSaysHowFarItGot) {
    TempFolder dir;
    FileSystemFaults faults;
    // Three of the ten bytes get through, and both numbers must appear in the message.
    faults.failWriteAfterBytes = 3;
    FileSystem::ScopedFaults scoped(faults);
    const auto result = FileSystem::WriteFileAtomic(dir / "a.json", "0123456789");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("after 3 of 10 bytes"), std::string::npos) << result.error;
}

TEST(FileSystemWrite, MissingFolderOrFolderInTheWayFails) {
    TempFolder dir;
    // The writer does not create missing parent folders; that is left to EnsureDirectory.
    const auto noFolder = FileSystem::WriteFileAtomic(dir / "absent/save.json", "x");
    EXPECT_FALSE(noFolder.ok);
    EXPECT_FALSE(noFolder.error.empty());

    std::filesystem::create_directory(dir / "taken");
    // A folder can't be replaced by a file. The attempt must leave the folder standing and, as the
    // listing shows, no temporary file next to it.
    EXPECT_FALSE(FileSystem::WriteFileAtomic(dir / "taken", "x").ok);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken"));
    EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"taken"});
}

TEST(FileSystemRead, RefusesFilesOverTheLimit) {
    TempFolder dir;
    WriteText(dir / "ten.txt", "0123456789");
    WriteText(dir / "empty.txt", "");

    // The limit is inclusive: ten bytes pass a limit of 10 and fail a limit of 9.
    auto exact = FileSystem::ReadWholeFile(dir / "ten.txt", 10);
    ASSERT_TRUE(exact.content.has_value()) << exact.error;
    EXPECT_EQ(*exact.content, "0123456789");

    auto over = FileSystem::ReadWholeFile(dir / "ten.txt", 9);
    EXPECT_FALSE(over.content.has_value());
    // The file is there, so being too large must not be reported as missing.
    EXPECT_FALSE(over.missing);
    EXPECT_NE(over.error.find("limit of 9 bytes"), std::string::npos) << over.error;

    // An empty file gives an empty string, not an absent one, even with a limit of 0.
    auto empty = FileSystem::ReadWholeFile(dir / "empty.txt", 0);
    ASSERT_TRUE(empty.content.has_value());
    EXPECT_EQ(*empty.content, "");
}

TEST(FileSystemRead, TellsAMissingFileFromAnUnreadableOne) {
    TempFolder dir;
    auto missing = FileSystem::ReadWholeFile(dir / "nothing.json", 100);
    EXPECT_FALSE(missing.content.has_value());
    EXPECT_TRUE(missing.missing);

    std::filesystem::create_directory(dir / "folder");
    // Something exists under the name, so missing stays false although nothing can be read.
    auto folder = FileSystem::ReadWholeFile(dir / "folder", 100);
    EXPECT_FALSE(folder.content.has_value());
    EXPECT_FALSE(folder.missing);
    EXPECT_NE(folder.error.find("not a regular file"), std::string::npos);
}

// A FIFO under the file's name, with no writer behind it, is refused at once: the read
// does not wait for a writer that never comes. Run in a child so a hang fails the test.
TEST(FileSystemRead, AFifoIsRefusedWithoutBlocking) {
    TempFolder dir;
    const std::string fifo = dir / "QuorrandGame.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // The child reports through its exit status, because expectations failing in another process
    // would not reach this one. It returns 0 only if both the read and the copy refused the FIFO.
    const testing_support::ChildOutcome outcome = testing_support::RunInChild([&] {
        const auto read = FileSystem::ReadWholeFile(fifo, 100);
        const bool refused = !read.content && !read.missing && read.error.find("not a regular file") != std::string::npos;
        const bool copyRefused = !FileSystem::CopyFile(fifo, dir / "copy.json").ok;
        return refused && copyRefused ? 0 : 1;
    });
    // Asserted first, as the exit status means something only for a child that came to an end.
    ASSERT_TRUE(outcome.finished) << "reading a FIFO blocked";
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_FALSE(FileSystem::FileExists(dir / "copy.json"));
}

// The reason behind a failed write is kept as a number too, for a caller that must say it
// in its own words.
TEST(FileSystemWrite, AFailureKeepsItsErrorNumber) {
    TempFolder dir;
    FileSystemFaults faults;
    // Fails before the first byte, so even a one-byte file runs into the full disk.
    faults.failWriteAfterBytes = 0;
    FileSystem::ScopedFaults scoped(faults);
    EXPECT_EQ(FileSystem::WriteFileAtomic(dir / "a.json", "x").errorNumber, ENOSPC);
    // Written with a plain ofstream, which the active fault does not touch.
    WriteText(dir / "b.json", "b");
    // Copying goes through the same faults as writing.
    EXPECT_EQ(FileSystem::CopyFile(dir / "b.json", dir / "c.json").errorNumber, ENOSPC);
    // The fault is still on, yet the answer is ENOENT: the missing source is found before anything
    // is written.
    EXPECT_EQ(FileSystem::CopyFile(dir / "none.json", dir / "c.json").errorNumber, ENOENT);
}

// Files whose size the kernel reports as 0 are still capped while reading.
TEST(FileSystemRead, CapHoldsForFilesWithoutASize) {
    // A check of the reported size alone would let this file through, since 0 is below 16. Only
    // counting the bytes as they arrive can stop it.
    auto status = FileSystem::ReadWholeFile("/proc/self/status", 16);
    EXPECT_FALSE(status.content.has_value());
    EXPECT_NE(status.error.find("limit"), std::string::npos) << status.error;
}

TEST(FileSystemHelpers, FoldersCopiesRenamesAndRemovals) {
    TempFolder dir;
    const std::string nested = dir / "a/b/c";
    // Missing parents are created along the way.
    ASSERT_TRUE(FileSystem::EnsureDirectory(nested).ok);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_TRUE(FileSystem::EnsureDirectory(nested).ok);  // already there

    WriteText(dir / "file", "x");
    // A regular file in the way is an error, both as the folder itself and as one of its parents.
    EXPECT_FALSE(FileSystem::EnsureDirectory(dir / "file").ok);
    EXPECT_FALSE(FileSystem::EnsureDirectory(dir / "file/below").ok);

    EXPECT_TRUE(FileSystem::FileExists(dir / "file"));
    // FileExists answers for files only, so a folder gives false.
    EXPECT_FALSE(FileSystem::FileExists(nested));
    EXPECT_FALSE(FileSystem::FileExists(dir / "none"));

    ASSERT_TRUE(FileSystem::CopyFile(dir / "file", dir / "copy").ok);
    EXPECT_EQ(ReadText(dir / "copy"), "x");
    // A copy that fails for want of a source must leave the existing destination as it was.
    EXPECT_FALSE(FileSystem::CopyFile(dir / "none", dir / "copy").ok);
    EXPECT_EQ(ReadText(dir / "copy"), "x");

    ASSERT_TRUE(FileSystem::RenameFile(dir / "copy", dir / "moved").ok);
    EXPECT_FALSE(FileSystem::FileExists(dir / "copy"));
    EXPECT_EQ(ReadText(dir / "moved"), "x");
    // The source moved away above, so this fails, and the removal below still finds the target.
    EXPECT_FALSE(FileSystem::RenameFile(dir / "copy", dir / "moved").ok);

    EXPECT_TRUE(FileSystem::RemoveFile(dir / "moved").ok);
    EXPECT_TRUE(FileSystem::RemoveFile(dir / "moved").ok);  // already gone
    EXPECT_FALSE(FileSystem::FileExists(dir / "moved"));
}

TEST(DataFolderTest, MakesItselfAndNamesItsFiles) {
    TempFolder dir;
    engine::DataFolder folder(dir / "data/quorrand/");
    // The trailing slash is dropped, so joined paths hold a single separator.
    EXPECT_EQ(folder.GetPath(), dir / "data/quorrand");
    EXPECT_EQ(folder.PathOf("QuorrandGame.json"), dir / "data/quorrand/QuorrandGame.json");
    // Must come before the write below, since the writer does not make folders.
    ASSERT_TRUE(folder.Ensure().ok);
    EXPECT_TRUE(std::filesystem::is_directory(folder.GetPath()));
    EXPECT_TRUE(FileSystem::WriteFileAtomic(folder.PathOf("QuorrandGame.json"), "{}").ok);

    // An empty path is refused when the folder is to be made.
    EXPECT_FALSE(engine::DataFolder("").Ensure().ok);
}

}  // namespace
