#pragma once
// The bsdiff 4 patcher: old file + patch file -> new file. Patches come from the network, so
// every failure returns; the process never ends here.
#include <cstdint>

// argv: program name, old file, new file, patch file. 0 on success; 2 when the old file cannot
// be opened or sized, 3 when it cannot be read whole; 1 for anything else (wrong argument
// count, unreadable or corrupt patch, the new file not written). The new file appears whole
// or not at all: it is built beside the target and renamed over it at the end.
int bspatch(int argc, char* argv[]);

// One 8-byte integer of the format (little-endian magnitude, sign in the top bit of the last
// byte), as 32 bits: the magnitude's low 32 bits with the sign.
int readPatchOffset(const unsigned char* buf);
// The whole 63-bit magnitude with the sign.
int64_t readPatchOffset64(const unsigned char* buf);
