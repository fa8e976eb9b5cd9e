/*
 * Checks how the file helper normalises its storage paths, makes and removes directories, and
 * reads whole files. The path test only sets and reads strings, while the others work on real
 * files below a temporary directory held by the fixture. The helper is one shared instance that
 * outlives each test, so paths set on it have to be put back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../util/UtilTestSupport.h"
#include "engine/FileUtils.h"

using engine::FileUtils;

namespace {

class FileUtilsDirs : public ::testing::Test {
  protected:
    void TearDown() override {
        FileUtils* fu = FileUtils::getInstance();
        fu->setWritablePath("");
        fu->setSDCardPath("");
        fu->setPreviousVersionPath("");
    }
    utiltest::TempDir tmp;
};

TEST_F(FileUtilsDirs, StoragePathsEndWithASlash) {
    FileUtils* fu = FileUtils::getInstance();
    EXPECT_EQ(fu->getSDCardPath(), "");
    fu->setWritablePath("/data/app");
    // Without external storage, earlier versions kept their files in the writable path.
    EXPECT_EQ(fu->getPreviousVersionPath(), "/data/app/");
    // The previous version path follows whatever is known so far: first the writable path, now the
    // storage card, and below the path set for it explicitly.
    fu->setSDCardPath("/sdcard");
    EXPECT_EQ(fu->getSDCardPath(), "/sdcard/");
    EXPECT_EQ(fu->getPreviousVersionPath(), "/sdcard/");
    fu->setPreviousVersionPath("/old/place");
    EXPECT_EQ(fu->getPreviousVersionPath(), "/old/place/");
}

TEST_F(FileUtilsDirs, CreateDirectoryMakesEveryParent) {
    FileUtils* fu = FileUtils::getInstance();
    std::string deep = tmp.path() + "a/b/c/d/";
    EXPECT_TRUE(fu->createDirectory(deep));
    EXPECT_TRUE(fu->isDirectoryExist(deep));
    // Success means that the directory is there afterwards, not that this call made it.
    EXPECT_TRUE(fu->createDirectory(deep));  // already there
    std::string noSlash = tmp.path() + "x/y";
    EXPECT_TRUE(fu->createDirectory(noSlash));
    EXPECT_TRUE(fu->isDirectoryExist(noSlash));
    EXPECT_FALSE(fu->createDirectory(""));

    // A file in the way is not a directory.
    utiltest::writeText(tmp.path() + "file", "x");
    // Here a plain file stands where a parent directory would be needed.
    EXPECT_FALSE(fu->createDirectory(tmp.path() + "file/sub"));
    EXPECT_FALSE(fu->isDirectoryExist(tmp.path() + "file"));
}

TEST_F(FileUtilsDirs, RemoveFileAndDirectory) {
    FileUtils* fu = FileUtils::getInstance();
    std::string dir = tmp.path() + "res/";
    ASSERT_TRUE(fu->createDirectory(dir + "sub"));
    utiltest::writeText(dir + "sub/a.txt", "a");
    EXPECT_TRUE(fu->removeFile(dir + "sub/a.txt"));
    EXPECT_FALSE(fu->removeFile(dir + "sub/a.txt"));
    // Leaves the tree filled, so removing "res/" has to go down through "sub" and its file.
    utiltest::writeText(dir + "sub/b.txt", "b");
    EXPECT_TRUE(fu->removeDirectory(dir));
    EXPECT_FALSE(fu->isDirectoryExist(dir));
}

TEST_F(FileUtilsDirs, WholeFileReadsOfAbsolutePaths) {
    FileUtils* fu = FileUtils::getInstance();
    std::string path = tmp.path() + "data.bin";
    // The length is given because a string built from the literal alone would end at the zero byte
    // and hold just "a".
    utiltest::writeText(path, std::string("a\0b", 3));
    EXPECT_EQ(fu->getDataFromFile(path), (std::vector<uint8_t>{'a', 0, 'b'}));
    EXPECT_TRUE(fu->getDataFromFile(tmp.path() + "missing").empty());
}

}  // namespace
