#pragma once
// The TEA frame cipher: a byte string of any length becomes one frame (a multiple of 8 bytes)
// of 16-round TEA in a chained block mode with random padding, under a 16-byte key.
#include <cstdint>
#include <ctime>

class CCrypt {
  public:
    CCrypt();
    CCrypt(const unsigned char* key, unsigned char encArith, unsigned char decArith);
    virtual ~CCrypt();

    // Copies the key only when len is 16.
    void SetKey(const unsigned char* key, int len);
    void SetArith(unsigned char encArith, unsigned char decArith);

    // Frame length for n plain bytes; 0 when the encrypt selector has no algorithm.
    int FindEncryptSize(int n) const;
    // out must hold FindEncryptSize(n) bytes; does nothing unless the encrypt selector is 0.
    void Encrypt(const unsigned char* in, int n, unsigned char* out, int& outLen);
    // outLen: capacity of out going in, plain length coming out. On false the output is
    // absent, whatever outLen holds. in and out may be the same buffer.
    bool Decrypt(const unsigned char* in, int len, unsigned char* out, int& outLen);

    static void TeaEncryptECB(const unsigned char* in, const unsigned char* key,
                              unsigned char* out);
    static void TeaDecryptECB(const unsigned char* in, const unsigned char* key,
                              unsigned char* out);

    static void DWORD_hton(unsigned char* p, uint32_t v);
    static void DWORD_ntoh(uint32_t& v, const unsigned char* p);
    static void WORD_hton(unsigned char* p, uint16_t v);
    static void WORD_ntoh(uint16_t& v, const unsigned char* p);

    // The clock whose whole seconds seed the random padding of every Encrypt (tests fix it);
    // null restores the wall clock.
    static void SetSeedClock(time_t (*clock)());

  private:
    unsigned char m_key[16];
    unsigned char m_encArith;
    unsigned char m_decArith;
};
