#pragma once
// Static helpers shared by every screen.
#include <cstddef>
#include <string>
#include <vector>

class Utils {
public:
    // --- device, time and rank helpers
    // True when the long side of the frame divided by its short side is below 1.5.
    static bool isiPadAdaptation();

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
    // has a ".." component or is longer than 512 bytes stops the unpacking with false.
    static bool unCompressFile(const char* zipPath, const char* destDir);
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
