// One in-game server record through the codec: the first two input bytes choose the length
// the message claims (never more than the bytes there are), the rest is the record, copied to
// a buffer of exactly its size so that any read past it is caught.
#include <cstdint>
#include <cstring>
#include <vector>

#include "frame/ManageMsg.h"
#include "session/GameMsg.h"

namespace {

// Every game event is taken and dropped.
class NullScene : public GameMsgScene {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static NullScene scene;
    static GameMsg* codec = new GameMsg(&scene);
    if (size < 2 || size > 32768) return 0;
    const size_t bytes = size - 2;
    size_t claimed = (static_cast<size_t>(data[0]) << 8 | data[1]);
    if (claimed > bytes) claimed = bytes;
    std::vector<unsigned char> record(data + 2, data + size);
    record.shrink_to_fit();
    codec->executeGameMsg(0, static_cast<int>(claimed), record.empty() ? nullptr : record.data());
    ManageMsg::Get()->removeMsgAll();
    return 0;
}
