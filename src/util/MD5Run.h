#pragma once
// MD5 (RFC 1321) and the lowercase hex digest of a NUL-terminated string, which names the
// picture cache files.
#include <cstdint>
#include <string>

struct MD5_CTX {
    uint32_t count[2];  // bit count, low word first
    uint32_t state[4];
    unsigned char buffer[64];
};

extern const char HEX[17];
extern const unsigned char PADDING[64];

void MD5Init(MD5_CTX* context);
void MD5Update(MD5_CTX* context, const unsigned char* input, unsigned int inputLen);
void MD5Final(unsigned char digest[16], MD5_CTX* context);
void MD5Transform(uint32_t state[4], const unsigned char block[64]);
void MD5Encode(unsigned char* output, const uint32_t* input, unsigned int len);
void MD5Decode(uint32_t* output, const unsigned char* input, unsigned int len);

// Two characters of HEX per byte, high nibble first.
std::string bytesToHexString(const unsigned char* bytes, int len);

// Writes the 32 hex characters of the digest of text (without its NUL) and a NUL into out,
// which holds at least 33 bytes.
void MD5Run(const unsigned char* text, char* out);
