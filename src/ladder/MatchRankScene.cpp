/*
 * Shows one page of today's ranking as rows cloned from two model widgets. updateTodayMatchRank
 * copies the ranking model into m_shown and rebuilds the list from it; layoutAfterVisit triggers
 * the first fill, and execute another when a ranking message comes. A page button moves
 * m_pageStart and sends a request, so the rows change with the answer and not with the press.
 * Touches and the remote's Ok both reach onListViewItemEvent, which has selectRow turn the list
 * index back into a player and open the panel. Missing heads are fetched in the background and put
 * into their rows by onDownloadFinish.
 */
#include "ladder/MatchRankScene.h"

#include <android/log.h>

#include "board/RemoteKey.h"
#include "engine/Director.h"
#include "engine/MaskedSprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/ui/LayoutReader.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "ladder/LadderPanels.h"
#include "ladder/LadderRules.h"
#include "models/RankInfoModel.h"
#include "session/MsgSDK.h"
#include "table/PlayerInfoScene.h"
#include "util/NetDataLoader.h"
#include "util/StringHelper.h"
#include "util/Utils.h"

using engine::ui::Widget;

namespace {

constexpr const char* kLayout = "chess_matchmap_new/chess_matchrank_new.ExportJson";
constexpr float kScrollTime = 0.3f;

// Holds a reference of its own on the batch, so its texture stays at hand for makeRow until the
// destructor drops it. A failed load gives null, which the users of the heads and masks check for.
engine::SpriteBatchNode* keep(const char* picture) {
    engine::SpriteBatchNode* b = engine::SpriteBatchNode::create(picture, 29);
    if (b) b->retain();
    return b;
}

Widget* keepModel(const char* layout) {
    Widget* w = engine::ui::LayoutReader::widgetFromJsonFile(layout);
    if (w) w->retain();
    return w;
}

// Gives back one reference and clears the pointer, so a second call on the same member does
// nothing. relayoutControls relies on this when it replaces the page buttons.
template <typename T>
void drop(T*& p) {
    if (p) p->release();
    p = nullptr;
}

}  // namespace

MatchRankScene* MatchRankScene::create() {
    return createScene<MatchRankScene>();
}

MatchRankScene::MatchRankScene() {
    // m_pageStart counts players, not pages: with 20 to a page, the second page starts at 20. It
    // begins at the offset found in the model, so paging goes on from there.
    m_pageStart = RankInfoModel::Get()->getTodayMatchRank()->iTag3;
}

MatchRankScene::~MatchRankScene() {
    // Running requests carry this scene as their handler, so they are cancelled before the members
    // they would use go away.
    clearDownloads();
    if (m_infoPanel) m_infoPanel->removeFromParent();
    m_infoPanel = nullptr;
    drop(m_maskBatch);
    drop(m_headBatch);
    drop(m_headMaskBatch);
    drop(m_selfModel);
    drop(m_itemModel);
    // Each page widget is held twice, by the scene as its parent and by the retain in
    // loadPageWidget, so it needs both the removal and the drop.
    for (Widget** w : {&m_pre, &m_next}) {
        if (*w) (*w)->removeFromParent();
        drop(*w);
    }
}

bool MatchRankScene::init() {
    if (!BaseGame::init(kLayout)) return false;
    m_closing = false;
    m_maskBatch = keep("commhead_mask.png");
    m_headBatch = keep("defaultHead.png");
    m_headMaskBatch = keep("head_mask.png");
    m_selfModel = keepModel("chess_matchmap_new/chess_matchrank_self.ExportJson");
    m_itemModel = keepModel("chess_matchmap_new/chess_matchrank_item.ExportJson");
    m_btnReturn = getNodeByName("btn_return");
    addBtnEventListener(m_btnReturn);
    m_rankTitle = getNodeByName("image_rank_title");
    m_labelTitle = getNodeByName("label_rank_title");
    m_list = dynamic_cast<engine::ui::ListView*>(getNodeByName("lv_rank"));
    if (m_list) {
        m_list->setTouchEnabled(true);
        m_list->addEventListener([this](engine::Ref* sender, engine::ui::ListView::EventType t) {
            onListViewItemEvent(sender, t);
        });
        // This second listener hears scrolling, while the one above hears row selection. The flag
        // it sets makes onListViewItemEvent ignore the end of the touch.
        m_list->addEventListener([this](engine::Ref*, engine::ui::ScrollView::EventType t) {
            // A drag that scrolls the list is not a choice of a row.
            if (t == engine::ui::ScrollView::EventType::SCROLLING && m_list->isDragging())
                m_listMoved = true;
        });
    }
    m_btnApply = getNodeByName("btn_apply");
    m_btnStart = getNodeByName("btn_start");
    for (Widget* b : {m_btnApply, m_btnStart}) {
        if (!b) continue;
        b->setVisible(false);
        addBtnEventListener(b);
    }
    // The focus row counts from 1, while list indexes count from 0; TvsetFocus does the
    // conversion.
    m_focusRow = 1;
    scaleToFitScene(true);
    return true;
}

// Returns a widget the caller owns one reference to, or null if the layout fails to load. It
// starts hidden and disabled, because only updateTodayMatchRank knows whether there is a page to
// go to.
Widget* MatchRankScene::loadPageWidget(const char* layout) {
    Widget* w = engine::ui::LayoutReader::widgetFromJsonFile(layout);
    if (!w) return nullptr;
    w->retain();
    w->setAnchorPoint(engine::Vec2(0, 0));
    w->setEnabled(false);
    w->setVisible(false);
    return w;
}

void MatchRankScene::relayoutControls() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The window height in units of a 1400 wide layout: 1280 by 720 gives 720 * 1400 / 1280 =
    // 787.5, which puts the title at 632. The width test also keeps a zero width out of the
    // division.
    const float h =
        Utils::isiPadAdaptation() || win.width <= 0 ? 800.0f : win.height * 1400.0f / win.width;
    if (m_labelTitle) m_labelTitle->setPosition(320, h - 155.5f);
    // The list stays empty from here until updateTodayMatchRank next fills it.
    if (m_list) m_list->removeAllItems();
    // The old pair goes first, so that a repeated layout does not leave two sets of page buttons
    // on the scene.
    for (Widget** w : {&m_pre, &m_next}) {
        if (*w) (*w)->removeFromParent();
        drop(*w);
    }
    m_pre = loadPageWidget("chess_matchmap_new/chess_matchmap_pre.ExportJson");
    m_next = loadPageWidget("chess_matchmap_new/chess_matchmap_next.ExportJson");
    const std::pair<Widget*, std::pair<const char*, int>> pages[] = {
        {m_pre, {"btn_pre", kPreTag}}, {m_next, {"btn_next", kNextTag}}};
    for (const auto& [page, button] : pages) {
        if (!page) continue;
        if (Widget* b = engine::ui::seekWidgetByName(page, button.first)) {
            b->setTag(button.second);
            b->addTouchEventListener(
                [this](engine::Ref* s, Widget::TouchEventType t) { onPageButton(s, t); });
        }
        addChild(page, 5);
    }
}

void MatchRankScene::layoutAfterVisit(engine::EventCustom*) {
    // The rows are built from a one-shot timer 0.01 seconds later, not inside this event callback.
    scheduleOnce([this](float) { updateTodayMatchRank(); }, 0.01f, "fill");
}

// Cancels what is still running and gives back the reference makeRow took on each entry. The
// entries are released even when there is no download manager to cancel them with.
void MatchRankScene::clearDownloads() {
    if (DownloadManger* manager = DownloadManger::peekDownloadManger())
        for (DownloadInfo* d : m_downloadList) manager->cancelTask(d->getRequest());
    for (DownloadInfo* d : m_downloadList) d->release();
    m_downloadList.clear();
}

// Clones the model, so the model itself stays unfilled for the next row, and looks up each part by
// name; a part the layout lacks is skipped. Returns null without a model or a clone, and the
// callers then add no row.
Widget* MatchRankScene::makeRow(Widget* model, const ZorOdariZoneProto::TUserRankInfo& entry) {
    if (!model) return nullptr;
    Widget* row = model->clone();
    if (!row) return nullptr;
    if (Widget* frame = engine::ui::seekWidgetByName(row, "hslv_select")) frame->setVisible(false);
    if (Widget* slot = engine::ui::seekWidgetByName(row, "label_head")) {
        const engine::Vec2 at = slot->getPosition();
        // The mask lies at depth 5, above the head at depth 4. onDownloadFinish adds the
        // downloaded head at 4 too, so it also ends up under the mask.
        if (m_maskBatch) {
            engine::Sprite* mask = engine::Sprite::createWithTexture(m_maskBatch->getTexture());
            mask->setPosition(at);
            row->addChild(mask, 5);
        }
        const std::string& url = entry.stProfile.sHeadUrl;
        const std::string cached = NetDataLoader::getCachePath(url);
        engine::Sprite* head = nullptr;
        if (!url.empty() && Utils::isFileExist(cached, true))
            head = Utils::getHeadSprite(engine::Sprite::create(cached));
        // Reached with no address, with no cached file, or when the cached file gives no sprite.
        // The default head stands in, and a download starts if there is an address.
        if (!head) {
            head = engine::MaskedSprite::create(
                m_headBatch ? engine::Sprite::createWithTexture(m_headBatch->getTexture())
                            : nullptr,
                "head_mask.png");
            if (head) head->setTag(kPlaceholderTag);
            if (!url.empty()) {
                DownloadRequestInfo* request = DownloadRequestInfo::create();
                // The answer brings back only this id, so the same number is kept as the entry's
                // key for onDownloadFinish to match.
                request->id = entry.tUserID.uUin;
                request->url = url;
                request->handler = this;
                DownloadInfo* info = DownloadInfo::create();
                info->setRequest(request);
                info->node = row;
                info->key = static_cast<int>(entry.tUserID.uUin);
                info->retain();
                m_downloadList.push_back(info);
                DownloadManger::sharedDownloadManger()->addTask(request);
            }
        }
        if (head) {
            head->setPosition(at);
            row->addChild(head, 4);
        }
    }
    if (auto* name =
            dynamic_cast<engine::ui::Text*>(engine::ui::seekWidgetByName(row, "label_name")))
        name->setString(StringHelper::clipStringByHanziNumber(entry.stProfile.sNick, name, 5));
    // The time is shown only for a rated player with a value; testing for an empty vector first
    // keeps front() valid.
    if (auto* best =
            dynamic_cast<engine::ui::Text*>(engine::ui::seekWidgetByName(row, "label_best")))
        best->setString(entry.bRated && !entry.vecValue.empty()
                            ? Utils::getTimeString(entry.vecValue.front())
                            : "");
    return row;
}

void MatchRankScene::updateTodayMatchRank() {
    if (!m_list) return;
    m_list->removeAllItems();
    // A copy, so that selectRow finds the players that were drawn even if the model has changed
    // since.
    m_shown = *RankInfoModel::Get()->getTodayMatchRank();
    if (m_pre) {
        const bool on = m_pageStart != 0;
        m_pre->setEnabled(on);
        m_pre->setVisible(on);
    }
    // An id of 0 means there is no row of my own. With one, it takes index 0 and moves the others
    // down by one, which selectRow allows for with the same test.
    if (m_shown.stMyRankInfo.tUserID.uUin != 0)
        if (Widget* row = makeRow(m_selfModel, m_shown.stMyRankInfo))
            m_list->pushBackCustomItem(row);
    for (const ZorOdariZoneProto::TUserRankInfo& e : m_shown.vecRankInfo)
        if (Widget* row = makeRow(m_itemModel, e)) m_list->pushBackCustomItem(row);
    if (m_next) {
        // True if players remain beyond this page. With 45 players, start 20 shows the button (45
        // > 40) and start 40 hides it (45 < 60); with exactly 40 players, start 20 already hides
        // it.
        const bool on = m_shown.iTag8 > m_pageStart + kPageSize;
        m_next->setEnabled(on);
        m_next->setVisible(on);
        if (on && !m_roomTaken) {
            // The list gives the button its room once, not again on every refresh.
            m_roomTaken = true;
            m_list->setPositionY(m_list->getPositionY() + kNextRoom);
            const engine::Size size = m_list->getContentSize();
            m_list->setContentSize(engine::Size(size.width, size.height - kNextRoom));
        }
    }
    const int rows = static_cast<int>(m_list->getItems().size());
    // A shorter list pulls the focus back to its last row: focus 9 with 6 rows becomes 6. The
    // upper bound is at least 1, because clamp needs bounds in order even for an empty list.
    m_focusRow = std::clamp(m_focusRow, 1, std::max(rows, 1));
    TvsetFocus(m_focusRow, true);
    std::string names;
    for (const ZorOdariZoneProto::TUserRankInfo& e : m_shown.vecRankInfo)
        names += (names.empty() ? "" : ", ") + e.stProfile.sNick;
    __android_log_print(ANDROID_LOG_INFO, "MatchRankScene",
                        "today's ladder ranking drawn: %d rows, of %d players: %s (mine: %s)", rows,
                        m_shown.iTag8, names.c_str(), m_shown.stMyRankInfo.stProfile.sNick.c_str());
}

// Serves one waiting entry per call, newest first. A player who is both in my own row and on the
// page can have two entries under one id, and each answer then fills one of them.
void MatchRankScene::onDownloadFinish(unsigned int id, char* path) {
    for (auto it = m_downloadList.rbegin(); it != m_downloadList.rend(); ++it) {
        DownloadInfo* d = *it;
        if (!d->node || static_cast<unsigned int>(d->key) != id) continue;
        // Without a path or a usable picture the placeholder stays in the row, but the entry is
        // still released and removed.
        engine::Sprite* head = path ? Utils::getHeadSprite(engine::Sprite::create(path)) : nullptr;
        if (head) {
            if (engine::Node* placeholder = d->node->getChildByTag(kPlaceholderTag)) {
                head->setPosition(placeholder->getPosition());
                placeholder->removeFromParent();
            }
            d->node->addChild(head, 4);
        }
        d->release();
        // A reverse iterator's base is one element further on, so the next one's base is the
        // element itself. The erase invalidates the loop's iterator, hence the return.
        m_downloadList.erase(std::next(it).base());
        return;
    }
}

void MatchRankScene::onPageButton(engine::Ref* sender, Widget::TouchEventType type) {
    auto* button = dynamic_cast<Widget*>(sender);
    if (type != Widget::TouchEventType::ENDED || !button || m_closing) return;
    // One page at a time: the next step is taken from the answer.
    if (m_pageRequested) return;
    if (button->getTag() == kPreTag)
        m_pageStart = std::max(0, m_pageStart - kPageSize);
    else if (button->getTag() == kNextTag)
        m_pageStart += kPageSize;
    else
        return;
    // Blocks further page presses until execute sees the ranking message. m_pageStart has already
    // moved by then, so a second press would step from a page not yet shown.
    m_pageRequested = true;
    MsgSDK::Get()->requestGetTodayMatchRank(kPageSize, m_pageStart);
}

int MatchRankScene::execute(Msg* msg) {
    if (msg && msg->id == MSG_TODAY_MATCH_RANK) {
        m_pageRequested = false;
        // Reset before the redraw, because updateTodayMatchRank puts the frame on m_focusRow;
        // otherwise the new page would keep the old page's row.
        m_focusRow = 1;
        if (m_list) m_list->jumpToTop();
        updateTodayMatchRank();
        return 1;
    }
    return 0;
}

void MatchRankScene::notifyEvent(BaseScene* sender, int eventId, int) {
    if (eventId == PlayerInfoScene::EVENT_CLOSED && sender && sender == m_infoPanel) {
        m_infoPanel->removeFromParent();
        m_infoPanel = nullptr;
    }
}

// Maps a list index to its player: with my own row on top, index 3 is entry 2 of the page, without
// it entry 3. An index past the end opens nothing.
void MatchRankScene::selectRow(int row) {
    if (row < 0) return;
    const bool own = m_shown.stMyRankInfo.tUserID.uUin != 0;
    const ZorOdariZoneProto::TUserRankInfo* entry = nullptr;
    if (own && row == 0)
        entry = &m_shown.stMyRankInfo;
    else if (const size_t k = static_cast<size_t>(own ? row - 1 : row);
             k < m_shown.vecRankInfo.size())
        entry = &m_shown.vecRankInfo[k];
    if (!entry) return;
    // The old panel goes first, so one is open at a time. The new one's tag lets receiveKeyCode
    // find it and pass the keys on.
    if (m_infoPanel) m_infoPanel->removeFromParent();
    m_infoPanel = LadderPanels::openPlayerPanel(this, *entry, kPanelTag);
}

void MatchRankScene::onListViewItemEvent(engine::Ref* sender,
                                         engine::ui::ListView::EventType type) {
    // A touch starts with the moved flag cleared; if the scroll listener sets it before the end
    // event, the touch was a drag and selects nothing.
    if (type == engine::ui::ListView::EventType::ON_SELECTED_ITEM_START) {
        m_listMoved = false;
        return;
    }
    if (m_listMoved || !m_list || sender != m_list) return;
    const ssize_t index = m_list->getCurSelectedIndex();
    if (index < 0) return;
    if (Widget* item = m_list->getItem(index))
        if (item->getTag() == kPreTag || item->getTag() == kNextTag) return;
    selectRow(static_cast<int>(index));
}

// With show true, the row becomes the list's current item and gets the frame. With show false, the
// row is not used and the current item loses its frame, so a move must hide first and show second.
void MatchRankScene::TvsetFocus(int row, bool show) {
    if (!m_list) return;
    if (show) m_list->setCurSelectedIndex(row - 1);
    if (Widget* item = m_list->getItem(m_list->getCurSelectedIndex()))
        if (Widget* frame = engine::ui::seekWidgetByName(item, "hslv_select"))
            frame->setVisible(show);
}

void MatchRankScene::receiveKeyCode(int keyCode) {
    // While a player's panel is open it takes all the keys, Back included, so Back does not close
    // the ranking beneath it.
    if (auto* panel = dynamic_cast<BaseScene*>(getChildByTag(kPanelTag))) {
        panel->receiveKeyCode(keyCode);
        return;
    }
    const int rows = m_list ? static_cast<int>(m_list->getItems().size()) : 0;
    switch (keyCode) {
        case RemoteKey::Back:
            onBtnEventCallBack(m_btnReturn, Widget::TouchEventType::ENDED);
            return;
        case RemoteKey::Up:
            if (m_focusRow > 1) {
                TvsetFocus(m_focusRow, false);
                TvsetFocus(--m_focusRow, true);
            }
            // Done even when the frame is already on row 1 and cannot move, so Up still brings the
            // top of the list into view.
            if (m_focusRow <= 5 && m_list) m_list->scrollToTop(kScrollTime, true);
            break;
        case RemoteKey::Down:
            if (m_focusRow < rows) {
                TvsetFocus(m_focusRow, false);
                TvsetFocus(++m_focusRow, true);
            }
            break;
        case RemoteKey::Ok:
        case RemoteKey::Enter:
            // A key press has no start event to clear the flag, so an earlier drag would otherwise
            // swallow this Ok.
            m_listMoved = false;
            onListViewItemEvent(m_list, engine::ui::ListView::EventType::ON_SELECTED_ITEM_END);
            return;
        default:
            return;
    }
    // Up and Down both come here to keep the framed row in view; a negative percent leaves the
    // scroll position alone.
    const int percent = LadderRules::rankFocusPercent(m_focusRow, rows);
    if (percent >= 0 && m_list)
        m_list->scrollToPercentVertical(static_cast<float>(percent), kScrollTime, true);
}

void MatchRankScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || !sender) return;
    if (sender == m_btnReturn && !m_closing) {
        // Set before the removal, which can destroy the scene, so nothing after it may touch a
        // member.
        m_closing = true;
        removeFromParentAndCleanup(true);
    }
}
