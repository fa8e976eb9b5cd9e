#include "engine/Image.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/FileUtils.h"

namespace engine {

namespace {
uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

void jpegFail(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}
void jpegQuiet(j_common_ptr, int) {}

// The header must parse and give a positive size.
bool jpegSize(const uint8_t* data, size_t length, int& w, int& h) {
    jpeg_decompress_struct cinfo{};
    JpegError err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.emit_message = jpegQuiet;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(length));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    w = static_cast<int>(cinfo.image_width);
    h = static_cast<int>(cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
    return w > 0 && h > 0;
}
}  // namespace

bool Image::initWithImageFile(const std::string& path) {
    std::vector<uint8_t> data = FileUtils::getInstance()->getDataFromFile(path);
    return initWithImageData(data.data(), data.size());
}

bool Image::initWithImageData(const uint8_t* d, size_t n) {
    m_format = Format::UNKNOWN;
    m_width = m_height = 0;
    if (!d) return false;
    static const uint8_t pngSig[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    if (n >= 24 && std::memcmp(d, pngSig, 8) == 0) {
        if (std::memcmp(d + 12, "IHDR", 4) != 0) return false;
        m_width = static_cast<int>(be32(d + 16));
        m_height = static_cast<int>(be32(d + 20));
        if (m_width <= 0 || m_height <= 0) return false;
        m_format = Format::PNG;
        return true;
    }
    if (n >= 4 && d[0] == 0xFF && d[1] == 0xD8) {
        if (!jpegSize(d, n, m_width, m_height)) return false;
        m_format = Format::JPG;
        return true;
    }
    if (n >= 16 && std::memcmp(d, "RIFF", 4) == 0 && std::memcmp(d + 8, "WEBP", 4) == 0) {
        m_format = Format::WEBP;
        m_width = m_height = 1;
        return true;
    }
    if (n >= 8 && (std::memcmp(d, "II\x2A\x00", 4) == 0 || std::memcmp(d, "MM\x00\x2A", 4) == 0)) {
        m_format = Format::TIFF;
        m_width = m_height = 1;
        return true;
    }
    return false;
}

}  // namespace engine
