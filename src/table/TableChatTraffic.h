#pragma once
// The chat traffic of a table (message 1332): the reply to my own line, players' lines as
// bubbles beside their heads with their voice clips, lookers' lines as fading lines at the top
// of the table, one after another.
#include <deque>
#include <string>

#include "engine/Node.h"

class BaseScene;
class Msg;
namespace ZorOdariZoneProto {
struct TResponseTalkOnTable;
struct TNotifyTalkOnTable;
}  // namespace ZorOdariZoneProto

namespace tablechat {
// The body of a chat message (the reply to my own line, or a line of the table); false
// (logged) when it does not decode.
bool decode(const Msg* msg, ZorOdariZoneProto::TResponseTalkOnTable& out);
bool decode(const Msg* msg, ZorOdariZoneProto::TNotifyTalkOnTable& out);
}  // namespace tablechat

// What the traffic needs to know of its table.
class TableChatHost {
  public:
    // The scene the bubbles, lines and notices go on.
    virtual BaseScene* chatScene() = 0;
    virtual unsigned int chatMyUin() const = 0;
    // 0 when nobody sits opposite.
    virtual long long chatOpponentUin() const = 0;
    virtual bool chatLookerMuted(long long uin) const = 0;
    virtual std::string chatLookerName(long long uin) const = 0;
    // World position of "head_me" (side 0) or "head_other" (side 1).
    virtual engine::Vec2 chatHeadPosition(int side) const = 0;
    virtual int chatZone() const = 0;

  protected:
    ~TableChatHost() = default;
};

class TableChatTraffic {
  public:
    static constexpr int LINE_TAG = 9527;
    // Lookers' lines waiting for their turn; in zone 3 nothing shows them, so the oldest go.
    static constexpr size_t MAX_QUEUED = 32;
    static constexpr float LINE_SECONDS = 2;
    static constexpr float FADE_SECONDS = 1;

    explicit TableChatTraffic(TableChatHost& host) : m_host(host) {}
    ~TableChatTraffic();
    TableChatTraffic(const TableChatTraffic&) = delete;
    TableChatTraffic& operator=(const TableChatTraffic&) = delete;

    // Non-zero when the message was taken.
    int showChatMsg(Msg* msg);
    void showChatMsgFinished(engine::Node* node);

    size_t queued() const { return m_queue.size(); }

  private:
    int showOwnReply(const Msg* msg);
    int showLookerLine(long long uin, const std::string& text);
    void runLine(engine::Node* line);

    TableChatHost& m_host;
    std::deque<engine::Node*> m_queue;  // retained
};
