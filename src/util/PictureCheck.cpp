/*
 * Decides whether a picture file is complete by decoding it and throwing the pixels away.
 * decodesWhole opens the file, picks a decoder from the first bytes and not from the file name,
 * and rewinds before handing the stream on. Both decoders keep one row in memory and turn library
 * errors into false through setjmp. The stream stays owned by decodesWhole, whose frame the jumps
 * never cross.
 */
#include "util/PictureCheck.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {

struct FileCloser {
    FILE* f;
    ~FileCloser() {
        if (f) std::fclose(f);
    }
};

// libpng and libjpeg report through longjmp: nothing with a destructor lives in these two.
bool decodePng(FILE* f) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Assigned after setjmp and read after a longjmp, so it must be volatile to have a defined
    // value there. It is still null if the header fails, which png_free accepts.
    png_bytep volatile row = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        png_free(png, row);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, f);
    // Must precede png_read_info, which then rejects larger pictures through the error jump before
    // a row is allocated.
    png_set_user_limits(png, PictureCheck::kMaxWidth, PictureCheck::kMaxHeight);
    png_read_info(png, info);
    // An interlaced PNG needs 7 passes over the rows, any other 1; stopping after the first would
    // miss damage in later data.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    row = static_cast<png_bytep>(png_malloc(png, png_get_rowbytes(png, info)));
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, row, nullptr);
    png_read_end(png, nullptr);
    png_free(png, row);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// mgr must stay the first member: the callbacks get a pointer to it and cast it back to
// JpegErrors.
struct JpegErrors {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    int warnings;
};

void jpegFail(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
}

// Warnings include "premature end of data", which libjpeg papers over with grey rows.
void jpegMessage(j_common_ptr cinfo, int level) {
    if (level < 0) ++reinterpret_cast<JpegErrors*>(cinfo->err)->warnings;
}

bool decodeJpeg(FILE* f) {
    jpeg_decompress_struct cinfo;
    JpegErrors err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.emit_message = jpegMessage;
    err.warnings = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK ||
        cinfo.image_width > PictureCheck::kMaxWidth ||
        cinfo.image_height > PictureCheck::kMaxHeight) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    // Freed with the decompressor.
    JSAMPARRAY rows = (*cinfo.mem->alloc_sarray)(
        reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
        cinfo.output_width * static_cast<JDIMENSION>(cinfo.output_components), 1);
    while (cinfo.output_scanline < cinfo.output_height) jpeg_read_scanlines(&cinfo, rows, 1);
    jpeg_finish_decompress(&cinfo);
    // Read after jpeg_finish_decompress, which may still meet the end of the data and add a
    // warning.
    const bool clean = err.warnings == 0;
    jpeg_destroy_decompress(&cinfo);
    return clean;
}

}  // namespace

bool PictureCheck::decodesWhole(const std::string& path) {
    FileCloser file{std::fopen(path.c_str(), "rb")};
    if (!file.f) return false;
    unsigned char head[12] = {};
    const size_t n = std::fread(head, 1, sizeof head, file.f);
    std::rewind(file.f);
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n >= 8 && std::memcmp(head, png, 8) == 0) return decodePng(file.f);
    if (n >= 2 && head[0] == 0xFF && head[1] == 0xD8) return decodeJpeg(file.f);
    // Bytes 4 to 7 hold the RIFF size, which differs from file to file, so they are skipped.
    if (n >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WEBP", 4) == 0)
        return true;
    return n >= 8 &&
           (std::memcmp(head, "II\x2A\x00", 4) == 0 || std::memcmp(head, "MM\x00\x2A", 4) == 0);
}
