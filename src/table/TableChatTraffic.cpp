/*
 * Takes a chat message from its raw body to the screen. showChatMsg first splits off the reply to
 * my own line, then sorts table lines by sender: players get a bubble and perhaps a clip, lookers
 * go to showLookerLine. Looker lines share one place on the scene, so LINE_TAG marks it as taken
 * and further lines wait in m_queue. When a line has faded, showChatMsgFinished removes it and
 * starts the next. The queue owns one reference to each waiting node.
 */
#include "table/TableChatTraffic.h"

#include <android/log.h>

#include "engine/Action.h"
#include "engine/ui/LayoutReader.h"
#include "frame/BaseScene.h"
#include "frame/DialogNewScene.h"
#include "frame/Msg.h"
#include "table/ChatDisplay.h"
#include "table/ChatScene.h"
#include "util/ChatStringAnalyze.h"
#include "util/SoundManager.h"
#include "util/StringHelper.h"
#include "wire/KroException.h"
#include "wire/KroStream.h"
#include "wire/ZorOdariZoneProto.h"

namespace {

constexpr const char* kTag = "TableChat";
constexpr const char* kLineLayout = "chess_lookscene_new/chess_lookscene_lookers_talk.ExportJson";
constexpr const char* kBubbleLayout = "chess_chatscene_new/chatdisplayother.ExportJson";

// Decodes the body of a chat message; false (logged) when it is not one.
template <typename Record>
bool decodeBody(const Msg* msg, Record& record) {
    // An empty body is refused without a log entry; only a body that fails while being read is
    // logged.
    if (!msg->data || msg->len <= 0) return false;
    try {
        nuv::KroInput in(msg->data, static_cast<unsigned>(msg->len));
        record.readFrom(in);
        return true;
    } catch (const nuv::KroException& e) {
        __android_log_print(ANDROID_LOG_DEBUG, kTag, "chat body dropped: %s", e.what());
        return false;
    }
}

// A "/" at which an emoticon code begins.
bool holdsFace(const std::string& line) {
    // Each slash is tried in turn, since an ordinary one may come before a real code. In "a/b/c"
    // the search tests from index 1, then from index 3, and ends when no slash is left.
    for (size_t at = line.find('/'); at != std::string::npos; at = line.find('/', at + 1)) {
        if (ChatScene::getFaceID(std::string_view(line).substr(at)) >= 0) return true;
    }
    return false;
}
}  // namespace

bool tablechat::decode(const Msg* msg, ZorOdariZoneProto::TResponseTalkOnTable& out) {
    return decodeBody(msg, out);
}
bool tablechat::decode(const Msg* msg, ZorOdariZoneProto::TNotifyTalkOnTable& out) {
    return decodeBody(msg, out);
}

TableChatTraffic::~TableChatTraffic() {
    // Gives back the reference taken when each node was queued; these nodes have no parent to
    // release them.
    for (engine::Node* node : m_queue) node->release();
}

int TableChatTraffic::showOwnReply(const Msg* msg) {
    ZorOdariZoneProto::TResponseTalkOnTable reply;
    if (!tablechat::decode(msg, reply)) return 0;
    // A refused line is told to the player, but the message counts as taken either way.
    if (reply.iResult != 0) {
        if (DialogNewScene* notice = DialogNewScene::create(103, 200, 2, "消息发送失败!")) {
            notice->m_notifyTarget = m_host.chatScene();
            m_host.chatScene()->addChild(notice, 10, kDialogTag);
        }
    }
    return 1;
}

int TableChatTraffic::showChatMsg(Msg* msg) {
    if (!msg) return 0;
    if (msg->param != 0 && msg->param == m_host.chatMyUin()) return showOwnReply(msg);
    ZorOdariZoneProto::TNotifyTalkOnTable note;
    if (!tablechat::decode(msg, note)) return 0;
    const std::string& text = note.sChatText;
    // A name of one character or none counts as no voice.
    std::string voice = note.sVoiceFile.size() > 1 ? note.sVoiceFile : std::string();
    if (!voice.empty() && !ChatScene::isPhraseVoiceFile(voice)) {
        // Only the packaged phrase clips are ever played.
        __android_log_print(ANDROID_LOG_DEBUG, kTag, "voice name refused (%zu bytes)",
                            voice.size());
        // Only the clip is dropped; the text is still shown.
        voice.clear();
    }
    const long long sender = note.lSenderUin;
    const bool isMe = sender == static_cast<long long>(m_host.chatMyUin());
    // The opponent's number is 0 when the seat is empty, so without the zero test a sender of 0
    // would pass for the opponent.
    const bool isOpponent = !isMe && sender != 0 && sender == m_host.chatOpponentUin();
    // Muting applies to lookers alone; players' lines are shown regardless.
    if (!isMe && !isOpponent && m_host.chatLookerMuted(sender)) return 0;
    // A line without text is dropped even when it names a valid clip.
    if (text.empty()) return 0;
    if (isMe || isOpponent) {
        const int side = isMe ? 0 : 1;
        const engine::Vec2 head = m_host.chatHeadPosition(side);
        // The casts through int cut the head position to whole units, for example 123.7 to 123.
        ChatDisplay::showPanel(m_host.chatScene(), static_cast<float>(static_cast<int>(head.x)),
                               static_cast<float>(static_cast<int>(head.y)), side, text);
        if (!voice.empty()) SoundManager::getInstance()->playNormalText(voice.c_str());
        return 1;
    }
    // The voice is not passed on, so lookers' lines are silent.
    return showLookerLine(sender, text);
}

int TableChatTraffic::showLookerLine(long long uin, const std::string& text) {
    const std::string line =
        StringHelper::strWidthFix_UTF8(m_host.chatLookerName(uin), 120, "...", 24, "") + "：" +
        text;
    const std::vector<std::string> lines =
        ChatStringAnalyze::ChatStringAnalyzeMsg(line, 24, 600, false);
    // This widget is not used; the call only tests that the bubble layout loads, and without it no
    // looker line is shown.
    if (!engine::ui::LayoutReader::widgetFromJsonFile(kBubbleLayout)) return 0;
    BaseScene* scene = m_host.chatScene();
    for (const std::string& shown : lines) {
        // Stops at the first wrapped line with an emoticon code: that line and those after it are
        // left out, while earlier ones stay.
        if (holdsFace(shown)) break;
        engine::ui::Widget* node = engine::ui::LayoutReader::widgetFromJsonFile(kLineLayout);
        if (!node) break;
        node->setTag(LINE_TAG);
        if (auto* label = dynamic_cast<engine::ui::Text*>(node->getChildByName("label_talk"))) {
            label->setString(shown);
            label->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
            label->setTextVerticalAlignment(engine::TextVAlignment::TOP);
        }
        node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        node->setPosition(engine::Vec2(700, 770));
        // Outside zone 3, a three-line message on a free table shows its first line and queues the
        // other two, because the first now carries the tag.
        if (scene->getChildByTag(LINE_TAG) || m_host.chatZone() == 3) {
            // Without this reference the parentless node would be freed by the autorelease pool
            // before its turn.
            node->retain();
            m_queue.push_back(node);
            // The check follows the push, so a 33rd line drops the oldest and leaves 32.
            if (m_queue.size() > MAX_QUEUED) {
                m_queue.front()->release();
                m_queue.pop_front();
            }
        } else {
            scene->addChild(node, 10);
            runLine(node);
        }
    }
    return 1;
}

void TableChatTraffic::runLine(engine::Node* line) {
    // A line holds its place for 2 seconds, fades for 1, and then calls back to free it.
    line->runAction(engine::Sequence::create(
        engine::DelayTime::create(LINE_SECONDS), engine::FadeTo::create(FADE_SECONDS, 0),
        engine::CallFuncN::create([this](engine::Node* node) { showChatMsgFinished(node); })));
}

void TableChatTraffic::showChatMsgFinished(engine::Node* node) {
    if (node) {
        // The callback runs inside the node's own action, so the extra reference keeps the node
        // alive through its removal and autorelease puts off the final release.
        node->retain();
        node->removeFromParentAndCleanup(true);
        node->autorelease();
    }
    if (m_queue.empty()) return;
    engine::Node* next = m_queue.front();
    m_queue.pop_front();
    m_host.chatScene()->addChild(next, 10);
    // The scene holds its own reference after addChild, so the queue's can go. Releasing before
    // addChild could destroy the node.
    next->release();
    runLine(next);
}
