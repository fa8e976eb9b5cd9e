// Arbitrary frames through Decrypt: the first byte picks the output capacity, the rest is the
// frame. A frame that deciphers must encipher back to the same plain bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "util/CCrypt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const unsigned char key[16] = {'f', 'u', 'z', 'z', 'k', 'e', 'y', '0',
                                          '1', '2', '3', '4', '5', '6', '7', '8'};
    if (size < 1) return 0;
    const int capacity = data[0];
    std::vector<unsigned char> frame(data + 1, data + size);
    std::vector<unsigned char> out(static_cast<size_t>(capacity));
    CCrypt crypt;
    crypt.SetArith(0, 0);
    crypt.SetKey(key, 16);
    int outLen = capacity;
    const bool ok = crypt.Decrypt(frame.data(), static_cast<int>(frame.size()), out.data(), outLen);
    if (ok) {
        if (outLen < 0 || outLen > capacity) std::abort();
        std::vector<unsigned char> again(static_cast<size_t>(crypt.FindEncryptSize(outLen)));
        int len = 0;
        crypt.Encrypt(out.data(), outLen, again.data(), len);
        std::vector<unsigned char> back(static_cast<size_t>(outLen));
        int backLen = outLen;
        if (!crypt.Decrypt(again.data(), len, back.data(), backLen) || backLen != outLen ||
            !std::equal(back.begin(), back.end(), out.begin()))
            std::abort();
    }
    // In place, with the frame's own length as capacity.
    int inPlace = static_cast<int>(frame.size());
    crypt.Decrypt(frame.data(), inPlace, frame.data(), inPlace);
    return 0;
}
