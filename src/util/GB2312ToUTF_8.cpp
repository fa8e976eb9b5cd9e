#include "util/GB2312ToUTF_8.h"

#include <cstring>
#include <cwchar>

namespace {

size_t inputLength(const char* in, size_t len) {
    return len == GBK_NUL_TERMINATED ? std::strlen(in) : len;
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

// One UTF-8 sequence at in[k..len); 0 when it is malformed, truncated or overlong.
int readUtf8(const unsigned char* in, size_t k, size_t len, uint32_t& c) {
    unsigned char b = in[k];
    int n;
    uint32_t min;
    if (b < 0x80) {
        c = b;
        return 1;
    } else if ((b & 0xE0) == 0xC0) {
        n = 2, c = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        n = 3, c = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        n = 4, c = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (len - k < static_cast<size_t>(n)) return 0;
    for (int i = 1; i < n; ++i) {
        if ((in[k + i] & 0xC0) != 0x80) return 0;
        c = (c << 6) | (in[k + i] & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

int GB2312ToUTF_8(char* out, const char* in, size_t len) {
    if (!in || len == 0) return 0;
    len = inputLength(in, len);
    const auto* p = reinterpret_cast<const unsigned char*>(in);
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
    out.clear();
    int n = GB2312ToUTF_8(nullptr, in, len);
    if (n > 0) {
        out.resize(static_cast<size_t>(n));
        GB2312ToUTF_8(out.data(), in, len);
    }
    return static_cast<int>(out.size());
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
    out.clear();
    int n = UnicodeToGB2312(nullptr, in, len);
    if (n > 0) {
        out.resize(static_cast<size_t>(n));
        UnicodeToGB2312(out.data(), in, len);
    }
    return static_cast<int>(out.size());
}

int UTF_8ToGB2312(char* out, const char* in, size_t len) {
    if (!in || len == 0) return 0;
    len = inputLength(in, len);
    const auto* p = reinterpret_cast<const unsigned char*>(in);
    int written = 0;
    size_t k = 0;
    while (k < len) {
        uint32_t c = 0;
        int n = readUtf8(p, k, len, c);
        if (n == 0) {
            c = '?';
            n = 1;
        }
        written += putGbk(out ? out + written : nullptr, c);
        k += static_cast<size_t>(n);
    }
    return written;
}

int UTF_8ToGB2312_Ex(std::string& out, const char* in, size_t len) {
    out.clear();
    int n = UTF_8ToGB2312(nullptr, in, len);
    if (n > 0) {
        out.resize(static_cast<size_t>(n));
        UTF_8ToGB2312(out.data(), in, len);
    }
    return static_cast<int>(out.size());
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
