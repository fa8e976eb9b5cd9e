// The picture cache's BMP-to-JPEG encoder beside libjpeg-turbo on a 1280 x 720 picture, with the
// same quantisation tables (libjpeg quality 75 scales the Annex K tables by one half, as ours
// do), 4:4:4 and the same BGR bottom-up rows, both into memory.
#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "util/ImageConverter.h"

namespace {

// Times two encoders on one generated bitmap held in memory. input() builds the picture on its
// first call and hands the same bytes to both benchmarks; BM_Bmp2Jpeg passes the whole file with
// its header, while libjpegEncode steps over the 54 header bytes and feeds the rows itself. Both
// report the size of their last JPEG, so speed can be read against output size.
constexpr int kW = 1280, kH = 720;

// Smooth gradients with some texture and hard edges, roughly like a photo with text.
std::vector<uint8_t> picture() {
    // Rows are padded to a multiple of 4 bytes, as BMP requires; 1280 * 3 = 3840 already is one.
    // libjpegEncode repeats this formula and must stay in step with it.
    const size_t stride = (kW * 3 + 3) / 4 * 4;
    std::vector<uint8_t> bmp(54 + stride * kH, 0);
    auto put32 = [&](size_t off, uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp[off + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    bmp[0] = 'B', bmp[1] = 'M';
    put32(10, 54), put32(14, 40), put32(18, kW), put32(22, kH);
    bmp[26] = 1, bmp[28] = 24;
    uint32_t seed = 12345;
    for (int y = 0; y < kH; ++y) {
        uint8_t* row = bmp.data() + 54 + stride * (kH - 1 - y);
        for (int x = 0; x < kW; ++x) {
            // The fixed seed gives the same noise on every run. Four bits less 8 make -8 to 7,
            // added to red and green but not to the checked blue.
            seed = seed * 1103515245u + 12345u;
            int noise = static_cast<int>((seed >> 16) & 15) - 8;
            int r = static_cast<int>(128 + 100 * std::sin(x * 0.01) + noise);
            int g = static_cast<int>(128 + 100 * std::cos(y * 0.013) + noise);
            int b = ((x / 40 + y / 40) % 2) ? 220 : 30;
            row[3 * x] = static_cast<uint8_t>(std::clamp(b, 0, 255));
            row[3 * x + 1] = static_cast<uint8_t>(std::clamp(g, 0, 255));
            row[3 * x + 2] = static_cast<uint8_t>(std::clamp(r, 0, 255));
        }
    }
    return bmp;
}

const std::vector<uint8_t>& input() {
    static const std::vector<uint8_t> bmp = picture();
    return bmp;
}

void BM_Bmp2Jpeg(benchmark::State& state) {
    const auto& bmp = input();
    std::vector<uint8_t> jpeg;
    for (auto _ : state) {
        ImageConverter::EncodeBmp(bmp.data(), bmp.size(), jpeg);
        benchmark::DoNotOptimize(jpeg.data());
    }
    state.counters["bytes"] = static_cast<double>(jpeg.size());
}
BENCHMARK(BM_Bmp2Jpeg)->Unit(benchmark::kMillisecond);

void libjpegEncode(const std::vector<uint8_t>& bmp, J_DCT_METHOD dct, std::vector<uint8_t>& out) {
    const size_t stride = (kW * 3 + 3) / 4 * 4;
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // Null and zero make jpeg_mem_dest allocate the buffer itself; jpeg_destroy_compress does not
    // release it, hence the free at the end.
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = kW;
    c.image_height = kH;
    c.input_components = 3;
    c.in_color_space = JCS_EXT_BGR;
    // The defaults depend on in_color_space, so that is set first. They also choose subsampled
    // chroma, so the sampling factors can be set to 1 only afterwards.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 75, TRUE);
    c.dct_method = dct;
    for (int i = 0; i < 3; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        // next_scanline counts from the top and is advanced by jpeg_write_scanlines: 0 reads
        // stored row 719, 719 reads stored row 0.
        JSAMPROW row = const_cast<uint8_t*>(bmp.data() + 54 + stride * (kH - 1 - c.next_scanline));
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    // mem and size are final only once jpeg_finish_compress has flushed the output.
    out.assign(mem, mem + size);
    jpeg_destroy_compress(&c);
    std::free(mem);
}

void BM_LibjpegTurbo(benchmark::State& state) {
    const auto& bmp = input();
    const J_DCT_METHOD dct = state.range(0) ? JDCT_FLOAT : JDCT_ISLOW;
    std::vector<uint8_t> jpeg;
    for (auto _ : state) {
        libjpegEncode(bmp, dct, jpeg);
        benchmark::DoNotOptimize(jpeg.data());
    }
    state.SetLabel(state.range(0) ? "float DCT" : "islow DCT");
    state.counters["bytes"] = static_cast<double>(jpeg.size());
}
BENCHMARK(BM_LibjpegTurbo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
