#pragma once
// The game server's framing: a 16-bit big-endian length that counts its own two bytes, then
// the body. Lengths of 2 or less and of 0x8000 or more break the stream.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gameserver {

using Bytes = std::vector<uint8_t>;

constexpr int kMaxFrame = 0x7FFF;
constexpr int kMaxBody = kMaxFrame - 2;

// A frame around body (which must hold at most kMaxBody bytes).
Bytes EncodeFrame(const Bytes& body);
// A frame whose length field says `length` whatever follows: for broken streams.
Bytes FrameWithLength(uint16_t length, size_t bodyBytes, uint8_t fill = 0);
// A body of n bytes with a recognisable pattern starting at seed.
Bytes PatternBody(size_t n, uint8_t seed);

// Cuts frames out of a byte stream as they arrive.
class FrameReader {
  public:
    enum Result { kFrame, kNeedMore, kBroken };
    void Feed(const uint8_t* data, size_t n) { m_buf.insert(m_buf.end(), data, data + n); }
    // kFrame with the body in `body`; kNeedMore; kBroken for a bad length (stays broken).
    Result Next(Bytes& body);
    size_t Buffered() const { return m_buf.size() - m_read; }
    size_t Capacity() const { return m_buf.capacity(); }

  private:
    Bytes m_buf;
    size_t m_read = 0;
    bool m_broken = false;
};

}  // namespace gameserver
