#pragma once
// GBK (code page 936) to and from Unicode through one built-in code table.
#include <cstddef>
#include <cstdint>
#include <string>

namespace GBK_HELPER {

// [i][0]: Unicode code unit of the GBK pair i = lead + 256 * trail.
// [i][1]: GBK bytes of the Unicode code unit i, lead byte in the low half; one byte when the
//         high half is 0 ("?" where code page 936 has nothing).
extern unsigned short g_ushCodeTable[65536][2];

std::string GB2312ToUTF_8(const char* in, size_t len);
std::string UnicodeToGB2312(const wchar_t* in, size_t len);
std::string UTF_8ToGB2312(const char* in, size_t len);

}  // namespace GBK_HELPER

// Length that means "up to the NUL".
inline constexpr size_t GBK_NUL_TERMINATED = static_cast<size_t>(-1);

inline bool IsGBKHeadByte(unsigned char b) {
    return b >= 0x81 && b <= 0xFE;
}
// v: two bytes of the text read little-endian (lead in the low byte).
inline bool IsGBK(unsigned short v) {
    unsigned lead = v & 0xFF, trail = v >> 8;
    return IsGBKHeadByte(static_cast<unsigned char>(lead)) && trail >= 0x40 && trail <= 0xFE &&
           trail != 0x7F;
}
inline bool IsGB2312(unsigned short v) {
    unsigned lead = v & 0xFF, trail = v >> 8;
    return lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE;
}

// GBK text (len bytes, or GBK_NUL_TERMINATED) to UTF-8. Writes no NUL; with a null out it only
// counts. Bytes that start no GBK pair are copied unchanged. Returns the UTF-8 length.
int GB2312ToUTF_8(char* out, const char* in, size_t len);
int GB2312ToUTF_8_Ex(std::string& out, const char* in, size_t len);

// Wide characters to GBK; code units above 0xFFFF have no GBK code and become "?".
int UnicodeToGB2312(char* out, const wchar_t* in, size_t len);
int UnicodeToGB2312_Ex(std::string& out, const wchar_t* in, size_t len);

// UTF-8 to GBK. A malformed or truncated sequence becomes "?" and the walk goes on after its
// first byte.
int UTF_8ToGB2312(char* out, const char* in, size_t len);
int UTF_8ToGB2312_Ex(std::string& out, const char* in, size_t len);
