#pragma once
// The byte buffers under the tagged-format streams: a borrowed reader and an owned, growable
// writer. Both keep 32-bit lengths, which is plenty for one packet.
#include <cstdint>
#include <cstring>
#include <new>

#include "wire/KroException.h"

namespace nuv {

// Host order to big-endian (and back) on the little-endian targets we build for.
inline long long kro_htonll(long long v) {
    return static_cast<long long>(__builtin_bswap64(static_cast<unsigned long long>(v)));
}

class BufferReader {
  public:
    BufferReader() = default;
    BufferReader(const void* buf, unsigned len) { setBuffer(buf, len); }

    void setBuffer(const void* buf, unsigned len) {
        _buf = static_cast<const char*>(buf);
        _buf_len = len;
        _pos = _buf;
        _end = _buf ? _buf + len : _buf;
    }
    void reset() { _pos = _buf; }

    void peekBuf(void* dst, unsigned len, unsigned offset = 0) const {
        if (offset > remaining() || len > remaining() - offset) overflowPeek();
        std::memcpy(dst, _pos + offset, len);
    }
    void readBuf(void* dst, unsigned len) {
        checkSkip(len);
        std::memcpy(dst, _pos, len);
        _pos += len;
    }
    void skip(unsigned len) {
        checkSkip(len);
        _pos += len;
    }
    // Throws the skip overflow when fewer than len bytes remain; nothing moves.
    void checkSkip(unsigned len) const {
        if (len > remaining()) overflowSkip();
    }

    [[noreturn, gnu::cold, gnu::noinline]] void overflowSkip() const {
        throw KroDecodeException(kroFormat("buffer overflow when skip, over %u.", _buf_len));
    }
    [[noreturn, gnu::cold, gnu::noinline]] void overflowPeek() const {
        throw KroDecodeException(kroFormat("buffer overflow when peekBuf, over %u.", _buf_len));
    }

    const char* base() const { return _buf; }
    const char* current() const { return _pos; }
    unsigned getCur() const { return static_cast<unsigned>(_pos - _buf); }
    unsigned length() const { return _buf_len; }
    unsigned remaining() const { return static_cast<unsigned>(_end - _pos); }
    bool atEnd() const { return _pos >= _end; }

  protected:
    const char* _buf = nullptr;
    unsigned _buf_len = 0;
    // The cursor is kept as a pointer: stores into decoded int fields cannot alias it, so it
    // stays in a register across a record's reads.
    const char* _pos = nullptr;
    const char* _end = nullptr;
};

class BufferWriter {
  public:
    BufferWriter() = default;
    ~BufferWriter() { delete[] _buf; }
    BufferWriter(const BufferWriter&) = delete;
    BufferWriter& operator=(const BufferWriter&) = delete;
    BufferWriter(BufferWriter&& o) noexcept : _buf(o._buf), _len(o._len), _buf_len(o._buf_len) {
        o._buf = nullptr;
        o._len = o._buf_len = 0;
    }
    BufferWriter& operator=(BufferWriter&& o) noexcept {
        if (this != &o) {
            delete[] _buf;
            _buf = o._buf;
            _len = o._len;
            _buf_len = o._buf_len;
            o._buf = nullptr;
            o._len = o._buf_len = 0;
        }
        return *this;
    }

    void writeBuf(const void* src, unsigned len) {
        reserveFor(len);
        if (len) std::memcpy(_buf + _len, src, len);
        _len += len;
    }
    void writeByte(char c) {
        reserveFor(1);
        _buf[_len++] = c;
    }

    const char* getBuffer() const { return _buf; }
    unsigned getLength() const { return _len; }
    void reset() { _len = 0; }

    // Public like the stream's callers expect: they send _buf/_len and set _len to 0 to reuse.
    char* _buf = nullptr;
    unsigned _len = 0;
    unsigned _buf_len = 0;

  private:
    void reserveFor(unsigned n) {
        unsigned long long need = static_cast<unsigned long long>(_len) + n;
        if (need <= _buf_len) return;
        unsigned long long cap = 2 * need;
        if (cap < 128) cap = 128;
        if (cap > 0xFFFFFFFFull) cap = 0xFFFFFFFFull;
        if (need > cap) throw std::bad_alloc();
        char* p = new char[cap];
        if (_len) std::memcpy(p, _buf, _len);
        delete[] _buf;
        _buf = p;
        _buf_len = static_cast<unsigned>(cap);
    }
};

}  // namespace nuv
