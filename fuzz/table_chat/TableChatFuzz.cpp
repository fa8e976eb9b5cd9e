// A chat message of the table as the session hands it over (its undecoded body) through the
// table's chat traffic: the first input byte chooses whether it is the reply to my own line
// or a notification from anybody; the body is copied to a buffer of exactly its size.
#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "frame/BaseScene.h"
#include "frame/ManageMsg.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "table/TableChatTraffic.h"

namespace {

class FuzzTable : public BaseScene, public TableChatHost {
  public:
    BaseScene* chatScene() override { return this; }
    unsigned int chatMyUin() const override { return 7; }
    long long chatOpponentUin() const override { return 8; }
    bool chatLookerMuted(long long uin) const override { return uin == 9; }
    std::string chatLookerName(long long uin) const override { return std::to_string(uin); }
    engine::Vec2 chatHeadPosition(int side) const override { return {100.f * side, 100}; }
    int chatZone() const override { return 3; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzTable* table = [] {
        auto* t = new FuzzTable();
        t->init(nullptr);
        return t;
    }();
    static TableChatTraffic traffic(*table);
    if (size < 1 || size > 4096) return 0;
    std::vector<unsigned char> body(data + 1, data + size);
    body.shrink_to_fit();
    Msg msg;
    msg.id = MSG_TABLE_CHAT;
    msg.len = static_cast<int>(body.size());
    msg.data = body.empty() ? nullptr : body.data();
    msg.param = (data[0] & 1) ? 7 : 0;
    traffic.showChatMsg(&msg);
    table->removeAllChildren();
    ManageMsg::Get()->removeMsgAll();
    engine::AutoreleasePool::getInstance()->clear();
    return 0;
}
