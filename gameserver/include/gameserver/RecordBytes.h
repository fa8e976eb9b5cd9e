#pragma once
// Wire records to and from the server's byte buffers.
#include <cstdint>

#include "gameserver/Frame.h"
#include "wire/KroStream.h"

namespace gameserver {

inline Bytes ToBytes(const nuv::KroOutput& out) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(out.getBuffer());
    return Bytes(p, p + out.getLength());
}

template <typename T>
Bytes Encode(const T& rec) {
    nuv::KroOutput out;
    rec.writeTo(out);
    return ToBytes(out);
}

}  // namespace gameserver
