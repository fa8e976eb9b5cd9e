/*
 * Drives a player-information panel in three variants: a base scene, one for the user's own data
 * with a save button, and one for another player with relation buttons. The show functions store
 * the uin of the shown player, fill what the caller's data offers and send requests through
 * PlayerPanelRequests. Replies come back through execute, which compares a record's uin with the
 * stored one before it refills the labels. Touches and remote keys meet in one button handler, and
 * m_focus links the arrow keys to the highlight frames. The show functions refuse to work while
 * there is no root widget, so init has to come first.
 */
#include "table/PlayerInfoScene.h"

#include "board/RemoteKey.h"
#include "engine/Director.h"
#include "engine/ui/Widget.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "models/LoginModel.h"
#include "models/PlayerInfoModel.h"
#include "session/MsgSDK.h"
#include "util/NetDataLoader.h"
#include "util/StringHelper.h"
#include "util/Utils.h"
#include "wire/ZorOdariZoneProto.h"

using engine::ui::Widget;

namespace {
constexpr const char* kDefaultHead = "defaultHead.png";

// Shared by all requests below; while it is empty, requests are sent without being recorded.
std::function<void(const std::string&)> g_recorder;

// The test is needed because calling an empty std::function throws.
void tell(const std::string& what) {
    if (g_recorder) g_recorder(what);
}

// A dynamic_cast of null gives null, so a missing node and a node of another type are both
// skipped.
void setText(Widget* w, const std::string& s) {
    if (auto* t = dynamic_cast<engine::ui::Text*>(w)) t->setString(s);
}

// Visibility and touch are switched together, so a hidden button does not stay touchable.
void showButton(Widget* w, bool on) {
    if (!w) return;
    w->setVisible(on);
    w->setTouchEnabled(on);
}
}  // namespace

namespace PlayerPanelRequests {

// Replaces the earlier recorder; passing an empty function turns recording off.
void setRecorder(std::function<void(const std::string&)> recorder) {
    g_recorder = std::move(recorder);
}

void requestUserInfo(unsigned int uin, int platform, const std::string& openId) {
    tell("requestUserInfo(" + std::to_string(uin) + ")");
    MsgSDK::Get()->requestUserInfo(uin, platform, openId);
}

void requestGetRelation(unsigned int uin, int platform, const std::string& openId) {
    tell("requestGetRelation(" + std::to_string(uin) + ")");
    MsgSDK::Get()->requestGetRelation(uin, platform, openId);
}

// The kind selects the SDK call and also opens the recorded text: kind 85011 for uin 7, open id
// "ab", platform 1 and mobile platform 2 is recorded as "85011(7,ab,1,2)". An unknown kind is
// recorded, but nothing is sent.
void requestRelationChange(int kind, const ZorOdariCommProto::TUserID& who) {
    tell(std::to_string(kind) + "(" + std::to_string(who.uUin) + "," + who.sOpenID + "," +
         std::to_string(who.iOpenPlatType) + "," + std::to_string(who.iMobilePlatType) + ")");
    MsgSDK* sdk = MsgSDK::Get();
    switch (kind) {
        case 85011:
            sdk->requesetAddFollow(who.uUin, who.sOpenID, who.iOpenPlatType, who.iMobilePlatType);
            break;
        case 85012:
            sdk->requesetUnFollow(who.uUin, who.sOpenID, who.iOpenPlatType, who.iMobilePlatType);
            break;
        case 85014:
            sdk->requesetBlockFollow(who.uUin, who.sOpenID, who.iOpenPlatType, who.iMobilePlatType);
            break;
        case 85015:
            sdk->requesetUnBlockFollow(who.uUin, who.sOpenID, who.iOpenPlatType,
                                       who.iMobilePlatType);
            break;
        default:
            break;
    }
}

}  // namespace PlayerPanelRequests

// --- PlayerInfoScene

PlayerInfoScene* PlayerInfoScene::create() {
    return createScene<PlayerInfoScene>();
}

// Balances the retain in loadHead; m_loader stays null if no head picture was ever requested.
PlayerInfoScene::~PlayerInfoScene() {
    if (m_loader) m_loader->release();
}

const char* PlayerInfoScene::layoutPath() const {
    return "chess_selfInfoScene_new/selfInfo.ExportJson";
}

// Subclasses run this first and then look up their own nodes. A node may be missing from a layout,
// so the pointers kept here are tested before use.
bool PlayerInfoScene::init() {
    if (!BaseScene::init(layoutPath())) return false;
    m_background = getNodeByName("background");
    m_panel = getNodeByName("panel");
    m_close = getNodeByName("close");
    m_headImage = dynamic_cast<engine::ui::ImageView*>(getNodeByName("head_me"));
    if (m_close) {
        m_close->setBright(true);
        addBtnEventListener(m_close);
    }
    // The background must accept touches because a tap outside the panel's own buttons closes the
    // scene.
    if (m_background) {
        m_background->setTouchEnabled(true);
        addBtnEventListener(m_background);
    }
    // With the anchor in the middle, the position names the panel's centre. The origin is added
    // because the visible area need not start at zero: origin (0, 60) and size 1280 x 600 give
    // (640, 360).
    if (m_panel && !Utils::isiPadAdaptation()) {
        engine::Director* director = engine::Director::getInstance();
        engine::Size visible = director->getVisibleSize();
        engine::Vec2 origin = director->getVisibleOrigin();
        m_panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_panel->setPosition(
            engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
    }
    // Position 1 is the close button; m_focus and the visible frame have to change together.
    m_focus = 1;
    showFrame("CloseSelect", true);
    scaleToFitScene(true);
    return true;
}

// Stretches the background over the visible area and centres it there, so it has to run again
// whenever that area changes.
void PlayerInfoScene::relayoutControls() {
    if (!m_background) return;
    engine::Director* director = engine::Director::getInstance();
    engine::Size visible = director->getVisibleSize();
    engine::Vec2 origin = director->getVisibleOrigin();
    m_background->setContentSize(visible);
    m_background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_background->setPosition(
        engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
}

void PlayerInfoScene::showFrame(const char* name, bool on) {
    if (Widget* w = getNodeByName(name)) w->setVisible(on);
}

// Both checks come before any change, so a refused call leaves the panel as it was. The uin is
// stored before the request goes out because execute matches the reply against it.
bool PlayerInfoScene::showPlayerInfo(const ZorOdariCommProto::TPlayerInfo* record) {
    if (!record || !m_rootWidget) return false;
    m_uin = record->tUserID.uUin;
    fillFromRecord(*record);
    askAfterRecord(*record);
    return true;
}

// A friend entry supplies just the name and head here; the other labels keep their content until a
// matching full record arrives.
bool PlayerInfoScene::showPlayerInfoFriend(const ZorOdariZoneProto::TGameFriendInfo& entry) {
    if (!m_rootWidget) return false;
    m_uin = entry.uUin;
    fillNameAndHead(entry.sNick, entry.uUin, entry.sHeadUrl);
    askAfterEntry(entry.uUin, entry.iOpenPlatType, entry.sOpenID);
    return true;
}

// Works like the friend variant, but the id sits in tUserID and the name and head in stProfile.
bool PlayerInfoScene::showPlayerInfoRank(const ZorOdariZoneProto::TUserRankInfo& entry) {
    if (!m_rootWidget) return false;
    m_uin = entry.tUserID.uUin;
    fillNameAndHead(entry.stProfile.sNick, entry.tUserID.uUin, entry.stProfile.sHeadUrl);
    askAfterEntry(entry.tUserID.uUin, entry.tUserID.iOpenPlatType, entry.tUserID.sOpenID);
    return true;
}

// The passed record is already on display at this point; the reply to this request refreshes it.
void PlayerInfoScene::askAfterRecord(const ZorOdariCommProto::TPlayerInfo& record) {
    PlayerPanelRequests::requestUserInfo(record.tUserID.uUin, record.tUserID.iOpenPlatType,
                                         record.tUserID.sOpenID);
}

void PlayerInfoScene::askAfterEntry(unsigned int uin, int platform, const std::string& openId) {
    PlayerPanelRequests::requestUserInfo(uin, platform, openId);
}

// A player without a nick is shown by uin; other nicks are clipped with a limit of 5.
void PlayerInfoScene::fillNameAndHead(const std::string& nick, unsigned int uin,
                                      const std::string& headUrl) {
    auto* title = dynamic_cast<engine::ui::Text*>(getNodeByName("titlename"));
    if (title)
        title->setString(nick.empty() ? std::to_string(uin)
                                      : StringHelper::clipStringByHanziNumber(nick, title, 5));
    // The default goes in first, so the head of a previously shown player does not remain while
    // the new one loads or when there is no URL.
    setHead(kDefaultHead);
    if (!headUrl.empty()) loadHead(headUrl);
}

void PlayerInfoScene::fillFromRecord(const ZorOdariCommProto::TPlayerInfo& r) {
    fillNameAndHead(r.sName, r.tUserID.uUin, r.sHeadUrl);
    // Wins minus losses, so 12 wins and 5 losses show 7, and the number turns negative when losses
    // lead.
    setText(getNodeByName("qili_info"), "本级净胜" + std::to_string(r.iRankWin - r.iRankLose));
    std::string barrier;
    // The level is passed on one higher than stored: a current level of 0 asks for barrier 1.
    Utils::loadBarrier(r.stBarrierInfo.iCurrentLevel + 1, 0, barrier);
    setText(getNodeByName("jifen_info"), barrier);
    std::string level;
    Utils::loadLevel(static_cast<int>(r.lPoints), level);
    setText(getNodeByName("newjifen_info"), level + "(" + std::to_string(r.lPoints) + ")");
    const int pve = r.stPVEInfo.iCurrentPVELevel;
    // A level of 0 or below reads as not started, unless zeroLevelAsNumber() asks for the plain
    // number, which gives "第0关".
    setText(getNodeByName("chuangguan_info"), pve > 0 || zeroLevelAsNumber()
                                                  ? "第" + std::to_string(pve) + "关"
                                                  : std::string("暂未闯关"));
    // 64 bits: seven counters of a hostile record cannot overflow the sum.
    const long long games = static_cast<long long>(r.iWinCount) + r.iLoseCount + r.iEqualCount +
                            r.iTotalWin + r.iTotalLose + r.iTotalEqual + r.iEscCount;
    setText(getNodeByName("duiju_info"), std::to_string(games));
    // Draws and escapes count as games but not as wins, so they lower the rate. The division
    // truncates: 2 wins in 3 games give 200 / 3 = 66%. With no games the rate is set to 0 instead
    // of dividing by zero.
    const long long wins = static_cast<long long>(r.iWinCount) + r.iTotalWin;
    setText(getNodeByName("shenglv_info"), std::to_string(games ? wins * 100 / games : 0) + "%");
    std::string rank;
    Utils::getLvIndex(r.iRankPoint, rank);
    setText(getNodeByName("level_ds"), rank);
}

// The loader is created on the first URL and reused afterwards; the retain keeps it alive until
// the destructor releases it.
void PlayerInfoScene::loadHead(const std::string& url) {
    if (!m_loader) {
        m_loader = NetDataLoader::create();
        if (!m_loader) return;
        m_loader->retain();
    }
    // The uin passed here is that of the logged-in user, not of the player on display.
    m_loader->load(url, this, LoginModel::Get()->getUin());
}

void PlayerInfoScene::setHead(const char* picture) {
    if (m_headImage) m_headImage->loadTexture(picture);
}

// The order of the tests matters: null is ruled out before the path is dereferenced. A null, empty
// or nonexistent path falls back to the default head.
void PlayerInfoScene::onNetDataLoader(const char* path, unsigned int) {
    if (path && *path && Utils::isFileExist(path, true))
        setHead(path);
    else
        setHead(kDefaultHead);
}

// Returns 1 when the message is taken and 0 when it should go on to others.
int PlayerInfoScene::execute(Msg* msg) {
    if (!msg) return 0;
    if (msg->id == MSG_PLAYER_INFO) {
        // A failed reply is taken without touching the labels, so the data filled in earlier stays
        // visible.
        if (msg->param != 0) return 1;
        PlayerInfoModel* players = PlayerInfoModel::Get();
        // The model keeps the user's own record apart from the one of another player, so the
        // stored uin decides which to read.
        const ZorOdariCommProto::TPlayerInfo* record =
            m_uin == LoginModel::Get()->getUin() ? players->getMyInfo() : players->getOtherInfo();
        // A reply about somebody else (the lobby's energy question, say) goes on.
        if (!record || record->tUserID.uUin != m_uin) return 0;
        fillFromRecord(*record);
        return 1;
    }
    // A relation reply is applied but still reported as not taken.
    if (msg->id == MSG_RELATION_INFO && msg->param == 0) SetPlayerRelationInfo();
    return 0;
}

// The stored record is reset before the event goes out, so a receiver of the event finds it
// already cleared.
void PlayerInfoScene::closeAndForget() {
    PlayerInfoModel::Get()->resetOtherInfo();
    notifyEvent(this, closedEvent(), 0);
}

void PlayerInfoScene::onOwnButton(engine::Ref*) {
    closeAndForget();
}

// Acts on the end of a touch only, so one tap triggers one action. Dropping a null sender here
// also keeps it from matching a button pointer that is null.
void PlayerInfoScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || !sender) return;
    if (sender == m_background)
        closeAndForget();
    else if (isOwnButton(sender))
        onOwnButton(sender);
}

int PlayerInfoScene::onKeyBackReleased() {
    notifyEvent(this, closedEvent(), 0);
    return 1;
}

// Key presses are turned into a finished touch, so they pass the same checks and actions as a tap.
// A missing button is ignored.
void PlayerInfoScene::press(Widget* button) {
    if (button) onBtnEventCallBack(button, Widget::TouchEventType::ENDED);
}

void PlayerInfoScene::pressFocused() {
    if (m_focus == 1) press(m_close);
}

// Confirm and the arrows are handed to pressFocused and moveFocus, where each scene applies its
// own focus positions.
void PlayerInfoScene::receiveKeyCode(int key) {
    if (key == RemoteKey::Back) {
        onKeyBackReleased();
    } else if (RemoteKey::isConfirm(key)) {
        pressFocused();
    } else if (key == RemoteKey::Up || key == RemoteKey::Down || key == RemoteKey::Left ||
               key == RemoteKey::Right) {
        moveFocus(key);
    }
}

// --- mySelfInfoScene

mySelfInfoScene* mySelfInfoScene::create() {
    return createScene<mySelfInfoScene>();
}

const char* mySelfInfoScene::layoutPath() const {
    return "chess_selfInfoScene_new/mySelfInfo.ExportJson";
}

// The base init has already put the focus on close, so the save frame starts hidden.
bool mySelfInfoScene::init() {
    if (!PlayerInfoScene::init()) return false;
    m_save = getNodeByName("saveBtn");
    if (m_save) {
        m_save->setVisible(true);
        addBtnEventListener(m_save);
    }
    showFrame("SaveBtnSelect", false);
    return true;
}

bool mySelfInfoScene::isOwnButton(engine::Ref* sender) const {
    return sender == m_close || (m_save && sender == m_save);
}

// Saving only sends an event and does not close the panel from here; the other own button closes
// it.
void mySelfInfoScene::onOwnButton(engine::Ref* sender) {
    if (m_save && sender == m_save)
        notifyEvent(this, EVENT_SAVED_GAMES, 0);
    else
        closeAndForget();
}

// Position 1 is close and 2 is save. Both tests read m_focus, not next, so one key moves at most
// one step. A key that leads nowhere returns before any frame changes.
void mySelfInfoScene::moveFocus(int key) {
    int next = m_focus;
    if ((key == RemoteKey::Up || key == RemoteKey::Left) && m_focus == 2) next = 1;
    if ((key == RemoteKey::Down || key == RemoteKey::Right) && m_focus == 1) next = 2;
    if (next == m_focus) return;
    m_focus = next;
    showFrame("CloseSelect", m_focus == 1);
    showFrame("SaveBtnSelect", m_focus == 2);
}

void mySelfInfoScene::pressFocused() {
    press(m_focus == 2 ? m_save : m_close);
}

// --- otherPlayerInfoScene

namespace {
// Focus positions and their frames; 1 is the close button.
constexpr const char* kOtherFrames[5] = {"", "ColseSelect", "addFriendSelect", "addFriend2Select",
                                         "UnLikeSelect"};
}  // namespace

otherPlayerInfoScene* otherPlayerInfoScene::create() {
    return createScene<otherPlayerInfoScene>();
}

const char* otherPlayerInfoScene::layoutPath() const {
    return "chess_otherInfoScene_new/otherInfo.ExportJson";
}

bool otherPlayerInfoScene::init() {
    if (!PlayerInfoScene::init()) return false;
    m_like = getNodeByName("likeButton");
    m_likeMid = getNodeByName("likeMidButton");
    m_nolike = getNodeByName("nolike");
    m_block = getNodeByName("blockButton");
    m_noblock = getNodeByName("noblock");
    m_nolikeText = getNodeByName("nolike_text");
    // The relation is not known yet, so all five stay hidden until SetPlayerRelationInfo picks
    // which to show.
    for (Widget* b : {m_like, m_likeMid, m_nolike, m_block, m_noblock}) {
        if (!b) continue;
        b->setVisible(false);
        addBtnEventListener(b);
    }
    if (m_nolikeText) m_nolikeText->setVisible(false);
    // The array index equals the focus position, and positions start at 1, so entry 0 is skipped.
    for (int f = 1; f <= 4; ++f) showFrame(kOtherFrames[f], f == 1);
    return true;
}

// Keeps the whole user id because later relation changes also need the mobile platform type. Only
// the relation is requested, since the record itself has just filled the panel.
void otherPlayerInfoScene::askAfterRecord(const ZorOdariCommProto::TPlayerInfo& record) {
    m_user = record.tUserID;
    PlayerPanelRequests::requestGetRelation(record.tUserID.uUin, record.tUserID.iOpenPlatType,
                                            record.tUserID.sOpenID);
}

// An entry carries neither statistics nor relation, so both are requested. The mobile platform
// type is not among the arguments; execute takes it over with the full user id.
void otherPlayerInfoScene::askAfterEntry(unsigned int uin, int platform,
                                         const std::string& openId) {
    // What the entry knows of the user id until the full record arrives.
    m_user.uUin = uin;
    m_user.sOpenID = openId;
    m_user.iOpenPlatType = platform;
    PlayerPanelRequests::requestUserInfo(uin, platform, openId);
    PlayerPanelRequests::requestGetRelation(uin, platform, openId);
}

int otherPlayerInfoScene::execute(Msg* msg) {
    if (!msg) return 0;
    switch (msg->id) {
        case MSG_PLAYER_INFO: {
            // The base also returns 1 for a failed reply, which is why param is tested again
            // before the user id is replaced.
            int taken = PlayerInfoScene::execute(msg);
            const ZorOdariCommProto::TPlayerInfo* other = PlayerInfoModel::Get()->getOtherInfo();
            if (taken && msg->param == 0 && other->tUserID.uUin == m_uin) m_user = other->tUserID;
            return taken;
        }
        // A successful change does not flip the buttons directly. It asks for the relation again,
        // and that reply redraws them; after a failure they stay as they are.
        case MSG_ADD_FOLLOW_RESULT:
        case MSG_UNFOLLOW_RESULT:
        case MSG_BLOCK_FOLLOW_RESULT:
        case MSG_UNBLOCK_FOLLOW_RESULT:
            if (msg->param == 0)
                PlayerPanelRequests::requestGetRelation(m_user.uUin, m_user.iOpenPlatType,
                                                        m_user.sOpenID);
            return 0;
        default:
            return PlayerInfoScene::execute(msg);
    }
}

bool otherPlayerInfoScene::shown(Widget* w) const {
    return w && w->isVisible();
}

// Hides everything first, then lets exactly one branch decide, in the order blocked, following,
// bTag2, none of these. A relation with both bBlocked and bFollowing set therefore shows only
// m_noblock.
void otherPlayerInfoScene::SetPlayerRelationInfo() {
    const ZorOdariCommProto::UserRelationInfo& r =
        PlayerInfoModel::Get()->getUserRelationInfo()->stRelation;
    for (Widget* b : {m_like, m_likeMid, m_nolike, m_block, m_noblock}) showButton(b, false);
    // The label belongs to one relation only: a changed relation takes it away again.
    if (m_nolikeText) m_nolikeText->setVisible(false);
    if (r.bBlocked) {
        showButton(m_noblock, true);
    } else if (r.bFollowing) {
        // With bTag4 set, a followed player gets the text label in place of the button that ends
        // following.
        if (r.bTag4) {
            if (m_nolikeText) m_nolikeText->setVisible(true);
        } else {
            showButton(m_nolike, true);
        }
    } else if (r.bTag2) {
        // This is the only branch that shows two buttons; they take focus positions 3 and 4, while
        // a single button takes position 2.
        showButton(m_like, true);
        showButton(m_block, true);
    } else {
        showButton(m_likeMid, true);
    }
    // When the pair replaces a single button, position 2 has nothing left to press, so the focus
    // moves on to 3.
    const bool pair = shown(m_like) && shown(m_block);
    if (m_focus == 2 && pair)
        setFocusTo(3);
    else if (m_focus == 3 || m_focus == 4)
        setFocusTo(2);
}

// The range check protects the index into kOtherFrames. The old frame must be hidden before
// m_focus changes, because m_focus is what names it.
void otherPlayerInfoScene::setFocusTo(int focus) {
    if (focus < 1 || focus > 4) return;
    showFrame(kOtherFrames[m_focus], false);
    m_focus = focus;
    showFrame(kOtherFrames[m_focus], true);
}

// Close lies on top, with either one button (2) or the pair (3 left, 4 right) below it. Down from
// 1 thus leads to 3 when both m_like and m_block are visible and to 2 otherwise; Up returns to 1
// from each of them.
void otherPlayerInfoScene::moveFocus(int key) {
    switch (key) {
        case RemoteKey::Up:
            if (m_focus >= 2) setFocusTo(1);
            break;
        case RemoteKey::Down:
            if (m_focus == 1) setFocusTo(shown(m_like) && shown(m_block) ? 3 : 2);
            break;
        case RemoteKey::Left:
            if (m_focus == 4) setFocusTo(3);
            break;
        case RemoteKey::Right:
            if (m_focus == 3) setFocusTo(4);
            break;
        default:
            break;
    }
}

void otherPlayerInfoScene::pressFocused() {
    switch (m_focus) {
        case 1:
            press(m_close);
            break;
        case 2:
            // Three buttons share position 2, and the relation shows at most one of them, so the
            // first visible one is pressed. If only the text label is shown, nothing happens.
            for (Widget* b : {m_likeMid, m_nolike, m_noblock})
                if (shown(b)) {
                    press(b);
                    break;
                }
            break;
        case 3:
            press(m_like);
            break;
        case 4:
            press(m_block);
            break;
        default:
            break;
    }
}

bool otherPlayerInfoScene::isOwnButton(engine::Ref* sender) const {
    for (const Widget* b : {m_close, m_like, m_likeMid, m_nolike, m_block, m_noblock})
        if (b && sender == b) return true;
    return false;
}

// Translates the button into the kind that requestRelationChange expects; both like buttons send
// 85011. The target is m_user, so it must hold the shown player's id before a button is pressed. A
// kind of 0 means no match, and nothing is sent.
void otherPlayerInfoScene::onOwnButton(engine::Ref* sender) {
    if (sender == m_close) return closeAndForget();
    int kind = 0;
    if (sender == m_like || sender == m_likeMid)
        kind = 85011;
    else if (sender == m_nolike)
        kind = 85012;
    else if (sender == m_block)
        kind = 85014;
    else if (sender == m_noblock)
        kind = 85015;
    if (kind) PlayerPanelRequests::requestRelationChange(kind, m_user);
}
