/*
 * Checks on real files that a replacement either happens whole or leaves the target alone. Each
 * test works in a temporary folder of its own, and the number of entries in that folder shows
 * whether a temporary file was left behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "atomicfile/AtomicFile.h"

namespace {

namespace fs = std::filesystem;

class AtomicFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so it needs a writable string, and dir can be
        // built only after it succeeds.
        std::string tmpl = (fs::temp_directory_path() / "zoro_atomic_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl + "/";
    }
    void TearDown() override {
        // With an error code, remove_all reports a failed removal there instead of throwing out of
        // the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    size_t entries() const {
        // The empty braces stand for a default-made directory iterator, which is the end of the
        // range.
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {}));
    }
    std::string dir;
};

TEST_F(AtomicFile, ReplacesWholeAndKeepsThePermissions) {
    const std::string path = dir + "record.qp";
    ASSERT_TRUE(atomicfile::replaceFile(path, "old"));
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(atomicfile::replaceFile(path, std::string(100000, 'n')));
    EXPECT_EQ(read(path), std::string(100000, 'n'));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits. Mode 0640 was set on the old file, so finding it here
    // shows that the new one took it over.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(), 1u);  // no temporary file left

    // Writing through a link replaces the file it names and keeps the link.
    fs::create_symlink(path, dir + "link");
    ASSERT_TRUE(atomicfile::replaceFile(dir + "link", "via link"));
    EXPECT_TRUE(fs::is_symlink(dir + "link"));
    EXPECT_EQ(read(path), "via link");
}

TEST_F(AtomicFile, FailureLeavesTheOldFile) {
    const std::string path = dir + "settings";
    ASSERT_TRUE(atomicfile::replaceFile(path, "old"));
    {
        atomicfile::Writer w(path);
        ASSERT_TRUE(w.isOpen());
        EXPECT_TRUE(w.write("half of the ne", 14));
        // While the writer is open its unfinished text sits in a second file in the same folder;
        // the target is still untouched.
        EXPECT_EQ(entries(), 2u);
    }  // dropped without a commit
    EXPECT_EQ(read(path), "old");
    EXPECT_EQ(entries(), 1u);
    // Never a device, a folder or a file in a folder that is not there.
    EXPECT_FALSE(atomicfile::replaceFile("/dev/null", "x"));
    // A refusal alone is not enough: the device must still be a device, not a plain file put in
    // its place.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    fs::create_directory(dir + "folder");
    EXPECT_FALSE(atomicfile::replaceFile(dir + "folder", "x"));
    EXPECT_TRUE(fs::is_directory(dir + "folder"));
    EXPECT_FALSE(atomicfile::replaceFile(dir + "missing/file", "x"));
    // A writer that could not open refuses both write and commit, so a caller that skips isOpen
    // still sees the failure.
    atomicfile::Writer none(dir + "missing/file");
    EXPECT_FALSE(none.isOpen());
    EXPECT_FALSE(none.write("x", 1));
    EXPECT_FALSE(none.commit());
}

}  // namespace
