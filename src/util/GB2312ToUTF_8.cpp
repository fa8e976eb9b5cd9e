#include "util/GB2312ToUTF_8.h"

#include <cstring>
#include <cwchar>
#include <string_view>

#include "engine/Utf8.h"

namespace {

// The input as bytes, with len made its real length; null when there is nothing to convert.
const unsigned char* bytesOf(const char* in, size_t& len) {
    if (!in || len == 0) return nullptr;
    if (len == GBK_NUL_TERMINATED) len = std::strlen(in);
    return reinterpret_cast<const unsigned char*>(in);
}

// Standard UTF-8 form of one code point of the Basic Multilingual Plane (or above).
int putUtf8(char* out, uint32_t c) {
    if (c < 0x80) {
        if (out) out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        if (out) {
            out[0] = static_cast<char>(0xC0 | (c >> 6));
            out[1] = static_cast<char>(0x80 | (c & 0x3F));
        }
        return 2;
    }
    if (c < 0x10000) {
        if (out) {
            out[0] = static_cast<char>(0xE0 | (c >> 12));
            out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out[2] = static_cast<char>(0x80 | (c & 0x3F));
        }
        return 3;
    }
    if (out) {
        out[0] = static_cast<char>(0xF0 | (c >> 18));
        out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[3] = static_cast<char>(0x80 | (c & 0x3F));
    }
    return 4;
}

int putGbk(char* out, uint32_t unit) {
    unsigned short v = unit < 0x10000 ? GBK_HELPER::g_ushCodeTable[unit][1] : '?';
    if (out) out[0] = static_cast<char>(v & 0xFF);
    if ((v >> 8) == 0) return 1;
    if (out) out[1] = static_cast<char>(v >> 8);
    return 2;
}

// Measures first, then converts into the string.
template <typename Ch>
int fillString(std::string& out, const Ch* in, size_t len,
               int (*convert)(char*, const Ch*, size_t)) {
    out.clear();
    int n = convert(nullptr, in, len);
    if (n > 0) {
        out.resize(static_cast<size_t>(n));
        convert(out.data(), in, len);
    }
    return static_cast<int>(out.size());
}

}  // namespace

int GB2312ToUTF_8(char* out, const char* in, size_t len) {
    const unsigned char* p = bytesOf(in, len);
    if (!p) return 0;
    int written = 0;
    size_t k = 0;
    while (k < len) {
        if (k + 1 < len) {
            auto v = static_cast<unsigned short>(p[k] | (p[k + 1] << 8));
            if (IsGBK(v)) {
                written += putUtf8(out ? out + written : nullptr, GBK_HELPER::g_ushCodeTable[v][0]);
                k += 2;
                continue;
            }
        }
        if (out) out[written] = static_cast<char>(p[k]);
        ++written;
        ++k;
    }
    return written;
}

int GB2312ToUTF_8_Ex(std::string& out, const char* in, size_t len) {
    return fillString(out, in, len, GB2312ToUTF_8);
}

int UnicodeToGB2312(char* out, const wchar_t* in, size_t len) {
    if (!in || len == 0) return 0;
    if (len == GBK_NUL_TERMINATED) len = std::wcslen(in);
    int written = 0;
    for (size_t k = 0; k < len; ++k)
        written += putGbk(out ? out + written : nullptr, static_cast<uint32_t>(in[k]));
    return written;
}

int UnicodeToGB2312_Ex(std::string& out, const wchar_t* in, size_t len) {
    return fillString(out, in, len, UnicodeToGB2312);
}

int UTF_8ToGB2312(char* out, const char* in, size_t len) {
    if (!bytesOf(in, len)) return 0;
    const std::string_view text(in, len);
    int written = 0;
    for (size_t k = 0; k < text.size();)
        written += putGbk(out ? out + written : nullptr, engine::decodeUtf8(text, k, '?'));
    return written;
}

int UTF_8ToGB2312_Ex(std::string& out, const char* in, size_t len) {
    return fillString(out, in, len, UTF_8ToGB2312);
}

namespace GBK_HELPER {

std::string GB2312ToUTF_8(const char* in, size_t len) {
    std::string s;
    GB2312ToUTF_8_Ex(s, in, len);
    return s;
}

std::string UnicodeToGB2312(const wchar_t* in, size_t len) {
    std::string s;
    UnicodeToGB2312_Ex(s, in, len);
    return s;
}

std::string UTF_8ToGB2312(const char* in, size_t len) {
    std::string s;
    UTF_8ToGB2312_Ex(s, in, len);
    return s;
}

}  // namespace GBK_HELPER
