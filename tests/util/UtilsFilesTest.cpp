/*
 * Exercises the file, picture cache, resource and unzip helpers of Utils on a real disk, inside a
 * scratch folder made for each test. The base fixture points the engine's writable, external
 * storage and search paths into that folder and restores the shared settings afterwards; the
 * archive fixture builds on it and also restores the size limits. Tests make their input on the
 * spot, call Utils, and then compare the return value and often what is left on the disk. Since
 * the paths, the storage root and the resource key belong to the whole process, these tests must
 * not run side by side in one process.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "UtilTestSupport.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "env/ServerEnv.h"
#include "util/ImageConverter.h"
#include "util/Utils.h"

using namespace utiltest;

namespace {

// A view, not a copy: the pointer is good only while the string lives. A temporary passed within a
// call lasts until that call has returned.
const unsigned char* bytes(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}
std::vector<unsigned char> vec(const std::string& s) {
    return std::vector<unsigned char>(s.begin(), s.end());
}

// The JPEG of a BMP, cut before its last rows.
std::string truncatedJpeg() {
    // The colours stay within a byte: the largest coordinate is 63, and 63 * 4 is 252.
    auto bmp = makeBmp(64, 64, [](int x, int y) { return Rgb{uint8_t(x * 4), uint8_t(y * 4), 9}; });
    std::vector<uint8_t> jpeg;
    if (!ImageConverter::EncodeBmp(bmp.data(), bmp.size(), jpeg)) return "";
    return std::string(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2));
}

// Sets up an "app" folder as the writable path and a "pkg" folder as the place of packaged files,
// both under one scratch folder.
class UtilsFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // TempDir leaves its path empty when it cannot make a folder. Going on would create "app/"
        // and "pkg/" in the current directory, and a fatal failure here keeps the test body from
        // running.
        ASSERT_FALSE(tmp.path().empty());
        app = tmp.path() + "app/";
        pkg = tmp.path() + "pkg/";
        std::filesystem::create_directories(app);
        std::filesystem::create_directories(pkg);
        auto* fu = engine::FileUtils::getInstance();
        // Read before setSearchPaths() replaces them, so that TearDown() has the original list to
        // put back.
        saved = fu->getSearchPaths();
        fu->setWritablePath(app);
        // Without external storage the root lies under the application's path, which the value of
        // root relies on.
        fu->setSDCardPath("");
        fu->setPreviousVersionPath("");
        fu->setSearchPaths({pkg});
        WRITEABLE_ROOT_DIR = ".ZorOdari/ok/";
        root = app + ".ZorOdari/ok/";
        // Sixteen bytes are copied by length, since a key is not text that ends at a zero. It has
        // to be a copy for TearDown(), because a test may set another key in the meantime.
        buildKey.assign(reinterpret_cast<const char*>(Utils::getResFileKey()), 16);
    }
    // Runs even after a failed assertion in the test, so changed settings do not reach the next
    // one. The scratch folder is removed later, with the fixture object, when the engine no longer
    // points into it.
    void TearDown() override {
        auto* fu = engine::FileUtils::getInstance();
        fu->setWritablePath("");
        fu->setSDCardPath("");
        fu->setSearchPaths(saved);
        WRITEABLE_ROOT_DIR = ".ZorOdari/ok/";
        Utils::setResFileKey(buildKey);
        engine::Director::destroyInstance();
    }

    TempDir tmp;
    std::string app, pkg, root, buildKey;
    std::vector<std::string> saved;
};

TEST_F(UtilsFiles, WritableDirBuildsOnTheStorageRoot) {
    // Asking for the folder also creates it. A null name means the root itself, and the result
    // ends with a slash, so callers can append a file name directly.
    EXPECT_EQ(Utils::getWritableDir(nullptr), root);
    EXPECT_TRUE(std::filesystem::is_directory(root));
    EXPECT_EQ(Utils::getWritableDir("file"), root + "file/");
    EXPECT_TRUE(std::filesystem::is_directory(root + "file"));

    // External storage takes the place of the application's path.
    std::string sd = tmp.path() + "sdcard";
    // The storage path is given without a closing slash; the expected results show that one is put
    // in.
    std::filesystem::create_directories(sd);
    engine::FileUtils::getInstance()->setSDCardPath(sd);
    EXPECT_EQ(Utils::getWritableDir("savefupan"), sd + "/.ZorOdari/ok/savefupan/");
    EXPECT_TRUE(std::filesystem::is_directory(sd + "/.ZorOdari/ok/savefupan"));

    // The server environment moves the root.
    WRITEABLE_ROOT_DIR = ".ZorOdari/dev/";
    // The root is read at each call, so the change takes effect at once, with no new setup.
    EXPECT_EQ(Utils::getWritableDir("autofupan"), sd + "/.ZorOdari/dev/autofupan/");
}

TEST_F(UtilsFiles, WritableDirKeepsLongPathsWhole) {
    std::string name;
    // Eight folder names of 60 letters with seven slashes between them make 487 characters, before
    // the scratch path is added. Each single name stays well within usual file name limits, so
    // only the whole path is long.
    for (int i = 0; i < 8; ++i)
        name += (i ? "/" : "") + std::string(60, static_cast<char>('a' + i));
    std::string dir = Utils::getWritableDir(name.c_str());
    ASSERT_GT(dir.size(), 400u);
    EXPECT_EQ(dir, root + name + "/");
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    std::string file = dir + "x.png";
    const std::string png = makePng(4, 4);
    // The long path has to survive saving and checking too: a cut at any of these steps would
    // write or look for a different file.
    EXPECT_TRUE(Utils::saveToImageFile(bytes(png), png.size(), file.c_str()));
    EXPECT_TRUE(Utils::isFileExist(file.c_str(), true));
}

TEST_F(UtilsFiles, OldWritableDirHasNoRootFolder) {
    // Same behaviour as the newer call, creation and closing slash included, but directly under
    // the application's path, without the ".ZorOdari/ok/" part.
    EXPECT_EQ(Utils::getOldWritableDir("savefupan"), app + "savefupan/");
    EXPECT_TRUE(std::filesystem::is_directory(app + "savefupan"));
}

TEST_F(UtilsFiles, IsFileExistHealsTheCache) {
    // Each row names a file, its content, whether the picture is to be decoded, the expected
    // answer and whether the file survives. In these rows a refused file is also deleted, so a bad
    // download can be fetched again. An empty file is refused even without the picture check,
    // while a broken picture passes if nobody asks for one. The truncated PNG loses 20 bytes: the
    // 12 of its closing chunk and 8 from the end of the pixel chunk.
    struct Case {
        const char* name;
        std::string content;
        bool checkImage, expected, keptAfter;
    } cases[] = {
        {"empty", "", false, false, false},
        {"empty_img", "", true, false, false},
        {"text", "not a picture", false, true, true},
        {"text_img", "not a picture", true, false, false},
        {"png_img", makePng(16, 16), true, true, true},
        {"cut_png_img", pngHeader().substr(0, 12), true, false, false},
        // The header reads well, the pixels stop short or are damaged.
        {"header_only_png_img", pngHeaderOnly(), true, false, false},
        {"truncated_png_img", makePng(64, 64).substr(0, makePng(64, 64).size() - 20), true, false,
         false},
        {"truncated_jpg_img", truncatedJpeg(), true, false, false},
        {"header_only_png_plain", pngHeaderOnly(), false, true, true},
    };
    for (const Case& c : cases) {
        std::string path = tmp.path() + c.name;
        writeText(path, c.content);
        EXPECT_EQ(Utils::isFileExist(path.c_str(), c.checkImage), c.expected) << c.name;
        // Checked after the call, since asking whether a file exists may itself remove it.
        EXPECT_EQ(exists(path), c.keptAfter) << c.name;
    }
    // A directory is no file, and an empty one is not removed as if it were.
    std::filesystem::create_directories(tmp.path() + "emptydir");
    // The answer is false as for a bad file, but here without the deletion, and deleteFile()
    // refuses the folder too.
    EXPECT_FALSE(Utils::isFileExist((tmp.path() + "emptydir").c_str(), true));
    EXPECT_FALSE(Utils::deleteFile((tmp.path() + "emptydir").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(tmp.path() + "emptydir"));
    EXPECT_FALSE(Utils::isFileExist(static_cast<const char*>(nullptr), false));
    EXPECT_FALSE(Utils::isFileExist((tmp.path() + "missing").c_str(), true));
    EXPECT_FALSE(Utils::deleteFile(nullptr));
}

TEST_F(UtilsFiles, SaveToImageFileByContent) {
    const std::string path = tmp.path() + "cached";
    // A real picture with a tail, so the old file can be told apart from anything written in its
    // place.
    const std::string old = pngHeader() + "old";

    // Too short: refused, the old file stays.
    writeText(path, old);
    // Only input too short to recognise leaves the old file alone. The refusals after this one
    // remove it, which is why the test writes it again before the later ones.
    EXPECT_FALSE(Utils::saveToImageFile(bytes("GIF"), 3, path.c_str()));
    EXPECT_EQ(readText(path), old);

    // GIF: nothing can be cached, which is no success; the old file is gone.
    EXPECT_FALSE(Utils::saveToImageFile(bytes("GIF89a\x01\x00"), 8, path.c_str()));
    EXPECT_FALSE(exists(path));

    // A BMP that cannot be converted writes nothing and says so.
    writeText(path, old);
    // The pixels are laid out as 24-bit rows, but the header claims 32 bits, a depth the converter
    // turns down. The BMP signature is intact, so the data gets as far as the conversion.
    auto deep = makeBmp(
        4, 4,
        [](int, int) {
            return Rgb{1, 2, 3};
        },
        32);
    EXPECT_FALSE(Utils::saveToImageFile(deep.data(), deep.size(), path.c_str()));
    EXPECT_FALSE(exists(path));

    // Unknown body: refused and no file.
    writeText(path, old);
    // An error page sent in place of a picture: long enough to be examined, but it matches no
    // known signature.
    EXPECT_FALSE(Utils::saveToImageFile(bytes("<html>oops</html>"), 17, path.c_str()));
    EXPECT_FALSE(exists(path));

    // Pictures the engine loads are written unchanged.
    std::string png = makePng(3, 2);
    EXPECT_TRUE(Utils::saveToImageFile(bytes(png), png.size(), path.c_str()));
    EXPECT_EQ(readText(path), png);
    // The length is given because the text holds zero bytes and would otherwise end at the first.
    // These 8 bytes are a bare TIFF header without a picture, so saving goes by signature and does
    // not decode.
    std::string tiff("II\x2A\x00\x08\x00\x00\x00", 8);
    EXPECT_TRUE(Utils::saveToImageFile(bytes(tiff), tiff.size(), path.c_str()));
    EXPECT_EQ(readText(path), tiff);

    // BMP becomes a JPEG.
    auto bmp = makeBmp(8, 8, [](int, int) { return Rgb{10, 200, 30}; });
    EXPECT_TRUE(Utils::saveToImageFile(bmp.data(), bmp.size(), path.c_str()));
    std::string jpg = readText(path);
    // Stops the test before the two index reads below if nothing was written.
    ASSERT_GE(jpg.size(), 4u);
    // FF D8 opens a JPEG, so the file holds converted data and not the BMP it was given.
    EXPECT_EQ(static_cast<unsigned char>(jpg[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(jpg[1]), 0xD8);
    EXPECT_TRUE(Utils::isFileExist(path.c_str(), true));

    EXPECT_FALSE(Utils::saveToImageFile(nullptr, 10, path.c_str()));
    EXPECT_FALSE(Utils::saveToImageFile(bytes(png), png.size(), nullptr));
}

TEST_F(UtilsFiles, PictureSignaturesNeedTheirLength) {
    // Pairs a signature with its checker and the shortest length that checker accepts, which is
    // one byte more than the signature: the 6 characters of "GIF89a" need 7, the 8 bytes of PNG
    // need 9.
    struct Case {
        std::string data;
        bool (*fn)(const unsigned char*, size_t);
        size_t minimum;
    } cases[] = {
        {"GIF89a\0", Utils::isGif, 7},
        {"BM\0\0\0", Utils::isBmp, 5},
        {"\x89PNG\r\n\x1a\n\0", Utils::isPng, 9},
        {"\xFF\xD8\xFF\xE0\0", Utils::isJpg, 5},
        {std::string("II\x2A\x00\0", 5), Utils::isTiff, 5},
        {std::string("MM\x00\x2A\0", 5), Utils::isTiff, 5},
        {std::string("RIFF\0\0\0\0WEBPV", 13), Utils::isWebp, 13},
    };
    for (const Case& c : cases) {
        std::string d = c.data;
        // Strings built from a plain literal stop at its first zero byte. Resizing adds the zeros
        // again, so each sample has exactly the minimum length.
        d.resize(c.minimum, '\0');
        EXPECT_TRUE(c.fn(bytes(d), c.minimum)) << c.minimum;
        // The same bytes with a length one lower must fail, which shows that the checkers go by
        // the length passed in.
        EXPECT_FALSE(c.fn(bytes(d), c.minimum - 1)) << c.minimum;
        EXPECT_FALSE(c.fn(nullptr, c.minimum));
    }
    // Nine bytes are enough, so this is refused only for the X where the G belongs.
    EXPECT_FALSE(Utils::isPng(bytes("\x89PNX\r\n\x1a\n\0"), 9));
}

TEST_F(UtilsFiles, SmallFileOperations) {
    const std::string a = tmp.path() + "a.bin", b = tmp.path() + "b.bin";
    // Three bytes are too few and leave no file behind, while four are accepted below.
    EXPECT_FALSE(Utils::saveToFile(bytes("abc"), 3, a.c_str()));
    EXPECT_FALSE(exists(a));
    EXPECT_TRUE(Utils::saveToFile(bytes("abcdef"), 6, a.c_str()));
    // The second content is shorter than the first, so the exact comparison shows that the file is
    // replaced, with no "ef" left at its end.
    EXPECT_TRUE(Utils::saveToFile(bytes("wxyz"), 4, a.c_str()));
    EXPECT_EQ(readText(a), "wxyz");
    // Missing parent folders are not created for the caller.
    EXPECT_FALSE(Utils::saveToFile(bytes("wxyz"), 4, (tmp.path() + "no/such/dir").c_str()));

    std::vector<unsigned char> data;
    EXPECT_TRUE(Utils::readFromFile(data, a.c_str()));
    EXPECT_EQ(data, vec("wxyz"));
    EXPECT_FALSE(Utils::readFromFile(data, (tmp.path() + "missing").c_str()));
    EXPECT_FALSE(Utils::readFromFile(data, nullptr));
    // A relative name is a packaged file, found as the engine finds it.
    writeText(pkg + "rules.txt", "packaged");
    // Reading replaces the contents of data, which still held "wxyz".
    EXPECT_TRUE(Utils::readFromFile(data, "rules.txt"));
    EXPECT_EQ(data, vec("packaged"));
    writeText(pkg + "empty.txt", "");
    // An empty file counts as a success with empty data, so callers have to tell it from a missing
    // one by the return value.
    EXPECT_TRUE(Utils::readFromFile(data, "empty.txt"));
    EXPECT_TRUE(data.empty());
    EXPECT_FALSE(Utils::readFromFile(data, "nowhere.txt"));

    EXPECT_TRUE(Utils::copyFile(a.c_str(), b.c_str()));
    EXPECT_EQ(readText(b), "wxyz");
    EXPECT_FALSE(Utils::copyFile((tmp.path() + "missing").c_str(), b.c_str()));
    EXPECT_FALSE(Utils::copyFile(nullptr, b.c_str()));
    // A copy whose reading fails half way keeps the old file whole, and leaves nothing else.
    std::filesystem::create_directories(tmp.path() + "unreadable");
    // A folder serves as a source that exists but cannot be read as a file. The target must come
    // through with its old content.
    EXPECT_FALSE(Utils::copyFile((tmp.path() + "unreadable").c_str(), b.c_str()));
    EXPECT_EQ(readText(b), "wxyz");
    // Replacing writes never touch anything but a regular file.
    EXPECT_FALSE(Utils::saveToFile(bytes("wxyz"), 4, "/dev/null"));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

    EXPECT_TRUE(Utils::deleteFile(b.c_str()));
    // Deleting something that is already gone is reported as a failure.
    EXPECT_FALSE(Utils::deleteFile(b.c_str()));

    EXPECT_FALSE(Utils::bmpToJpgFile(nullptr, 100, a.c_str()));
    EXPECT_FALSE(Utils::gifToJpgFile(nullptr, a.c_str()));
    // A GIF is reported as handled here, unlike in saveToImageFile(), which returns false for one.
    EXPECT_TRUE(Utils::gifToJpgFile(bytes("GIF89a"), a.c_str()));
}

TEST_F(UtilsFiles, FilesInDir) {
    // A missing folder and a null path give an empty list, the same answer as an empty folder.
    EXPECT_TRUE(Utils::getFilesInDir((tmp.path() + "missing").c_str()).empty());
    EXPECT_TRUE(Utils::getFilesInDir(nullptr).empty());
    std::string dir = tmp.path() + "list/";
    std::filesystem::create_directories(dir + "sub");
    writeText(dir + "one", "1");
    writeText(dir + "two", "2");
    auto names = Utils::getFilesInDir(dir.c_str());
    // The order of a directory listing is not defined, so names are sorted before comparing.
    // Subfolders are listed by name, without their contents.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"one", "sub", "two"}));
}

TEST_F(UtilsFiles, StringEndsWith) {
    // The suffix is longer than the text here, a case where subtracting the lengths without a
    // check would wrap around.
    EXPECT_FALSE(Utils::stringEndsWith("conf", ".conf"));
    EXPECT_FALSE(Utils::stringEndsWith("", ".conf"));
    EXPECT_FALSE(Utils::stringEndsWith("a.confx", ".conf"));
    EXPECT_TRUE(Utils::stringEndsWith(".conf", ".conf"));
    EXPECT_TRUE(Utils::stringEndsWith("pve_level.conf", ".conf"));
    // An empty suffix fits any text.
    EXPECT_TRUE(Utils::stringEndsWith("abc", ""));
}

TEST_F(UtilsFiles, ResourcePathPrefersTheDownloadedCopy) {
    writeText(pkg + "head.png", "packaged");
    EXPECT_EQ(Utils::getResPath("head.png"), pkg + "head.png");
    std::filesystem::create_directories(root + "Resources");
    // Both copies exist from here on, and the one under "Resources" in the writable root wins. A
    // name found in neither place gives an empty path.
    writeText(root + "Resources/head.png", "downloaded");
    EXPECT_EQ(Utils::getResPath("head.png"), root + "Resources/head.png");
    EXPECT_EQ(Utils::getResPath("nowhere.png"), "");
}

TEST_F(UtilsFiles, ConfContentIsDecipheredOnlyFromDownloads) {
    const std::string plain = "{\"level\":1}";
    std::vector<unsigned char> frame, out;
    // Made with the current resource key, so this one frame can serve as a downloaded file in the
    // steps below.
    ASSERT_TRUE(Utils::encryptBytes(vec(plain), frame, Utils::getResFileKey()));

    // Packaged ".conf" files are plain.
    writeText(pkg + "pve.conf", plain);
    // Nothing lies in the download folder yet, so the packaged file is used and passed on as it
    // is.
    Utils::getResConfContent("pve.conf", out);
    EXPECT_EQ(out, vec(plain));

    // The downloaded copy is one frame under the resource-file key.
    std::filesystem::create_directories(root + "Resources/sub");
    writeText(root + "Resources/pve.conf", std::string(frame.begin(), frame.end()));
    // The packaged copy is still there with the same text, so equality alone does not tell the
    // copies apart; the failing download further down does, as it gives nothing although the
    // packaged file is good.
    Utils::getResConfContent("pve.conf", out);
    EXPECT_EQ(out, vec(plain));

    // A name with a folder in it is never deciphered; neither is another extension.
    writeText(root + "Resources/sub/pve.conf", std::string(frame.begin(), frame.end()));
    Utils::getResConfContent("sub/pve.conf", out);
    // The raw frame comes back, so callers using a folder in the name get the stored bytes and no
    // error.
    EXPECT_EQ(out, frame);
    writeText(root + "Resources/pve.json", std::string(frame.begin(), frame.end()));
    Utils::getResConfContent("pve.json", out);
    EXPECT_EQ(out, frame);

    // A downloaded copy that does not decipher gives nothing.
    writeText(root + "Resources/pve.conf", plain);
    // The plain text is 11 bytes long, while frames come in multiples of 8. The result is emptied,
    // and the good packaged copy is not used in its place.
    Utils::getResConfContent("pve.conf", out);
    EXPECT_TRUE(out.empty());

    // The key is configuration: another key reads its own files only.
    writeText(root + "Resources/pve.conf", std::string(frame.begin(), frame.end()));
    // The file is good again under the earlier key, so only the change of key can make the read
    // fail. A key of the wrong length is refused afterwards.
    ASSERT_TRUE(Utils::setResFileKey("0123456789abcdef"));
    Utils::getResConfContent("pve.conf", out);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(Utils::setResFileKey("short"));

    Utils::getResConfContent("missing.conf", out);
    EXPECT_TRUE(out.empty());
}

TEST_F(UtilsFiles, EncryptAndDecryptBytes) {
    const unsigned char key[16] = {'k', 'e', 'y', '-', '1', '2', '3', '4',
                                   '5', '6', '7', '8', '9', 'a', 'b', 'c'};
    // The lengths cover no data at all, less than one block of 8, and several blocks with a
    // remainder. Even empty input makes a frame that can be read back.
    for (size_t n : {0u, 1u, 7u, 100u}) {
        std::vector<unsigned char> in(n, 0x5A), frame, back;
        ASSERT_TRUE(Utils::encryptBytes(in, frame, key));
        EXPECT_EQ(frame.size() % 8, 0u);
        ASSERT_TRUE(Utils::decryptBytes(frame, back, key));
        EXPECT_EQ(back, in);
    }
    std::vector<unsigned char> out = {1, 2, 3};
    // Fifteen is no multiple of 8, so this cannot be a frame. The output starts with old bytes to
    // show that a failure clears it.
    EXPECT_FALSE(Utils::decryptBytes(vec("fifteen bytes!!"), out, key));
    EXPECT_TRUE(out.empty());
}

// Adds archive helpers and puts back the total and entry size limits, which belong to the process
// and not to the fixture.
class UtilsZip : public UtilsFiles {
  protected:
    void TearDown() override {
        Utils::setUnCompressLimits(totalLimit, entryLimit);
        UtilsFiles::TearDown();
    }
    // Names in the folder, staging folders included.
    std::vector<std::string> listing(const std::string& dir) {
        // Walks the whole tree, so a forgotten staging folder or half-written file makes a
        // comparison fail, wherever it lies.
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
            names.push_back(e.path().lexically_relative(dir).string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Read while the fixture is being built, before a test body can change them. Each test gets a
    // new fixture, so TearDown() returns to the values from before that test.
    const uint64_t totalLimit = Utils::getUnCompressTotalLimit();
    const uint64_t entryLimit = Utils::getUnCompressEntryLimit();
    // Returns the same folder at every call and creates it only if needed. It does not empty it,
    // so tests can call it again to look at the result.
    std::string dest() {
        std::string d = tmp.path() + "out/";
        std::filesystem::create_directories(d);
        return d;
    }
};

TEST_F(UtilsZip, UnpacksDirectoriesAndFiles) {
    std::string big(20000, 'z');
    // Stepping by 7 through 26 letters visits them all before repeating. With varied bytes a
    // misplaced block can show up, which a run of one letter would hide.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + (i * 7) % 26);
    std::string zip = tmp.path() + "res.zip";
    ASSERT_TRUE(writeZip(
        zip, {{"Version.txt", "7"}, {"pve/", ""}, {"pve/level.conf", big}, {"pve/empty.txt", ""}}));
    std::string d = dest();
    // The directory entry comes ahead of the files inside it. An entry without content must still
    // produce a file.
    EXPECT_TRUE(Utils::unCompressFile(zip.c_str(), d.c_str()));
    EXPECT_EQ(readText(d + "Version.txt"), "7");
    EXPECT_EQ(readText(d + "pve/level.conf"), big);
    EXPECT_TRUE(exists(d + "pve/empty.txt"));
}

TEST_F(UtilsZip, RefusesEntriesThatLeaveTheTarget) {
    // Covers climbing out at the start, climbing out after a folder, a bare "..", and an absolute
    // path. "a/.." would end at the target itself, yet it is refused as well.
    const char* names[] = {"../evil.txt", "pve/../../evil.txt", "..", "/tmp/zoro_evil_absolute.txt",
                           "a/.."};
    for (const char* name : names) {
        std::string zip = tmp.path() + "bad.zip";
        std::filesystem::remove(zip);
        // A harmless entry comes first, so the refusal has to apply although the archive begins
        // well.
        ASSERT_TRUE(writeZip(zip, {{"ok.txt", "fine"}, {name, "evil"}}));
        std::string d = dest();
        EXPECT_FALSE(Utils::unCompressFile(zip.c_str(), d.c_str())) << name;
        // The target is the "out" folder, so both climbing names would put their file here, one
        // level up.
        EXPECT_FALSE(exists(tmp.path() + "evil.txt")) << name;
        EXPECT_FALSE(exists("/tmp/zoro_evil_absolute.txt")) << name;
    }
    // A name that merely contains two dots is an ordinary name.
    std::string zip = tmp.path() + "dots.zip";
    // Only a whole path part of two dots counts as climbing, so a plain search for ".." in the
    // name would be too strict.
    ASSERT_TRUE(writeZip(zip, {{"a..b.txt", "x"}, {"..hidden", "y"}}));
    EXPECT_TRUE(Utils::unCompressFile(zip.c_str(), dest().c_str()));
    EXPECT_EQ(readText(dest() + "a..b.txt"), "x");
}

TEST_F(UtilsZip, FailsWithoutArchiveOrFolder) {
    std::string d = dest();
    EXPECT_FALSE(Utils::unCompressFile((tmp.path() + "missing.zip").c_str(), d.c_str()));
    writeText(tmp.path() + "junk.zip", "this is not an archive at all");
    EXPECT_FALSE(Utils::unCompressFile((tmp.path() + "junk.zip").c_str(), d.c_str()));
    EXPECT_FALSE(Utils::unCompressFile(nullptr, d.c_str()));

    // A file inside a folder that no entry created and the target lacks has nowhere to go;
    // one the target has takes it.
    std::string zip = tmp.path() + "nodir.zip";
    // The archive has no entry for the folder itself, and folders are not created on behalf of a
    // file.
    ASSERT_TRUE(writeZip(zip, {{"missing/file.txt", "x"}}));
    EXPECT_FALSE(Utils::unCompressFile(zip.c_str(), d.c_str()));
    std::filesystem::create_directories(d + "missing");
    EXPECT_TRUE(Utils::unCompressFile(zip.c_str(), d.c_str()));
    EXPECT_EQ(readText(d + "missing/file.txt"), "x");
    // Clears the folder away so the next check starts without it.
    std::filesystem::remove_all(d + "missing");

    // Names are not cut: one over 512 bytes is refused.
    std::string longName = std::string(300, 'd') + "/" + std::string(250, 'f');
    std::string zip2 = tmp.path() + "long.zip";
    ASSERT_TRUE(writeZip(zip2, {{longName, "x"}}));
    EXPECT_FALSE(Utils::unCompressFile(zip2.c_str(), d.c_str()));
}

TEST_F(UtilsZip, SizeLimitsRefuseTheWholeArchive) {
    // Zeros pack a thousand to one: a small archive that would fill the disk.
    const std::string zeros(600 * 1024, '\0');
    struct Case {
        const char* name;
        uint64_t total, entry;
        std::vector<std::pair<std::string, std::string>> entries;
        bool ok;
    } cases[] = {
        {"within", 2u << 20, 1u << 20, {{"a.bin", zeros}, {"b.bin", zeros}}, true},
        {"entry_too_big", 8u << 20, 512u << 10, {{"small.txt", "x"}, {"a.bin", zeros}}, false},
        {"total_too_big", 1u << 20, 1u << 20, {{"a.bin", zeros}, {"b.bin", zeros}}, false},
    };
    for (const Case& c : cases) {
        std::string zip = tmp.path() + c.name + std::string(".zip");
        ASSERT_TRUE(writeZip(zip, c.entries));
        // The packed file stays under 8 KiB, so the limits can be reached only by counting
        // unpacked bytes.
        ASSERT_LT(std::filesystem::file_size(zip), 8u * 1024) << c.name;
        std::string d = tmp.path() + c.name + std::string("/");
        std::filesystem::create_directories(d);
        Utils::setUnCompressLimits(c.total, c.entry);
        EXPECT_EQ(Utils::unCompressFile(zip.c_str(), d.c_str()), c.ok) << c.name;
        // In the case with an oversized entry, small.txt comes first and would be acceptable
        // alone, yet it must not appear either: an archive lands whole or not at all.
        if (c.ok)
            EXPECT_EQ(listing(d), (std::vector<std::string>{"a.bin", "b.bin"})) << c.name;
        else
            EXPECT_TRUE(listing(d).empty()) << c.name;
    }
}

TEST_F(UtilsZip, RefusedArchiveLeavesTheTargetAsItWas) {
    std::string d = dest();
    writeText(d + "Version.txt", "6");
    std::string zip = tmp.path() + "half.zip";
    ASSERT_TRUE(writeZip(
        zip, {{"Version.txt", "7"}, {"new/", ""}, {"new/a.txt", "a"}, {"../evil.txt", "evil"}}));
    // The bad entry is the last, so the new version file and folder have already been accepted
    // when the refusal comes. The old "6" must still be there.
    EXPECT_FALSE(Utils::unCompressFile(zip.c_str(), d.c_str()));
    EXPECT_EQ(listing(d), std::vector<std::string>{"Version.txt"});
    EXPECT_EQ(readText(d + "Version.txt"), "6");

    // What an unpacking killed half way left behind goes with the next one.
    const pid_t gone = ::fork();
    // _exit() leaves without the exit handlers or buffered output the child has copied from the
    // test program.
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    // Follows the pattern of the staging folders, the process number and then a counter: process
    // 4242 would give ".unzip.4242.3/". The number of a finished process marks the folder as
    // abandoned.
    const std::string stale = d + ".unzip." + std::to_string(gone) + ".3/";
    std::filesystem::create_directories(stale + "pve");
    writeText(stale + "pve/half.conf", "half");

    // A good archive replaces the old file and adds the new ones; nothing else is left.
    ASSERT_TRUE(writeZip(tmp.path() + "good.zip",
                         {{"Version.txt", "7"}, {"new/", ""}, {"new/a.txt", "a"}}));
    EXPECT_TRUE(Utils::unCompressFile((tmp.path() + "good.zip").c_str(), d.c_str()));
    // The listing covers the whole tree, so it also proves that the abandoned folder and its
    // half-written file are gone.
    EXPECT_EQ(listing(d), (std::vector<std::string>{"Version.txt", "new", "new/a.txt"}));
    EXPECT_EQ(readText(d + "Version.txt"), "7");
}

// Archives refused only once earlier entries are staged: the target keeps every old entry.
TEST_F(UtilsZip, ArchivesRefusedPartWayChangeNothing) {
    // In each row the trouble is in the last entry: a name given twice, a file where the target
    // has a folder, and a folder where it has a file. The entries ahead of it are good and would
    // overwrite "6" or add a file.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> entries;
    } cases[] = {
        {"duplicate_name", {{"Version.txt", "7"}, {"a.txt", "new"}, {"a.txt", "again"}}},
        {"file_over_folder", {{"Version.txt", "7"}, {"a.txt", "new"}, {"pve", "a file"}}},
        {"folder_over_file", {{"Version.txt", "7"}, {"b.txt", "new"}, {"a.txt/", ""}}},
    };
    for (const Case& c : cases) {
        const std::string d = tmp.path() + c.name + std::string("/");
        // Every case gets a target of its own with the same old entries, so one failure cannot
        // spoil the next.
        std::filesystem::create_directories(d + "pve");
        writeText(d + "Version.txt", "6");
        writeText(d + "a.txt", "old");
        writeText(d + "pve/level.conf", "level");
        const std::string zip = tmp.path() + c.name + std::string(".zip");
        ASSERT_TRUE(writeZip(zip, c.entries));
        EXPECT_FALSE(Utils::unCompressFile(zip.c_str(), d.c_str())) << c.name;
        // Names and contents are both checked: the listing finds additions such as b.txt, and the
        // texts find an old file that was overwritten.
        EXPECT_EQ(listing(d),
                  (std::vector<std::string>{"Version.txt", "a.txt", "pve", "pve/level.conf"}))
            << c.name;
        EXPECT_EQ(readText(d + "Version.txt"), "6") << c.name;
        EXPECT_EQ(readText(d + "a.txt"), "old") << c.name;
    }
}

TEST_F(UtilsZip, EntryCountLimitIsCheckedBeforeAnythingIsWritten) {
    EXPECT_EQ(Utils::getUnCompressEntryCountLimit(), 10'000u);
    // The fixture restores only the size limits, so this test keeps the count limit itself and
    // puts it back at the end.
    const uint64_t before = Utils::getUnCompressEntryCountLimit();
    Utils::setUnCompressEntryCountLimit(3);
    const std::string zip = tmp.path() + "four.zip";
    ASSERT_TRUE(writeZip(zip, {{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}, {"d.txt", "d"}}));
    const std::string d = dest();
    EXPECT_FALSE(Utils::unCompressFile(zip.c_str(), d.c_str()));
    EXPECT_TRUE(listing(d).empty()) << "not even a staging folder was made";
    // The limit is inclusive: four entries pass a limit of four and were refused at three.
    Utils::setUnCompressEntryCountLimit(4);
    EXPECT_TRUE(Utils::unCompressFile(zip.c_str(), d.c_str()));
    EXPECT_EQ(listing(d), (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "d.txt"}));
    Utils::setUnCompressEntryCountLimit(before);
}

TEST_F(UtilsZip, SymbolicLinkEntryIsRefused) {
    const std::string zip = tmp.path() + "link.zip";
    zipFile zf = zipOpen64(zip.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    // Writes one entry with a Unix file mode, which writeZip() leaves at zero. An assertion inside
    // the lambda leaves only the lambda, not the test.
    auto add = [&](const char* name, const std::string& data, unsigned long mode) {
        zip_fileinfo info{};
        // ZIP keeps the Unix mode in the upper 16 bits of the external attributes, hence the
        // shift. The file type is part of that mode and is what makes an entry a link.
        info.external_fa = mode << 16;
        ASSERT_EQ(
            zipOpenNewFileInZip4_64(zf, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                    Z_DEFAULT_STRATEGY, nullptr, 0, (3 << 8) | 20, 0, 0),
            ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zf, data.data(), static_cast<unsigned>(data.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zf), ZIP_OK);
    };
    add("ok.txt", "fine", S_IFREG | 0644);
    // The content of a link entry is the path it points to. Unpacked as a link, it would let a
    // later write or read go outside the target.
    add("passwd", "/etc/passwd", S_IFLNK | 0777);
    ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
    const std::string d = dest();
    EXPECT_FALSE(Utils::unCompressFile(zip.c_str(), d.c_str()));
    // The ordinary file in front of the link is held back too.
    EXPECT_TRUE(listing(d).empty());
}

// Many small entries: each lands whole and no staging folder stays (the time it takes is
// measured by bench_unzip).
TEST_F(UtilsZip, ManySmallEntriesAllLand) {
    std::vector<std::pair<std::string, std::string>> entries = {{"set/", ""}};
    for (int i = 0; i < 2000; ++i)
        entries.emplace_back("set/" + std::to_string(i) + ".txt", std::to_string(i * 7));
    const std::string zip = tmp.path() + "many.zip";
    ASSERT_TRUE(writeZip(zip, entries));
    const std::string d = dest();
    // A file that is not in the archive, to show that unpacking adds to the target and does not
    // replace it.
    writeText(d + "kept.txt", "kept");
    ASSERT_TRUE(Utils::unCompressFile(zip.c_str(), d.c_str()));
    // The folder, its 2000 files and kept.txt make 2002. A staging folder left behind would raise
    // the count.
    EXPECT_EQ(listing(d).size(), 2002u);
    EXPECT_EQ(readText(d + "set/1999.txt"), std::to_string(1999 * 7));
    EXPECT_EQ(readText(d + "kept.txt"), "kept");
}

TEST_F(UtilsZip, DamagedEntryFails) {
    std::string zip = tmp.path() + "damaged.zip";
    std::string content(5000, 'q');
    ASSERT_TRUE(writeZip(zip, {{"data.bin", content}}));
    std::string raw = readText(zip);
    // Flip a byte inside the compressed data (after the 30-byte local header and the name).
    size_t at = 30 + std::strlen("data.bin") + 3;
    ASSERT_LT(at, raw.size());
    // XOR with a value other than zero is sure to change the byte, whatever it was.
    raw[at] = static_cast<char>(raw[at] ^ 0x55);
    writeText(zip, raw);
    EXPECT_FALSE(Utils::unCompressFile(zip.c_str(), dest().c_str()));
    // The damage shows only while unpacking, after writing may have begun, and still no partial
    // file is left.
    EXPECT_TRUE(listing(dest()).empty());
}

}  // namespace
