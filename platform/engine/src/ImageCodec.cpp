/*
 * Converts between PNG or JPEG bytes and tightly packed RGBA pixels, and saves such pixels to
 * disk. Decoding picks the codec from the leading bytes, while saving picks it from the file
 * extension. The PNG side uses libpng's simplified API, which reports errors by return value. The
 * JPEG side turns libjpeg's fatal errors into a false return through setjmp and longjmp, which is
 * why its row loops are split from the functions that own the buffers.
 */
#include "engine/ImageCodec.h"

#include <png.h>
// jpeglib.h needs size_t and FILE first.
#include <jpeglib.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

// The side limits are tested before the product, so w * h is only computed for sides already known
// to be bounded.
bool withinBounds(long w, long h) {
    return w > 0 && h > 0 && w <= kMaxPictureSide && h <= kMaxPictureSide &&
           w * h <= kMaxPicturePixels;
}

void fail(std::string* error, const std::string& why) {
    if (error) *error = why;
}

bool decodePng(const uint8_t* data, size_t size, PixelData& out, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        fail(error, image.message);
        return false;
    }
    if (!withinBounds(image.width, image.height)) {
        // A successful begin leaves read state inside image, which has to be freed when
        // finish_read is never called.
        png_image_free(&image);
        fail(error, "picture too large or empty");
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE depends on the format, so RGBA must be chosen first. A 2x3 picture gives 2 *
    // 3 * 4 = 24 bytes.
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        fail(error, image.message);
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba = std::move(rgba);
    return true;
}

// mgr must stay the first member: libjpeg only knows a pointer to it, and jpegErrorExit casts that
// pointer back to the whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit never returns, and its default ends the process. This one saves
// the message, then jumps to the setjmp of the running row function, which destroys the codec
// state and returns false.
void jpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    longjmp(err->jump, 1);
}

// Drops warnings and trace messages instead of printing them, so damage that libjpeg can recover
// from does not stop a decode.
void jpegSilence(j_common_ptr, int) {}

// Plain C data only between setjmp and longjmp; the rows land in a buffer sized beforehand.
bool decodeJpegRows(jpeg_decompress_struct* cinfo, JpegError* err, const uint8_t* data, size_t size,
                    std::vector<uint8_t>* rgba, int* w, int* h) {
    // The error manager is installed before the decompressor is created, because creation can
    // already report errors through it.
    cinfo->err = jpeg_std_error(&err->mgr);
    err->mgr.error_exit = jpegErrorExit;
    err->mgr.emit_message = jpegSilence;
    err->message[0] = 0;
    if (setjmp(err->jump)) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(cinfo, TRUE);
    // One component is greyscale and three is colour. Four-component files such as CMYK are
    // refused, as libjpeg has no conversion from them to RGB.
    if (!withinBounds(cinfo->image_width, cinfo->image_height) ||
        (cinfo->num_components != 1 && cinfo->num_components != 3)) {
        std::snprintf(err->message, sizeof err->message, "unsupported size or colour space");
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    // Must come after jpeg_read_header, which sets a default output space, and before
    // jpeg_start_decompress, which fixes the conversion.
    cinfo->out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(cinfo);
    *w = static_cast<int>(cinfo->output_width);
    *h = static_cast<int>(cinfo->output_height);
    rgba->resize(static_cast<size_t>(*w) * static_cast<size_t>(*h) * 4);
    while (cinfo->output_scanline < cinfo->output_height) {
        // jpeg_read_scanlines advances output_scanline, so each row's address follows from it. At
        // width 100, scanline 2 starts at byte 800.
        JSAMPROW row = rgba->data() + static_cast<size_t>(cinfo->output_scanline) * (*w) * 4;
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    jpeg_destroy_decompress(cinfo);
    return true;
}

bool decodeJpeg(const uint8_t* data, size_t size, PixelData& out, std::string* error) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    // Owned by this frame rather than decodeJpegRows, so a longjmp does not skip its destructor.
    // It is moved into out only on success.
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!decodeJpegRows(&cinfo, &err, data, size, &rgba, &w, &h)) {
        fail(error, err.message);
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba = std::move(rgba);
    return true;
}

bool encodeJpegRows(jpeg_compress_struct* cinfo, JpegError* err, const PixelData* pixels,
                    int quality, unsigned char** buffer, unsigned long* length) {
    cinfo->err = jpeg_std_error(&err->mgr);
    err->mgr.error_exit = jpegErrorExit;
    err->mgr.emit_message = jpegSilence;
    if (setjmp(err->jump)) {
        jpeg_destroy_compress(cinfo);
        return false;
    }
    jpeg_create_compress(cinfo);
    // The buffer pointer comes in null, so libjpeg allocates the memory itself and the caller has
    // to free it.
    jpeg_mem_dest(cinfo, buffer, length);
    cinfo->image_width = static_cast<JDIMENSION>(pixels->width);
    cinfo->image_height = static_cast<JDIMENSION>(pixels->height);
    cinfo->input_components = 4;
    // RGBX reads four bytes a pixel and ignores the last, so alpha is dropped and transparent
    // pixels show their stored colour.
    cinfo->in_color_space = JCS_EXT_RGBX;
    // The defaults depend on in_color_space, so that is set first. Quality comes after, because
    // the defaults would overwrite its tables.
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, TRUE);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        auto* row =
            const_cast<JSAMPROW>(pixels->rgba.data() + static_cast<size_t>(cinfo->next_scanline) *
                                                           static_cast<size_t>(pixels->width) * 4);
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    jpeg_destroy_compress(cinfo);
    return true;
}

// The encoders step through the pixels by width and height without looking at the vector's size,
// so a mismatch would read out of bounds. A 10x5 picture must have exactly 200 bytes.
bool consistent(const PixelData& p) {
    return !p.empty() && p.rgba.size() == static_cast<size_t>(p.width) * p.height * 4;
}

}  // namespace

bool decodePicture(const uint8_t* data, size_t size, PixelData& out, std::string* error) {
    // Cleared first, so a failed decode never leaves an earlier picture in out.
    out = PixelData();
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Eight bytes are the PNG signature's length, which keeps the comparisons below within the
    // data.
    if (!data || size < 8) {
        fail(error, "not a picture");
        return false;
    }
    if (std::memcmp(data, png, 8) == 0) return decodePng(data, size, out, error);
    if (data[0] == 0xFF && data[1] == 0xD8) return decodeJpeg(data, size, out, error);
    fail(error, "neither PNG nor JPEG");
    return false;
}

bool encodePng(const PixelData& pixels, std::vector<uint8_t>& out) {
    out.clear();
    if (!consistent(pixels)) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.width);
    image.height = static_cast<png_uint_32>(pixels.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t length = 0;
    // With a null buffer libpng only computes the size needed. The second call does the writing,
    // and takes length as the capacity.
    if (!png_image_write_to_memory(&image, nullptr, &length, 0, pixels.rgba.data(), 0, nullptr))
        return false;
    out.resize(length);
    if (!png_image_write_to_memory(&image, out.data(), &length, 0, pixels.rgba.data(), 0,
                                   nullptr)) {
        out.clear();
        return false;
    }
    // length now holds the bytes actually written, so any surplus is cut off.
    out.resize(length);
    return true;
}

bool encodeJpeg(const PixelData& pixels, int quality, std::vector<uint8_t>& out) {
    out.clear();
    if (!consistent(pixels)) return false;
    jpeg_compress_struct cinfo;
    JpegError err;
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    // Quality is forced into 1 to 100: 0 becomes 1 and 150 becomes 100.
    bool ok = encodeJpegRows(&cinfo, &err, &pixels, std::clamp(quality, 1, 100), &buffer, &length);
    if (ok && buffer) out.assign(buffer, buffer + length);
    std::free(buffer);
    return ok && !out.empty();
}

bool savePicture(const PixelData& pixels, const std::string& path) {
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::vector<uint8_t> bytes;
    // Any other ending, or none, gives a JPEG of quality 90 without alpha. "a.PNG" counts as PNG
    // through the lowered copy, and the length test keeps the subtraction from wrapping on short
    // paths.
    bool isPng = lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".png") == 0;
    if (!(isPng ? encodePng(pixels, bytes) : encodeJpeg(pixels, 90, bytes))) return false;
    // Written beside and renamed, so that a reader never sees half a picture.
    std::string tmp = path + ".part";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
        if (!f.good()) {
            f.close();
            std::remove(tmp.c_str());
            return false;
        }
    }
    // The stream's block has ended, so the file is closed before it is renamed.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
