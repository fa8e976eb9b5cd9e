/*
 * Builds and cuts frames: a two-byte big-endian length that counts itself, then the body. A reader
 * keeps unread bytes between calls, so Next is called until it returns something other than
 * kFrame.
 */
#include "gameserver/Frame.h"

namespace gameserver {

Bytes EncodeFrame(const Bytes& body) {
    // A 5-byte body gets length 7, sent as 00 07.
    Bytes f = FrameWithLength(static_cast<uint16_t>(body.size() + 2), 0);
    f.insert(f.end(), body.begin(), body.end());
    return f;
}

Bytes FrameWithLength(uint16_t length, size_t bodyBytes, uint8_t fill) {
    Bytes f(2 + bodyBytes, fill);
    f[0] = static_cast<uint8_t>(length >> 8);
    f[1] = static_cast<uint8_t>(length & 0xFF);
    return f;
}

Bytes PatternBody(size_t n, uint8_t seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
    return b;
}

FrameReader::Result FrameReader::Next(Bytes& body) {
    if (m_broken) return kBroken;
    if (Buffered() < 2) return kNeedMore;
    const int len = (m_buf[m_read] << 8) | m_buf[m_read + 1];
    // Length 2 would mean an empty body and counts as broken. The state sticks, since no later
    // frame start can be found.
    if (len <= 2 || len > kMaxFrame) {
        m_broken = true;
        return kBroken;
    }
    if (Buffered() < static_cast<size_t>(len)) return kNeedMore;
    body.assign(m_buf.begin() + m_read + 2, m_buf.begin() + m_read + len);
    m_read += len;
    if (m_read == m_buf.size()) {
        m_buf.clear();
        m_read = 0;
    } else if (m_read > 65536) {
        m_buf.erase(m_buf.begin(), m_buf.begin() + m_read);
        m_read = 0;
    }
    return kFrame;
}

}  // namespace gameserver
