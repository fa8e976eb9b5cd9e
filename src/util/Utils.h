#pragma once
// Static helpers shared by every screen.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class Utils {
  public:
    // --- device, time and rank helpers
    // Wall-clock milliseconds since 1970 (seconds * 1000 + microseconds / 1000).
    static uint64_t getCurrentTime();
    // Replaces the clock behind getCurrentTime (null restores the wall clock). Thread-safe.
    using TimeSource = uint64_t (*)();
    static void setTimeSource(TimeSource source);
    // How long ago t (seconds since 1970) was: "59秒前", "1分钟前", "24小时前", "7天前", "一周前".
    static std::string getTimeString(int64_t t);
    // Rank index 1-10 of experience e; appends its title to title.
    static int getLvIndex(int64_t e, std::string& title);
    // Progress within e's rank band in percent, 5 to 95.
    static int getLvPercent(int64_t e);
    // Appends the campaign title of score s.
    static void loadLevel(int s, std::string& title);
    // Appends "第N关", N capped at 20.
    static void loadBarrier(int n, int ignored, std::string& text);
    // The head-picture URL with its size suffix: "/100" when big, else "/132".
    static std::string formatHeaderUrl(const std::string& url, bool big);
    // A round head picture of sprite ("defaultHead.png" when null); null when nothing can be made.
    static engine::Sprite* getHeadSprite(engine::Sprite* sprite);
    static std::string getVersionName();
    static int getVersionNumber();
    static int getClientType();
    // The platform SDK's channel id as a number, 0 when it is none.
    static int getChannel();
    // The host's device name; the last non-empty answer is kept ("" until there is one).
    static std::string getDeviceName();
    // The host's device size; each value is left as it was when the host cannot tell.
    static void getCurDeviceWindowSize(int& width, int& height);
    // The device width / 1400; 0 when the host cannot tell.
    static float getCurDeviceDpi();
    // True when the long side of the frame divided by its short side is below 1.5.
    static bool isiPadAdaptation();
    // The address text of host from the host, "" when it has none.
    static std::string getHostByName(const std::string& host);
    static bool isInstallApp(const std::string& packageName);
    static void startApp(const std::string& packageName, const std::string& url);
    // Asks the host to download and install the package (nothing for an empty URL).
    static void updateGameApp(const std::string& url, bool mandatory);
    // Removes the host's start-up loading view.
    static void delLoadingJNI();
    // The host's network type value (a single bit, -1 without a network); 0 when unknown.
    static int GetAPNType();
    // Starts and stops the host's reports of connectivity changes.
    static void registerConnChangeBroadcast();
    static void unregisterConnChangeBroadcast();
    // Appends the non-empty pieces of text between any of the delimiter characters.
    static void splitString(std::vector<std::string>& tokens, const std::string& text,
                            const char* delimiters);
    // text from the start of its 9th piece on; "" with fewer pieces.
    static std::string splitFindOpenidString(const std::string& text, const char* delimiters);
    // Replaces every occurrence of from, left to right, continuing after each replacement.
    static void stringReplaceAll(std::string& text, const std::string& from, const std::string& to);
    // Kept for the layouts that call it; the font is the label's own.
    static void setTextMediumFont(engine::Node* label);

    // --- files, paths and resource lookup
    // Data root: the SD-card path (else the writable path) + WRITEABLE_ROOT_DIR, plus name + "/"
    // when name is given. The directory is created, with its parents, on every call.
    static std::string getWritableDir(const char* name = nullptr);
    // Where earlier versions kept their files: without the root folder.
    static std::string getOldWritableDir(const char* name = nullptr);
    // True when the file opens and is not empty (and, with checkImage, loads as a picture). An
    // empty file, or with checkImage one that is not a picture, is deleted.
    static bool isFileExist(const char* path, bool checkImage = false);
    static bool isFileExist(const std::string& path, bool checkImage = false) {
        return isFileExist(path.c_str(), checkImage);
    }
    static bool deleteFile(const char* path);
    static bool copyFile(const char* from, const char* to);
    // Replaces the file with len bytes; false for fewer than 4 bytes.
    static bool saveToFile(const unsigned char* buf, size_t len, const char* path);
    // Stores a downloaded picture: PNG, JPEG, TIFF and WebP as they are, a BMP converted to
    // JPEG, a GIF not at all; whatever was at path is removed first.
    static bool saveToImageFile(const unsigned char* buf, size_t len, const char* path);
    // A downloaded picture into the cache file at path, checked by decoding it once before it
    // takes the path's place. False (and no file left at path) when the bytes are no picture.
    static bool storePicture(const std::vector<char>& bytes, const std::string& path);
    static bool bmpToJpgFile(const unsigned char* buf, size_t len, const char* path);
    // No GIF conversion exists: writes nothing.
    static bool gifToJpgFile(const unsigned char* buf, const char* path);
    static bool isGif(const unsigned char* buf, size_t len);
    static bool isBmp(const unsigned char* buf, size_t len);
    static bool isPng(const unsigned char* buf, size_t len);
    static bool isJpg(const unsigned char* buf, size_t len);
    static bool isTiff(const unsigned char* buf, size_t len);
    static bool isWebp(const unsigned char* buf, size_t len);
    static bool readFromFile(std::vector<unsigned char>& bytes, const char* path);
    // Entry names in directory order, without "." and "..".
    static std::vector<std::string> getFilesInDir(const char* path);
    // Unpacks a ZIP archive into destDir (ending in "/"). An entry whose name is absolute,
    // has a ".." component or is longer than 512 bytes stops the unpacking with false, and so
    // do a symbolic link, two entries of one name, one that would pass the size limits and an
    // archive of more entries than the count limit. All or nothing: a refused archive leaves
    // destDir as it was.
    static bool unCompressFile(const char* zipPath, const char* destDir);
    // Most entries one archive may hold (10,000 unless set).
    static void setUnCompressEntryCountLimit(uint64_t entries);
    static uint64_t getUnCompressEntryCountLimit();
    // Most bytes one archive may unpack to in all, and one entry.
    static void setUnCompressLimits(uint64_t totalBytes, uint64_t entryBytes);
    static uint64_t getUnCompressTotalLimit();
    static uint64_t getUnCompressEntryLimit();
    // The downloaded copy under the data root's "Resources/" when it exists, else the packaged
    // file's full path.
    static std::string getResPath(const char* name);
    // A downloaded ".conf" resource is deciphered under the resource-file key.
    static void getResConfContent(const char* name, std::vector<unsigned char>& bytes);
    static bool stringEndsWith(const std::string& text, const std::string& suffix);
    // TEA frame of in under a 16-byte key.
    static bool encryptBytes(const std::vector<unsigned char>& in, std::vector<unsigned char>& out,
                             const unsigned char* key);
    static bool decryptBytes(const std::vector<unsigned char>& in, std::vector<unsigned char>& out,
                             const unsigned char* key);
    // The 16-byte key of the protected resource files: a build setting the host may replace.
    static const unsigned char* getResFileKey();
    // Ignored unless the key has 16 bytes.
    static bool setResFileKey(const std::string& key);
};
