/*
 * Writes small archives to a temporary directory and reads them back one entry at a time: take the
 * name, open, read until 0, close, then step on. A reader whose open failed must answer the same
 * calls with their failure values.
 */
#include <gtest/gtest.h>

#include "../util/UtilTestSupport.h"
#include "engine/ZipReader.h"

using engine::ZipReader;

namespace {

TEST(ZipReader, WalksEntriesInArchiveOrder) {
    utiltest::TempDir tmp;
    std::string path = tmp.path() + "a.zip";
    std::string big(30000, 'x');
    // 31 is odd, so the bytes go through all 256 values before they repeat; 30000 of them need at
    // least 30 reads of the 1000 byte buffer.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31);
    ASSERT_TRUE(utiltest::writeZip(path, {{"dir/", ""}, {"dir/one.txt", "one"}, {"two.bin", big}}));

    ZipReader zip;
    ASSERT_TRUE(zip.open(path));
    EXPECT_EQ(zip.getEntryCount(), 3);
    std::vector<std::string> names;
    std::vector<std::string> contents;
    // A fresh archive already stands on its first entry, so the step to the next one comes last.
    do {
        std::string name;
        ASSERT_TRUE(zip.getCurrentEntryName(name));
        names.push_back(name);
        ASSERT_TRUE(zip.openCurrentEntry());
        std::string content;
        char buf[1000];
        int n;
        while ((n = zip.readCurrentEntry(buf, sizeof buf)) > 0)
            content.append(buf, static_cast<size_t>(n));
        // Both the end of the data (0) and a failure (negative) leave the loop; only the first is
        // right here.
        EXPECT_EQ(n, 0);
        EXPECT_TRUE(zip.closeCurrentEntry());
        EXPECT_EQ(zip.getCurrentEntrySize(), static_cast<long long>(content.size()));
        contents.push_back(content);
    } while (zip.goToNextEntry() == ZipReader::Step::Moved);
    EXPECT_EQ(names, (std::vector<std::string>{"dir/", "dir/one.txt", "two.bin"}));
    EXPECT_EQ(contents[1], "one");
    EXPECT_EQ(contents[2], big);
    // Asking again past the last entry still says End.
    EXPECT_EQ(zip.goToNextEntry(), ZipReader::Step::End);
}

TEST(ZipReader, RefusesWhatIsNotAnArchive) {
    utiltest::TempDir tmp;
    ZipReader zip;
    EXPECT_FALSE(zip.open(tmp.path() + "missing.zip"));
    utiltest::writeText(tmp.path() + "junk.zip", std::string(200, 'j'));
    EXPECT_FALSE(zip.open(tmp.path() + "junk.zip"));
    EXPECT_FALSE(zip.isOpen());
    // -1 tells a reader without an archive from an archive with 0 entries.
    EXPECT_EQ(zip.getEntryCount(), -1);
    std::string name;
    EXPECT_FALSE(zip.getCurrentEntryName(name));
    EXPECT_FALSE(zip.openCurrentEntry());
    char b[4];
    EXPECT_EQ(zip.readCurrentEntry(b, 4), -1);
    EXPECT_EQ(zip.goToNextEntry(), ZipReader::Step::Error);
}

}  // namespace
