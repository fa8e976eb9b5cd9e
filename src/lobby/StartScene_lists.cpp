// The lobby's three lists: my friends with what each is doing (join, watch, energy gifts), my
// friends' campaign ranking and their chess ranking of the week, each in pages of 20 with
// head pictures, a loading overlay while a request runs and a failure text when an answer
// left the list empty. Engine thread only.
#include <android/log.h>

#include <algorithm>

#include "engine/Action.h"
#include "engine/Sprite.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextAtlas.h"
#include "env/ServerEnv.h"
#include "frame/DialogNewScene.h"
#include "frame/Loading.h"
#include "lobby/LobbyRequests.h"
#include "lobby/StartScene.h"
#include "models/FriendsInfoModel.h"
#include "models/LoginModel.h"
#include "models/PVEInfoModel.h"
#include "models/PlayerInfoModel.h"
#include "models/RankInfoModel.h"
#include "models/RankRangeModel.h"
#include "sdkbridge/ManageTovik.h"
#include "table/PlayerInfoScene.h"
#include "util/DownloadManger.h"
#include "util/MD5Run.h"
#include "util/StringHelper.h"
#include "util/Utils.h"

using engine::ui::ListView;
using engine::ui::Widget;

namespace {
constexpr const char* kFreeRow = "chess_selectscene_new/panel_tab1_free.ExportJson";
constexpr const char* kJoinRow = "chess_selectscene_new/panel_tab1_join.ExportJson";
constexpr const char* kLookRow = "chess_selectscene_new/panel_tab1_look.ExportJson";
constexpr const char* kPveRow = "chess_selectscene_new/panel_tab2_item.ExportJson";
constexpr const char* kChessRow = "chess_selectscene_new/panel_tab3_item.ExportJson";
constexpr const char* kPreRow = "chess_selectscene_new/panel_tab_pre.ExportJson";
constexpr const char* kNextRow = "chess_selectscene_new/panel_tab_next.ExportJson";
constexpr const char* kRowHead = "game_Default_qie_head.png";
// Marks the default head added by setTabHead, so that delayUpdateTabHead and onDownloadFinish can
// find it in the row and take it out when the real picture goes on.
constexpr int kRowHeadTag = 100;
// Indexed by tab number, 1 to 3. startEmptyCheck schedules under the tab's key and the other
// functions unschedule by it, so the three tabs' checks run independently of each other.
constexpr const char* kCheckKeys[4] = {"", "StartScene::CheckFriendRankListIsEmpty",
                                       "StartScene::CheckPVERankListIsEmpty",
                                       "StartScene::CheckChessRankListIsEmpty"};
// Head positions inside a row. A ranking row has its rank mark at x 40, so its head sits further
// right than a friend row's.
const engine::Vec2 kFriendHead(54, 64);
const engine::Vec2 kRankHead(112, 64);
const engine::Vec2 kLoadingPoint(253, 287);

// A null or non-widget parent gives null here, as a name that is not found is expected to, so
// lookups can be passed straight to show and setText, which both ignore null.
Widget* child(engine::Node* parent, const char* name) {
    auto* w = dynamic_cast<Widget*>(parent);
    return w ? engine::ui::seekWidgetByName(w, name) : nullptr;
}

void show(Widget* w, bool on) {
    if (w) w->setVisible(on);
}

void setText(Widget* w, const std::string& s) {
    if (auto* t = dynamic_cast<engine::ui::Text*>(w)) t->setString(s);
}

// A player without a nick is shown by number, so uin 12345 reads "12345". Any other nick is cut by
// the clip helper with a limit of 5, measured against the label it will stand in.
std::string nameOf(const std::string& nick, unsigned int uin, Widget* label) {
    if (nick.empty()) return std::to_string(uin);
    return StringHelper::clipStringByHanziNumber(nick, dynamic_cast<engine::ui::Text*>(label), 5);
}

// A row template with its two focus frames hidden, or null.
Widget* loadTemplate(const char* path, const char* frameA, const char* frameB) {
    // The result is a pattern: the fill functions clone it for each row. The focus frames are
    // hidden here once, so that the clones start without focus.
    Widget* t = engine::ui::LayoutReader::widgetFromJsonFile(path);
    if (!t) return nullptr;
    show(child(t, frameA), false);
    if (frameB) show(child(t, frameB), false);
    return t;
}

// Any tab but 2 reads as the chess ranking, so callers must sort out tab 1 first, as listEmpty and
// openProfileOf do. The pointer leads into the model's own data, which is why updateRankList
// copies it before building rows.
const ZorOdariZoneProto::TResponseFriendsRank* rankOf(int tab) {
    RankInfoModel* ranks = RankInfoModel::Get();
    return tab == 2 ? ranks->getFriPVERankData() : ranks->getFriChessRankData();
}

bool rankEmpty(int tab) {
    return rankOf(tab)->vecRankInfo.empty();
}

bool listEmpty(int tab) {
    return tab == 1 ? FriendsInfoModel::Get()->getFriendsInfo()->vecFriends.empty()
                    : rankEmpty(tab);
}

// The reverse of the mapping in clearHeadRequestForStyle; the two must stay in step, or a refill
// would release another tab's head book.
int styleOf(int tab) {
    return tab == 1   ? StartScene::TAB_FRIENDS
           : tab == 2 ? StartScene::TAB_PVE_RANK
                      : StartScene::TAB_CHESS_RANK;
}

const char* zoneName(int zone) {
    switch (zone) {
        case 1:
            return "10分钟场";
        case 2:
            return "20分钟场";
        case 4:
            return "好友对战10分钟场";
        case 5:
            return "好友对战20分钟场";
        case 6:
            return "快棋场";
        default:
            return "";
    }
}

// The text for an online friend who gets neither a join nor a watch button. Zones 3 and 7 have
// texts of their own here and none in zoneName; an unlisted zone falls to the campaign text.
std::string idleZoneText(int zone) {
    switch (zone) {
        case 3:
            return "棋力评测中...";
        case 7:
            return "华山论剑中...";
        case 1:
        case 2:
        case 4:
        case 5:
        case 6:
            return zoneName(zone);
        default:
            return "闯关中...";
    }
}

// The zones in which a friend's table can be joined or watched. They are the same five that
// zoneName has a text for, so a watch row never shows an empty zone; a zone added here needs its
// name there too.
bool tableZone(int zone) {
    return zone == 1 || zone == 2 || zone == 4 || zone == 5 || zone == 6;
}
}  // namespace

// --- set-up

void StartScene::prepareLists() {
    // Tabs count from 1 throughout, and the arrays indexed by tab have four slots for that reason.
    for (int t = 1; t <= 3; ++t) {
        if (ListView* list = listOf(t)) {
            list->setTouchEnabled(true);
            list->setGravity(ListView::Gravity::CENTER_VERTICAL);
            list->addEventListener([this](engine::Ref* sender, ListView::EventType type) {
                // The start of a selection is passed on as 0 and any other list event as 1, so a
                // row opens when the selection ends and not when it is first pressed.
                onListViewItemEvent(sender,
                                    type == ListView::EventType::ON_SELECTED_ITEM_START ? 0 : 1);
            });
        }
        for (const char* prefix : {"empty_tab", "fail_tab", "loading_tab"}) {
            std::string name = prefix + std::to_string(t);
            Widget* text = getNodeByName(name.c_str());
            setStartSceneTabText(text);
            // The empty and failure texts start hidden and are brought up by updateRankList and
            // emptyCheckDue. The loading text keeps the visibility its layout gives it.
            if (std::string(prefix) != "loading_tab") show(text, false);
            if (std::string(prefix) == "fail_tab") addLoadingFailTextClickListener(text);
        }
    }
    m_chessRelocate = true;
}

void StartScene::setStartSceneTabText(Widget* text) {
    auto* t = dynamic_cast<engine::ui::Text*>(text);
    if (!t) return;
    // 28 on the screen, whatever the tab area's scale; the colour stays the layout's, which
    // reads on the tab area's light ground (a light text would vanish there).
    float scale = 1;
    // Multiplies the vertical scales of the ancestors below the scene and divides them out of the
    // font size. With parents scaled 0.5 and 0.8 the product is 0.4 and the font is set to 70,
    // which shows as 28. A product of zero or less falls back to plain 28, which also avoids a
    // division by zero.
    for (engine::Node* n = t->getParent(); n && n != this; n = n->getParent())
        scale *= n->getScaleY();
    t->setFontSize(scale > 0 ? 28.0f / scale : 28.0f);
}

void StartScene::addListViewBtnEventListener(Widget* button) {
    if (!button) return;
    button->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
        onListViewBtnEventCallBack(sender, type);
    });
}

void StartScene::addLoadingFailTextClickListener(Widget* text) {
    if (!text) return;
    // The text takes no touches until emptyCheckDue shows it and turns them on; a tap turns them
    // off again in onLoadingFailTextClickCallBack.
    text->setTouchEnabled(false);
    text->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
        onLoadingFailTextClickCallBack(sender, type);
    });
}

// --- requests and the 10 s checks

void StartScene::requestFriendRankInfo() {
    // Rows are cleared early only when the model has no friends. Otherwise the old rows stay on
    // the screen until the answer refills the list.
    if (FriendsInfoModel::Get()->getFriendsInfo()->vecFriends.empty()) {
        show(getNodeByName("empty_tab1"), false);
        if (ListView* list = listOf(1)) list->removeAllItems();
    }
    clearHeadRequestForStyle(TAB_FRIENDS);
    startEmptyCheck(1);
    LobbyRequests::requestGetFriends(kPageSize, 0);
}

void StartScene::requestFriendPveRankInfo() {
    requestRankList(2);
}

void StartScene::requestFriendChessRankInfo() {
    requestRankList(3);
}

void StartScene::requestRankList(int tab) {
    // As with the friends, a ranking that already has data keeps its rows while the new request
    // runs; only an empty one is wiped, together with its empty text.
    if (rankEmpty(tab)) {
        std::string empty = "empty_tab" + std::to_string(tab);
        show(getNodeByName(empty.c_str()), false);
        if (ListView* list = listOf(tab)) list->removeAllItems();
    }
    // The old overlay goes before a new one is stored in the slot, because m_loading holds one
    // overlay per tab and the earlier pointer would be lost.
    Loading::delLoading(m_loading[tab]);
    if (m_tabPanels[tab]) m_loading[tab] = Loading::showLoading(m_tabPanels[tab], kLoadingPoint);
    clearHeadRequestForStyle(styleOf(tab));
    startEmptyCheck(tab);
    // The first load passes -1 where requestRankPage passes a position. The page that comes back
    // then sets m_rankPos from its first rank, so later paging starts from what was really
    // delivered.
    if (tab == 2)
        LobbyRequests::requestGetFriendsPVERank(kPageSize, -1);
    else
        LobbyRequests::requestGetFriendsChessRank(kPageSize, -1);
}

void StartScene::startEmptyCheck(int tab) {
    // Dropping a check that is still waiting restarts the 10 seconds, so a repeated request is
    // measured from its own start and not from the previous one's.
    unschedule(kCheckKeys[tab]);
    schedule([this, tab](float) { emptyCheckDue(tab); }, kEmptyCheckSeconds, kCheckKeys[tab]);
}

void StartScene::cancelEmptyCheck(int tab) {
    unschedule(kCheckKeys[tab]);
}

void StartScene::CheckFriendRankListIsEmpty(float) {
    emptyCheckDue(1);
}

void StartScene::CheckPVERankListIsEmpty(float) {
    emptyCheckDue(2);
}

void StartScene::CheckChessRankListIsEmpty(float) {
    emptyCheckDue(3);
}

// Ends the wait for a request. Emptiness is judged by the model and not by the rows on the screen:
// with no entries the failure text appears and becomes tappable. The loading overlay goes in
// either case, so it cannot stay up after a request that got no answer.
void StartScene::emptyCheckDue(int tab) {
    // Taken off the scheduler first, so the check runs at most once for each startEmptyCheck.
    unschedule(kCheckKeys[tab]);
    if (listEmpty(tab)) {
        std::string fail = "fail_tab" + std::to_string(tab);
        std::string empty = "empty_tab" + std::to_string(tab);
        if (Widget* w = getNodeByName(fail.c_str())) {
            w->setVisible(true);
            w->setTouchEnabled(true);
        }
        show(getNodeByName(empty.c_str()), false);
    }
    Loading::delLoading(m_loading[tab]);
}

// The sender decides which tab is asked again; the touch type is not looked at. The text is hidden
// and disabled before the request goes out, and comes back through emptyCheckDue if the tab is
// still empty 10 seconds later.
void StartScene::onLoadingFailTextClickCallBack(engine::Ref* sender, Widget::TouchEventType) {
    for (int t = 1; t <= 3; ++t) {
        std::string fail = "fail_tab" + std::to_string(t);
        Widget* w = getNodeByName(fail.c_str());
        if (!w || sender != w) continue;
        w->setVisible(false);
        w->setTouchEnabled(false);
        if (t == 1)
            requestFriendRankInfo();
        else
            requestRankList(t);
        return;
    }
}

// Wipes the page and covers the panel while another page is fetched. The paging code clears the
// tab's head book before calling this, so the book keeps no pointers to the rows removed here.
void StartScene::showTabLoading(ListView* list, int slot, Widget* panel,
                                const engine::Vec2& point) {
    if (list) list->removeAllItems();
    Loading::delLoading(m_loading[slot]);
    if (panel) m_loading[slot] = Loading::showLoading(panel, point);
}

// --- the friends list

void StartScene::updateFriendsListInfo(bool deferHeads) {
    ListView* list = listOf(1);
    if (!list) return;
    Widget* idle = loadTemplate(kFreeRow, "tab1_headselect", "tab1_btnselect");
    // The old rows, head bookkeeping and overlay are removed before the early return below, so an
    // answer without friends still leaves a clean, empty list and no running overlay.
    list->removeAllItems();
    clearHeadRequestForStyle(TAB_FRIENDS);
    Loading::delLoading(m_loading[1]);
    // A copy, so all rows of this fill come from one snapshot of the model.
    const ZorOdariZoneProto::TResponseFriends friends = *FriendsInfoModel::Get()->getFriendsInfo();
    const int count = static_cast<int>(friends.vecFriends.size());
    if (count == 0 || !idle) return;
    for (const char* name :
         {"empty_tab1", "empty_Image1", "fail_tab1", "changeLabel", "getMore", "getMoreBtn"}) {
        if (Widget* w = getNodeByName(name)) {
            w->setVisible(false);
            w->setTouchEnabled(false);
        }
    }
    // The friend count may have shrunk since the page was chosen. With 30 friends a start of 40
    // becomes 29, so at least one row is left to show; count is at least 1 here.
    m_friendStart = std::clamp(m_friendStart, 0, std::max(0, count - 1));
    // Builds a previous or next row. The tag on its button is what onListViewBtnEventCallBack
    // switches on, 0 and 1 for this tab. A missing layout gives null and the list is filled
    // without that row.
    auto pageRow = [this](const char* path, int tag) -> Widget* {
        Widget* t = loadTemplate(path, "Btn_select", nullptr);
        if (!t) return nullptr;
        Widget* row = t->clone();
        if (Widget* b = child(row, "tab_btn")) {
            b->setTag(tag);
            addListViewBtnEventListener(b);
        }
        return row;
    };
    if (m_friendStart != 0)
        if (Widget* row = pageRow(kPreRow, 0)) list->pushBackCustomItem(row);
    // The join and watch layouts are loaded when the first friend needs them and then reused for
    // the rest of the page.
    Widget* join = nullptr;
    Widget* look = nullptr;
    // Stops at the end of the page or of the data, whichever is first: start 40 with 47 friends
    // gives the seven rows 40 to 46.
    for (int i = m_friendStart; i < m_friendStart + kPageSize && i < count; ++i) {
        const ZorOdariZoneProto::TGameFriendInfo& f = friends.vecFriends[static_cast<size_t>(i)];
        const auto& player = f.stState.stPlayerState;
        const auto& game = f.stState.stUserGameState;
        const bool online = player.iTag0 == 1;
        const int activity = game.iGameState;
        Widget* tmpl = idle;
        int button = 0;
        std::string content;
        // An online friend in state 1 or 4 can be joined and one in state 2 or 3 can be watched,
        // but only in a table zone. State 1 in zone 3, for example, fails both tests and falls
        // through to the idle row with that zone's text.
        if (online && (activity == 1 || activity == 4) && tableZone(game.iZoneID)) {
            if (!join) join = loadTemplate(kJoinRow, "tab1_headselect", "tab1_btnselect");
            tmpl = join;
            // i counts from the start of the whole friends vector, not of the page. The first row
            // of the second page carries index 20, so the handlers can look up the model directly
            // without knowing m_friendStart.
            button = kJoinBtnTag + i;
            content = "等待开局...";
        } else if (online && (activity == 2 || activity == 3) && tableZone(game.iZoneID)) {
            if (!look) look = loadTemplate(kLookRow, "tab1_headselect", "tab1_btnselect");
            tmpl = look;
            button = kWatchBtnTag + i;
            content = zoneName(game.iZoneID);
            if (activity == 3) content += "正在旁观...";
        } else if (online) {
            if (activity >= 1 && activity <= 5) {
                content = idleZoneText(game.iZoneID);
                if (activity == 3) content += "正在旁观...";
            } else {
                content = "闲逛中...";
            }
        }
        // A friend whose layout failed to load is left out and the others go on. The later rows
        // still point at the right friends, because their index is in the tag and not taken from
        // the position in the list.
        if (!tmpl) continue;
        Widget* row = tmpl->clone();
        row->setTag(kFriendRowTag + i);
        setText(child(row, "tab1_name"), nameOf(f.sNick, f.uUin, child(row, "tab1_name")));
        // Zero stands for no table button, which is unambiguous because the join and watch tags
        // start far above it.
        if (button) {
            setText(child(row, "tab1_content"), content);
            if (Widget* b = child(row, "tab1_btn")) {
                b->setTag(button);
                addListViewBtnEventListener(b);
            }
        } else {
            setText(child(row, "tab1_win_num"), std::to_string(game.iWinNum));
            // In the idle layout the activity text takes the place of the win count; an offline
            // friend keeps the win count.
            if (online) {
                setText(child(row, "tab1_content"), content);
                show(child(row, "tab1_content"), true);
                show(child(row, "tab1_win_num"), false);
                show(child(row, "tab1_win"), false);
            }
            if (Widget* gift = child(row, "tab_btn")) {
                gift->setTag(kGiftBtnTag + i);
                gift->setVisible(true);
                // A friend who cannot be given energy now keeps a dimmed button without a
                // listener. confirmListRow reads the same brightness, so the remote passes over it
                // as well.
                gift->setBright(f.bCanGive);
                gift->setTouchEnabled(f.bCanGive);
                if (f.bCanGive) addListViewBtnEventListener(gift);
            }
        }
        list->pushBackCustomItem(row);
        setTabHead(f.uUin, f.sHeadUrl, deferHeads, row, kFriendHead, m_heads[1]);
    }
    // Compared with iTag4 and not with the number loaded, since the next page may not have been
    // fetched yet. With 20 friends loaded and iTag4 at 35 the row appears, and pressing it
    // requests from 20 on.
    if (m_friendStart + kPageSize < friends.iTag4)
        if (Widget* row = pageRow(kNextRow, 1)) list->pushBackCustomItem(row);
    list->scrollToTop(1.0f, true);
    // The fill destroyed the row that had the focus frame, so the focus has to be put on again
    // after the new rows are in.
    refocusList(1);
    __android_log_print(ANDROID_LOG_INFO, "StartScene", "friends list filled: %d rows",
                        listItemCount(1));
}

void StartScene::refocusList(int tab) {
    if (m_area != AREA_LIST || m_tab != tab) return;
    int items = listItemCount(tab);
    if (items == 0) return;
    // The new page can be shorter than the old one: row 22 becomes row 8 when only 8 items remain.
    // Rows are 1-based here.
    m_listRow[tab] = std::clamp(m_listRow[tab], 1, items);
    ListViewSetFocus(m_listRow[tab], m_listColumn);
    // For the first five rows the list is sent back to its top after the focus is set, which keeps
    // a previous row in view; further down the scroll is left as ListViewSetFocus leaves it.
    if (m_listRow[tab] <= 5)
        if (ListView* list = listOf(tab)) list->scrollToTop(1.0f, true);
}

// --- the two rankings

void StartScene::updateFriendsListPveRank(bool deferHeads, bool) {
    updateRankList(2, deferHeads, false);
}

void StartScene::updateFriendsListChessRank(bool deferHeads, bool relocate) {
    updateRankList(3, deferHeads, relocate);
}

// Fills tab 2 or 3 from its ranking model. The two layouts follow the same naming scheme, so the
// widget names are put together from the tab number; what differs is the row text, the page tags
// and the relocation, which is for chess alone.
void StartScene::updateRankList(int tab, bool deferHeads, bool relocate) {
    ListView* list = listOf(tab);
    if (!list) return;
    const bool pve = tab == 2;
    const std::string n = std::to_string(tab);
    const std::string nameLabel = "tab" + n + "_name";
    const std::string contentLabel = "tab" + n + "_content";
    const std::string frame = "tab" + n + "_headselect";
    Widget* tmpl = loadTemplate(pve ? kPveRow : kChessRow, frame.c_str(), nullptr);
    list->removeAllItems();
    clearHeadRequestForStyle(styleOf(tab));
    Loading::delLoading(m_loading[tab]);
    const ZorOdariZoneProto::TResponseFriendsRank rank = *rankOf(tab);
    const std::string empty = "empty_tab" + n;
    const std::string fail = "fail_tab" + n;
    // Unlike the friends fill, an empty answer shows the empty text at once instead of waiting for
    // the 10 second check.
    if (rank.vecRankInfo.empty()) {
        show(getNodeByName(empty.c_str()), true);
        return;
    }
    show(getNodeByName(empty.c_str()), false);
    show(getNodeByName(fail.c_str()), false);
    if (!tmpl) return;
    const int firstRank = rank.vecRankInfo.front().iRankNo;
    // Ranks count from 1 and positions from 0: a page that begins at rank 21 gives position 20,
    // and the next button then asks from 40, which is rank 41. Taking it from the answer also
    // corrects whatever the page buttons had worked out.
    m_rankPos[tab] = std::max(0, firstRank - 1);
    auto pageRow = [this](const char* path, int tag) -> Widget* {
        Widget* t = loadTemplate(path, "Btn_select", nullptr);
        if (!t) return nullptr;
        Widget* row = t->clone();
        if (Widget* b = child(row, "tab_btn")) {
            b->setTag(tag);
            addListViewBtnEventListener(b);
        }
        return row;
    };
    // Index of the first ranking entry in the list: 1 when a previous row stands above it.
    // relocateRankListview needs it to turn an entry number into an item number.
    int firstRow = 0;
    if (firstRank != 1)
        if (Widget* row = pageRow(kPreRow, pve ? 2 : 4)) {
            list->pushBackCustomItem(row);
            firstRow = 1;
        }
    PVEInfoModel* pveModel = PVEInfoModel::Get();
    for (size_t k = 0; k < rank.vecRankInfo.size(); ++k) {
        const ZorOdariZoneProto::TUserRankInfo& e = rank.vecRankInfo[k];
        Widget* row = tmpl->clone();
        // The tag holds the index in this page's vector, not the rank. openProfileOf uses it to
        // look up vecRankInfo, and a previous row above does not shift it.
        row->setTag((pve ? kPveRowTag : kChessRowTag) + static_cast<int>(k));
        if (pve)
            if (Widget* b = child(row, "tab_btn")) {
                b->setVisible(false);
                b->setTouchEnabled(false);
            }
        engine::Node* mark = nullptr;
        // The first three ranks have pictures of their own; other numbers are drawn from a strip
        // of 22 by 27 digits that starts at "0".
        if (e.iRankNo >= 1 && e.iRankNo <= 3) {
            std::string pic = "chess_selectscene_new/tab_num" + std::to_string(e.iRankNo) + ".png";
            mark = engine::Sprite::create(pic);
        } else {
            mark = engine::ui::TextAtlas::create(std::to_string(e.iRankNo),
                                                 "chess_selectscene_new/tab_num.png", 22, 27, "0");
        }
        if (mark) {
            mark->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            mark->setPosition(engine::Vec2(40, 64));
            row->addChild(mark, 2);
        }
        Widget* name = child(row, nameLabel.c_str());
        setText(name, nameOf(e.stProfile.sNick, e.tUserID.uUin, name));
        std::string content;
        // In the campaign ranking this value is the level and the second one the steps; in the
        // chess ranking it is the rating. Missing values count as 0, so a short vector is not read
        // past its end.
        const long long v0 = e.vecValue.empty() ? 0 : e.vecValue[0];
        if (pve) {
            if (e.bRated) {
                const int level = static_cast<int>(v0);
                // The chapter is looked up with level + 1 and the level with the plain value, so 7
                // asks for the chapter of 8 and the configuration of 7.
                ZorOdariClientConfig::TPVEChapter chapter =
                    pveModel->getPVEChapterConfigByLevelId(level + 1);
                ZorOdariClientConfig::TPVELevel config = pveModel->getPVEConfigById(level);
                const long long steps = e.vecValue.size() > 1 ? e.vecValue[1] : 0;
                char text[96];
                // Both ids are shown one higher, so id 4 reads as 5, and an id of 0 or below reads
                // as 1. In UTF-8 the longest text stays under 60 bytes, well within the buffer.
                std::snprintf(text, sizeof text, "第%d章 第%d关 %lld步",
                              chapter.iID > 0 ? chapter.iID + 1 : 1,
                              config.iID > 0 ? config.iID + 1 : 1, steps);
                content = text;
            } else {
                content = "本周暂无闯关";
            }
        } else if (e.bRated) {
            std::string title;
            Utils::getLvIndex(v0, title);
            content = title + "|" + "已领先" + RankRangeModel::Get()->getRankRange(v0) + "的玩家";
        } else {
            content = "本周暂未评测";
        }
        setText(child(row, contentLabel.c_str()), content);
        list->pushBackCustomItem(row);
        setTabHead(e.tUserID.uUin, e.stProfile.sHeadUrl, deferHeads, row, kRankHead, m_heads[tab]);
    }
    const size_t size = rank.vecRankInfo.size();
    // A next row needs a full page and ranks beyond it. Twenty entries ending at rank 40 with
    // iTag8 at 55 get one; a page of 15 does not, whatever iTag8 says.
    if (size == static_cast<size_t>(kPageSize) && rank.vecRankInfo.back().iRankNo < rank.iTag8)
        if (Widget* row = pageRow(kNextRow, pve ? 3 : 5)) list->pushBackCustomItem(row);
    if (!pve && relocate)
        relocateRankListview(list, rank, firstRow);
    else
        list->scrollToTop(1.0f, true);
    refocusList(tab);
}

// Scrolls the list so that the player's own rank is in view. The scroll applies when the page
// spans more ranks than fit on the screen and the own rank lies in it after its first entry; in
// other cases the list goes to its top.
void StartScene::relocateRankListview(ListView* list,
                                      const ZorOdariZoneProto::TResponseFriendsRank& rank,
                                      int firstRow) {
    if (!list || rank.vecRankInfo.empty()) return;
    const int items = static_cast<int>(list->getItems().size());
    if (firstRow < 0 || firstRow >= items) return;
    const int n = static_cast<int>(rank.vecRankInfo.size());
    const float rowHeight = list->getItem(firstRow)->getContentSize().height;
    // Number of whole rows that fit in the view. A row height of zero gives n, and with
    // consecutive ranks the test below then fails, since n entries span only n - 1.
    int v = rowHeight > 0 ? static_cast<int>(list->getContentSize().height / rowHeight) : n;
    v = std::min(v, n);
    const int r0 = rank.vecRankInfo.front().iRankNo;
    const int rn = rank.vecRankInfo.back().iRankNo;
    const int m = rank.stMyRankInfo.iRankNo;
    if (rn - r0 >= v && rn >= m && m > r0) {
        // The entry to put at the top of the view. With ranks 1 to 20 and 5 rows visible, own rank
        // 8 gives 7, so rank 8 comes first. Own rank 18 is too near the end for that and gives 15,
        // which shows the last five, ranks 16 to 20.
        const int d = rn - v < m ? n - v : m - r0;
        if (firstRow + d < items) {
            // The rows have just been pushed, so the refresh must come before the inner
            // container's size is read; otherwise the height could be that of the old content.
            list->refreshView();
            float offset =
                static_cast<float>(d) * list->getItem(firstRow + d)->getContentSize().height;
            if (firstRow == 1) offset += list->getItem(0)->getContentSize().height;
            // The inner container's top sits at the list's top when it is scrolled to the top.
            const float top = list->getContentSize().height - list->getInnerContainerSize().height;
            // With a 500 high list, 2000 of content and an offset of 700, the top is -1500 and the
            // position becomes -800. The limit of 0 is the bottom of the content, past which the
            // list would show empty space.
            list->getInnerContainer()->setPositionY(std::min(0.0f, top + offset));
            return;
        }
    }
    list->scrollToTop(1.0f, true);
}

// --- head pictures

void StartScene::setTabHead(unsigned int uin, const std::string& url, bool deferHeads, Widget* row,
                            const engine::Vec2& point, HeadBook& book) {
    // Gives the row its picture or a default head, and notes in the book what is still to be done.
    // A cached file is put on at once unless heads are deferred; otherwise the row waits for the
    // file to be put on or downloaded.
    if (!row) return;
    std::string path = Utils::getWritableDir("file");
    if (!path.empty() && path.back() != '/') path += '/';
    // The cache file is named after the MD5 of the url, and 33 bytes hold its 32 hex digits and
    // the terminator. A changed url therefore leads to a new file and a new download.
    char digest[33] = {};
    MD5Run(reinterpret_cast<const unsigned char*>(url.c_str()), digest);
    path += digest;
    const bool cached = !url.empty() && Utils::isFileExist(path, true);
    // If the cached file gives no sprite, control goes on to the default head and the row is noted
    // in book.waiting, like a deferred one.
    if (cached && !deferHeads) {
        engine::Sprite* picture = engine::Sprite::create(path);
        if (engine::Sprite* head = picture ? Utils::getHeadSprite(picture) : nullptr) {
            head->setPosition(point);
            row->addChild(head);
            return;
        }
    }
    if (engine::Sprite* placeholder = engine::Sprite::create(kRowHead)) {
        placeholder->setPosition(point);
        row->addChild(placeholder, 0, kRowHeadTag);
    }
    if (url.empty()) return;
    if (!cached) {
        DownloadRequestInfo* request = DownloadRequestInfo::create();
        DownloadInfo* info = DownloadInfo::create();
        if (!request || !info) return;
        request->id = uin;
        request->url = url;
        request->handler = this;
        info->node = row;
        info->key = static_cast<int>(uin);
        info->setRequest(request);
        // This one retain belongs to the book. It moves with the entry from pending to running and
        // is given back by releaseHeads or by onDownloadFinish, so any new way out of the book
        // must release too.
        info->retain();
        if (deferHeads) {
            book.pending.push_back(info);
        } else {
            DownloadManger::sharedDownloadManger()->addTask(request);
            book.running.push_back(info);
        }
    } else {
        book.waiting[path] = row;
    }
}

void StartScene::delayUpdateTabHead(HeadBook& book, const engine::Vec2& point) {
    // Starts the downloads that setTabHead held back, taken from the end of the vector, so the
    // lowest rows are asked for first. Each entry moves to running, where onDownloadFinish looks
    // for it.
    while (!book.pending.empty()) {
        DownloadInfo* info = book.pending.back();
        book.pending.pop_back();
        DownloadManger::sharedDownloadManger()->addTask(info->getRequest());
        book.running.push_back(info);
    }
    // A file that gives no sprite leaves its row's default head and the others go on.
    std::map<std::string, Widget*> waiting;
    // The swap empties the book before the work starts, so each deferred row is tried once and no
    // row pointer remains in the book afterwards.
    waiting.swap(book.waiting);
    for (auto& [path, row] : waiting) {
        engine::Sprite* picture = engine::Sprite::create(path);
        engine::Sprite* head = picture ? Utils::getHeadSprite(picture) : nullptr;
        if (!head) continue;
        head->setPosition(point);
        if (engine::Node* old = row->getChildByTag(kRowHeadTag)) old->removeFromParent();
        row->addChild(head);
    }
}

// Must run whenever the tab's rows are thrown away, as waiting holds plain pointers to them.
// Running downloads are not stopped here; one that ends later finds no entry in onDownloadFinish
// and touches no row.
void StartScene::releaseHeads(HeadBook& book) {
    for (DownloadInfo* info : book.pending) info->release();
    for (DownloadInfo* info : book.running) info->release();
    book.pending.clear();
    book.running.clear();
    book.waiting.clear();
}

void StartScene::clearHeadRequestForStyle(int style) {
    int tab = style == TAB_FRIENDS      ? 1
              : style == TAB_PVE_RANK   ? 2
              : style == TAB_CHESS_RANK ? 3
                                        : 0;
    // An unknown style gives tab 0 and is ignored.
    if (tab) releaseHeads(m_heads[tab]);
}

void StartScene::onDownloadFinish(unsigned int uin, char* path) {
    // The same player can be in more than one list, so one finished download may serve an entry in
    // each tab. Within a tab the newest entry for that uin is taken and the search ends there.
    for (int t = 1; t <= 3; ++t) {
        HeadBook& book = m_heads[t];
        for (auto it = book.running.rbegin(); it != book.running.rend(); ++it) {
            DownloadInfo* info = *it;
            // The key was stored as an int; casting it back makes a uin above 2147483647 match
            // again.
            if (!info->node || static_cast<unsigned int>(info->key) != uin) continue;
            // A failed download, with a null path or an unreadable file, leaves the default head
            // in place, but the entry is still removed and released below.
            engine::Sprite* picture = path ? engine::Sprite::create(path) : nullptr;
            if (engine::Sprite* head = picture ? Utils::getHeadSprite(picture) : nullptr) {
                head->setPosition(t == 1 ? kFriendHead : kRankHead);
                if (engine::Node* old = info->node->getChildByTag(kRowHeadTag))
                    old->removeFromParent();
                info->node->addChild(head);
            }
            // Turns the reverse iterator into the forward iterator of the same element, which
            // erase needs. The erase invalidates the loop's iterator, so the break that follows is
            // required.
            book.running.erase(std::next(it).base());
            info->release();
            break;
        }
    }
}

// --- rows and their buttons

void StartScene::onListViewItemEvent(engine::Ref* sender, int type) {
    // A selection that begins clears an earlier cancel, and a cancelled one is remembered, so that
    // the end event that may follow opens nothing.
    if (type == 0) {
        m_itemCancel = false;
        return;
    }
    if (type == 2) {
        m_itemCancel = true;
        return;
    }
    if (type != 1 || m_itemCancel) return;
    for (int t = 1; t <= 3; ++t) {
        ListView* list = listOf(t);
        if (!list || sender != list) continue;
        ssize_t at = list->getCurSelectedIndex();
        Widget* row = at >= 0 ? list->getItem(at) : nullptr;
        if (!row) return;
        const int base = t == 1 ? kFriendRowTag : t == 2 ? kPveRowTag : kChessRowTag;
        // The tag minus the base of this list's range is the index in the model. Anything outside
        // the range, such as a row of another kind, is dropped.
        const int index = row->getTag() - base;
        if (index < 0 || index >= kTagRange) return;
        openProfileOf(t, index);
        return;
    }
}

// Shows the profile for one entry of a tab. Exactly one of f and e is set past the bounds checks,
// which are needed because the model may have been refreshed since the row was built. A flag in
// the entry picks the panel class, and with it the member that later finds the panel for removal.
void StartScene::openProfileOf(int tab, int index) {
    bool friendFlag = false;
    const ZorOdariZoneProto::TGameFriendInfo* f = nullptr;
    const ZorOdariZoneProto::TUserRankInfo* e = nullptr;
    if (tab == 1) {
        const auto& all = FriendsInfoModel::Get()->getFriendsInfo()->vecFriends;
        if (index >= static_cast<int>(all.size())) return;
        f = &all[static_cast<size_t>(index)];
        friendFlag = f->bTag7;
    } else {
        const auto& all = rankOf(tab)->vecRankInfo;
        if (index >= static_cast<int>(all.size())) return;
        e = &all[static_cast<size_t>(index)];
        friendFlag = e->stProfile.bTag2;
    }
    removePanel(m_friendPanel);
    removePanel(m_otherProfile);
    PlayerInfoScene* panel =
        friendFlag ? PlayerInfoScene::create() : otherPlayerInfoScene::create();
    if (!panel) return;
    if (f)
        panel->showPlayerInfoFriend(*f);
    else
        panel->showPlayerInfoRank(*e);
    if (friendFlag) {
        m_friendPanel = panel;
    } else {
        m_otherProfile = panel;
    }
    addPanel(panel, 10, -1);
}

// Requests the page that starts at m_rankPos, so the caller moves the position first. The overlay
// stands where the failure text would, and the 10 second check covers a lost answer.
void StartScene::requestRankPage(int tab) {
    std::string fail = "fail_tab" + std::to_string(tab);
    Widget* failText = getNodeByName(fail.c_str());
    showTabLoading(listOf(tab), tab, m_tabPanels[tab],
                   failText ? failText->getPosition() : kLoadingPoint);
    startEmptyCheck(tab);
    if (tab == 2)
        LobbyRequests::requestGetFriendsPVERank(kPageSize, m_rankPos[2]);
    else
        LobbyRequests::requestGetFriendsChessRank(kPageSize, m_rankPos[3]);
}

void StartScene::onListViewBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    auto* button = dynamic_cast<Widget*>(sender);
    if (type != Widget::TouchEventType::ENDED || !button) return;
    // An open profile is closed by any button press in the lists, whether or not the press leads
    // anywhere.
    removePanel(m_friendPanel);
    removePanel(m_otherProfile);
    const int tag = button->getTag();
    const auto& friends = FriendsInfoModel::Get()->getFriendsInfo()->vecFriends;
    const int friendCount = static_cast<int>(friends.size());
    switch (tag) {
        case 0:
            m_friendAnswerExpected = true;
            // A page moved by the clamp in updateFriendsListInfo may start off the grid of 20;
            // from 10 this goes to 0 and not below. Earlier friends are already in the model, so
            // no request is needed.
            m_friendStart = std::max(0, m_friendStart - kPageSize);
            clearHeadRequestForStyle(TAB_FRIENDS);
            updateFriendsListInfo(false);
            return;
        case 1: {
            m_friendAnswerExpected = true;
            m_friendStart += kPageSize;
            clearHeadRequestForStyle(TAB_FRIENDS);
            // A page that is already loaded is filled from the model. With 20 friends loaded and
            // the start moved to 20 the test fails, and the next 20 are requested behind an
            // overlay.
            if (friendCount > m_friendStart) {
                updateFriendsListInfo(false);
            } else {
                Widget* failText = getNodeByName("fail_tab1");
                showTabLoading(listOf(1), 1, m_tabPanels[1],
                               failText ? failText->getPosition() : kLoadingPoint);
                startEmptyCheck(1);
                LobbyRequests::requestGetFriends(kPageSize, m_friendStart);
            }
            return;
        }
        case 2:
        case 4: {
            const int tab = tag == 2 ? 2 : 3;
            // Position 40 goes to 20. The value is provisional: the answer's first rank sets it
            // again in updateRankList.
            m_rankPos[tab] = std::max(0, m_rankPos[tab] - kPageSize);
            clearHeadRequestForStyle(styleOf(tab));
            requestRankPage(tab);
            return;
        }
        case 3:
            m_rankPos[2] += kPageSize;
            if (m_rankPageRequest == 1) return;
            clearHeadRequestForStyle(TAB_PVE_RANK);
            m_rankPageRequest = 1;
            requestRankPage(2);
            return;
        case 5:
            // A press while a next page is marked as requested does nothing, so the position moves
            // once per request. The mark is shared with the campaign ranking.
            if (m_rankPageRequest == 1) return;
            m_rankPos[3] += kPageSize;
            clearHeadRequestForStyle(TAB_CHESS_RANK);
            m_rankPageRequest = 1;
            requestRankPage(3);
            return;
        default:
            break;
    }
    auto friendAt = [&](int index) -> const ZorOdariZoneProto::TGameFriendInfo* {
        return index >= 0 && index < friendCount ? &friends[static_cast<size_t>(index)] : nullptr;
    };
    // The two ranges lie side by side, so one test covers both, and both lead to the same request.
    // A tag of kWatchBtnTag + 3 gives index 3.
    if (tag >= kJoinBtnTag && tag < kWatchBtnTag + kTagRange) {
        const int index = tag >= kWatchBtnTag ? tag - kWatchBtnTag : tag - kJoinBtnTag;
        if (const auto* f = friendAt(index)) {
            const auto& game = f->stState.stUserGameState;
            LobbyRequests::requestJoinTable(
                static_cast<short>(game.iZoneID), static_cast<short>(game.iTag2),
                static_cast<short>(game.iTag3), f->iOpenPlatType, f->uUin);
        }
        return;
    }
    if (tag >= kGiftBtnTag && tag < kGiftBtnTag + kTagRange) {
        const auto* f = friendAt(tag - kGiftBtnTag);
        if (!f) return;
        // The answer to the question comes later, so both the index and the uin are kept;
        // giveEnergyConfirmed compares them with the list as it is then.
        m_giftIndex = tag - kGiftBtnTag;
        m_giftUin = f->uUin;
        // The player's own row asks friends for energy instead of offering a gift, and its dialog
        // id differs so that the answers can be told apart.
        DialogNewScene* d =
            f->uUin == LoginModel::Get()->getUin()
                ? DialogNewScene::create(101, 443, 0, "向好友索要体力")
                : DialogNewScene::create(
                      101, 445, 0,
                      "是否向" + (f->sNick.empty() ? std::to_string(f->uUin) : f->sNick) +
                          "赠送10点体力?");
        if (d) showNotice(d);
    }
}

// --- energy

void StartScene::giveEnergyConfirmed() {
    if (m_giftIndex < 0) return;
    const auto& friends = FriendsInfoModel::Get()->getFriendsInfo()->vecFriends;
    // A list refresh since the question may have moved the friend: give only to the one asked.
    if (m_giftIndex >= static_cast<int>(friends.size()) ||
        friends[static_cast<size_t>(m_giftIndex)].uUin != m_giftUin)
        return;
    const ZorOdariZoneProto::TGameFriendInfo& f = friends[static_cast<size_t>(m_giftIndex)];
    // m_giftIndex is left set, because onEnergyGiven needs it to find the row and the friend.
    LobbyRequests::requestGiveEnergyValue(f.uUin, f.sOpenID, f.iOpenPlatType,
                                          f.stState.stPlayerState.iTag2);
}

void StartScene::onEnergyGiven(int result) {
    if (result == 0) {
        auto& friends = FriendsInfoModel::Get()->getFriendsInfo()->vecFriends;
        if (m_giftIndex >= 0 && m_giftIndex < static_cast<int>(friends.size())) {
            // The row is found by its tag, since a previous row shifts the positions. If the
            // friend is not on the page shown, no button is dimmed but the model is still updated
            // below.
            if (ListView* list = listOf(1))
                for (Widget* row : list->getItems())
                    if (row->getTag() == kFriendRowTag + m_giftIndex)
                        if (Widget* gift = child(row, "tab_btn")) {
                            gift->setBright(false);
                            gift->setTouchEnabled(false);
                        }
            const ZorOdariZoneProto::TGameFriendInfo& f = friends[static_cast<size_t>(m_giftIndex)];
            if (f.bTag7) FriendsInfoModel::Get()->setFriendsCanGive(f);
        }
        return;
    }
    DialogNewScene* d = nullptr;
    // 4002 and 4009 are the daily limits of ten gifts, for the receiver and the giver. Their
    // dialogs report back to this scene through m_notifyTarget; the general failure notice does
    // not.
    if (result == 4002)
        d = DialogNewScene::create(100, 200, 0,
                                   "您的好友今天已接受10个好友的赠送,无法再赠送给TA了.");
    else if (result == 4009)
        d = DialogNewScene::create(100, 200, 0, "每天至多赠送10位好友,请明天继续!");
    else
        d = DialogNewScene::create(103, 214, 2, "体力赠送失败!");
    if (!d) return;
    if (result == 4002 || result == 4009) d->m_notifyTarget = this;
    addChild(d, 10, kDialogTag);
}

void StartScene::dimGiftButtons(unsigned int uin) {
    ListView* list = listOf(1);
    if (!list) return;
    const auto& friends = FriendsInfoModel::Get()->getFriendsInfo()->vecFriends;
    for (Widget* row : list->getItems()) {
        // Finds the friend by uin through the index in the row's tag, for callers that know the
        // player but not the row. It changes the buttons alone; the model's flag stays as it is.
        const int index = row->getTag() - kFriendRowTag;
        if (index < 0 || index >= static_cast<int>(friends.size()) ||
            friends[static_cast<size_t>(index)].uUin != uin)
            continue;
        if (Widget* gift = child(row, "tab_btn")) {
            gift->setBright(false);
            gift->setTouchEnabled(false);
        }
    }
}

void StartScene::askFriendsForEnergy() {
    const int type = LobbyRequests::getLoginType();
    // Login types 101 and 102 use the one app and all others the other. The request goes out only
    // if that app can be opened; otherwise a notice says that it is not installed.
    const bool sv = type == 101 || type == 102;
    if (sv ? LobbyRequests::isCanOpenSV() : LobbyRequests::isCanOpenPim()) {
        LobbyRequests::askToFriendEnergy();
        return;
    }
    if (DialogNewScene* d = DialogNewScene::create(103, 214, 2, sv ? "未安装Sarvo" : "未安装Pim"))
        addChild(d, 10, kDialogTag);
}

void StartScene::talkFriendGiveEnergy(const std::string& openId) {
    const std::string title = "赠送体力";
    const std::string text = "我送了你10点体力,快去闯关吧!";
    const std::string tag = "MSG_heart_send";
    // Types 101 and 100 each have their own way to send the message; with any other login type
    // nothing is sent.
    const int type = LobbyRequests::getLoginType();
    if (type == 101) {
        LobbyRequests::shareInfoSendToSVFriend(openId, title, text, tag);
    } else if (type == 100) {
        std::string link = PIM_INVITE_URL_PATH + "appid=" + ManageTovik::pimAppId() +
                           "&tab=detail&pf=invite&autodownload=1&ADTAG=share&_wv=5127&_bid=278" +
                           "&from=androidpim" +
                           "&originuin=" + std::to_string(LoginModel::Get()->getUin());
        LobbyRequests::shareInfoSendToPimFriend(openId, title, text, link,
                                                ManageTovik::Get()->pimPictureUrl(), tag);
    }
}

// --- remote confirm on a list row

void StartScene::confirmListRow(int row) {
    // Does for the remote what a touch does, by passing the focused row to the same handlers. The
    // row counts from 1 and the list's items from 0.
    ListView* list = listOf(m_tab);
    const int items = listItemCount(m_tab);
    Widget* item = list && row >= 1 && row <= items ? list->getItem(row - 1) : nullptr;
    if (!item) return;
    Widget* pageButton = child(item, "tab_btn");
    const int pageLow = m_tab == 1 ? 0 : m_tab == 2 ? 2 : 4;
    // A page button is in row 1 (previous), or after 20 entries in row 21, or 22 when a previous
    // row is there too. The tag must be checked as well, because gift buttons in friend rows are
    // also named tab_btn.
    const bool pageItem = (row == 1 || row == 21 || row == 22) && pageButton &&
                          (pageButton->getTag() == pageLow || pageButton->getTag() == pageLow + 1);
    // Imitates a finished touch: the row is selected and an old cancel cleared, since
    // onListViewItemEvent reads both.
    auto selectRow = [&] {
        list->setCurSelectedIndex(row - 1);
        m_itemCancel = false;
        onListViewItemEvent(list, 1);
    };
    if (pageItem) {
        if (m_tab == 1) m_friendAnswerExpected = true;
        // Reset before the call, because turning a friends page can refill the list at once, and
        // refocusList then reads this row and column.
        m_listRow[m_tab] = 1;
        m_listColumn = 1;
        onListViewBtnEventCallBack(pageButton, Widget::TouchEventType::ENDED);
        if (ListView* l = listOf(m_tab)) l->setCurSelectedIndex(m_tab == 2 ? 1 : 0);
        return;
    }
    if (m_tab == 1 && m_listColumn == 2) {
        Widget* b = child(item, "tab_btn");
        // The gift button comes first; when it is missing, dimmed or hidden, the join or watch
        // button is tried. If neither can be pressed, the row's profile opens instead.
        if (!b || !b->isBright() || !b->isVisible()) b = child(item, "tab1_btn");
        if (b && b->isBright() && b->isVisible() && b->isTouchEnabled()) {
            onListViewBtnEventCallBack(b, Widget::TouchEventType::ENDED);
            return;
        }
    }
    selectRow();
}
