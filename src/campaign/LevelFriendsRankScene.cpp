/*
 * Shows a level's friends ranking as a strip of player cards in a popup. init() loads the layout
 * and puts up a spinner with a time limit; setScrollViewContent() takes the answer, drops the old
 * cards and builds new ones, each with a cached head picture or a placeholder. Touch and remote
 * keys lead to the same ends: a card's open() or the closed event. m_cards, m_focus and
 * m_contentWidth describe the strip and must change together, since the arrows and the focus
 * scrolling are worked out from them.
 */
#include "campaign/LevelFriendsRankScene.h"

#include <string>

#include "board/RemoteKey.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "frame/Loading.h"
#include "util/MD5Run.h"
#include "util/StringHelper.h"
#include "util/Utils.h"

using engine::ui::Widget;

namespace {
constexpr const char* kPopupLayout =
    "chess_pvemap_levelfriendsrank_new/levelfriendsrank.ExportJson";
constexpr const char* kCardLayout =
    "chess_pvemap_friends_info_layout/chess_pvemap_friends_info_layout.ExportJson";
constexpr const char* kTimeoutKey = "friendsAnswerTimeout";

// The name depends on the URL alone, so a head already stored for the same URL is found again; 33
// bytes hold MD5's 32 hex digits and the terminator.
std::string cachedHeadPath(const std::string& url) {
    char digest[33] = {};
    MD5Run(reinterpret_cast<const unsigned char*>(url.c_str()), digest);
    return Utils::getWritableDir("file") + digest;
}
}  // namespace

// --- the card

PlayerInfoLayout* PlayerInfoLayout::create() {
    auto* card = new PlayerInfoLayout();
    if (card->init()) {
        card->autorelease();
        return card;
    }
    delete card;
    return nullptr;
}

bool PlayerInfoLayout::init() {
    if (!engine::ui::Layout::init()) return false;
    Widget* root = engine::ui::LayoutReader::widgetFromJsonFile(kCardLayout);
    if (!root) return false;
    m_head = engine::ui::Helper::seekWidgetByName(root, "head");
    m_name =
        dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekWidgetByName(root, "playername"));
    m_time =
        dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekWidgetByName(root, "updatetime"));
    if (!m_head || !m_name || !m_time) return false;
    m_focus = engine::ui::Helper::seekWidgetByName(root, "card_focus");
    if (m_focus) m_focus->setVisible(false);
    m_head->setTouchEnabled(true);
    m_head->addTouchEventListener([this](engine::Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED) open();
    });
    setContentSize(root->getContentSize());
    addChild(root, 10);
    return true;
}

void PlayerInfoLayout::setPlayerInfo(const ZorOdariZoneProto::TUserRankInfo& entry) {
    m_entry = entry;
    m_uin = entry.tUserID.uUin;
    std::string name = entry.stProfile.sNick;
    if (name.empty()) name = std::to_string(entry.tUserID.uUin);
    m_name->setString(StringHelper::clipStringByHanziNumber(name, m_name, 5));
    // The time is the fourth value; a shorter list leaves the label blank rather than reading past
    // its end.
    m_time->setString(entry.vecValue.size() >= 4 ? Utils::getTimeString(entry.vecValue[3]) : "");
}

void PlayerInfoLayout::setPlayerHead(std::string path) {
    engine::Sprite* head = Utils::getHeadSprite(engine::Sprite::create(path));
    // A picture that cannot be made returns before the old one is removed, so the card keeps what
    // it shows.
    if (!head || !m_head) return;
    // A later head (the downloaded one) takes the place of the earlier.
    if (m_headPicture) m_headPicture->removeFromParent();
    m_head->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size& size = m_head->getContentSize();
    head->setPosition(size.width / 2, size.height / 2);
    m_head->addChild(head, m_head->getLocalZOrder() - 1);
    m_headPicture = head;
}

void PlayerInfoLayout::setFocused(bool on) {
    if (m_focus) m_focus->setVisible(on);
}

void PlayerInfoLayout::open() {
    if (m_handle) m_handle->onPopPlayerInfoPanel(m_entry);
}

// --- the popup

LevelFriendsRankScene* LevelFriendsRankScene::create(int level) {
    auto* popup = new LevelFriendsRankScene();
    if (popup->init(level)) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

// Also runs for a popup whose init() failed, when m_scroll may still be null. The cast gives the
// same base pointer that getIconImg() sets as the request's handler.
LevelFriendsRankScene::~LevelFriendsRankScene() {
    // Only this popup's own head downloads end with it; the map's go on.
    if (DownloadManger* downloads = DownloadManger::peekDownloadManger())
        downloads->cancelTask(static_cast<DownloadRespHandler*>(this));
    if (m_scroll)
        for (PlayerInfoLayout* card : m_cards) m_scroll->removeChild(card);
    m_cards.clear();
    hideSpinner();
    m_handle = nullptr;
}

bool LevelFriendsRankScene::init(int level) {
    m_level = level;
    m_cards.clear();
    if (!BaseScene::init(kPopupLayout)) return false;
    m_bg = getNodeByName("ImageView_bg");
    m_close = getNodeByName("close");
    m_prev = getNodeByName("prev");
    m_next = getNodeByName("next");
    m_scroll = dynamic_cast<engine::ui::ScrollView*>(getNodeByName("scrollview"));
    m_backLayout = getNodeByName("backLayout");
    if (!m_bg || !m_close || !m_prev || !m_next || !m_scroll || !m_backLayout) return false;
    for (Widget* w : {m_bg, m_close, m_backLayout}) {
        w->setTouchEnabled(true);
        addBtnEventListener(w);
    }
    m_prev->setVisible(false);
    m_next->setVisible(false);
    const engine::Size& size = m_scroll->getContentSize();
    m_loading = Loading::showLoading(m_scroll, engine::Vec2(size.width / 2, size.height / 2));
    if (!m_loading) return false;
    m_scroll->setTouchEnabled(true);
    m_scroll->setInertiaScrollEnabled(false);
    // While the spinner stands the arrows stay hidden, as there is no content width yet to judge
    // them by.
    m_scroll->addEventListener([this](engine::Ref* sender, engine::ui::ScrollView::EventType) {
        if (sender == m_scroll && !m_loading) updateArrows();
    });
    // An answer that never comes ends the waiting all the same.
    scheduleOnce([this](float) { hideSpinner(); }, kAnswerTimeout, kTimeoutKey);
    scaleToFitScene(true);
    return true;
}

// A visible height of 1280 shifts by 72, one of 1000 by -68. The shift is added to the present
// position, so a second call would add it again.
void LevelFriendsRankScene::relayoutControls() {
    const float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;
    const int dy = static_cast<int>((visibleHeight - 1136) * 0.5f);
    for (const char* name :
         {"close", "next", "prev", "ImageView_bg", "scrollview", "title_bar", "Label_101"})
        if (Widget* w = getNodeByName(name)) w->setPositionY(w->getPositionY() + dy);
}

// Called by the answer, the timeout and the destructor alike; dropping the timer keeps it from
// firing once the wait is over.
void LevelFriendsRankScene::hideSpinner() {
    unschedule(kTimeoutKey);
    Loading::delLoading(m_loading);
}

void LevelFriendsRankScene::setScrollViewContent(
    const ZorOdariZoneProto::TResponseFriendsRank& response) {
    // Done before the level check, so an answer for another level ends the wait too but leaves the
    // cards as they are.
    hideSpinner();
    // The level the request asked for is the filter's last number (type, 0, level).
    if (response.vecFilters.empty() || response.vecFilters[0].iValue2 != m_level) return;
    if (!m_scroll || !m_prev || !m_next) return;
    for (PlayerInfoLayout* card : m_cards) m_scroll->removeChild(card);
    m_cards.clear();
    // The old index must not survive: focusCard() would use it to take the frame off one of the
    // new cards.
    m_focus = -1;
    const engine::Size view = m_scroll->getContentSize();
    const float w = view.width / 3;
    for (size_t i = 0; i < response.vecRankInfo.size(); ++i) {
        const ZorOdariZoneProto::TUserRankInfo& entry = response.vecRankInfo[i];
        PlayerInfoLayout* card = PlayerInfoLayout::create();
        if (!card) continue;
        card->setListenScene(m_handle);
        // Counted by cards made, not by i, so an entry whose card fails leaves no gap.
        card->setPosition(w * static_cast<float>(m_cards.size()), 0);
        card->setPlayerInfo(entry);
        m_scroll->addChild(card);
        getIconImg(entry, card);
        m_cards.push_back(card);
    }
    m_contentWidth = static_cast<float>(m_cards.size()) * w;
    m_scroll->setInnerContainerSize(engine::Size(m_contentWidth, view.height));
    m_prev->setVisible(false);
    // Three cards fill the view exactly, so scrolling and the next arrow are needed only from the
    // fourth on.
    if (m_cards.size() > 3) {
        m_scroll->setTouchEnabled(true);
        m_scroll->setInertiaScrollEnabled(true);
        m_next->setVisible(true);
    } else {
        m_next->setVisible(false);
        m_scroll->setInertiaScrollEnabled(false);
    }
    // On a refill this also brings a scrolled strip back to its start.
    if (!m_cards.empty()) focusCard(0);
}

void LevelFriendsRankScene::getIconImg(const ZorOdariZoneProto::TUserRankInfo& entry,
                                       PlayerInfoLayout* card) {
    const std::string path = cachedHeadPath(entry.stProfile.sHeadUrl);
    if (Utils::isFileExist(path, true)) {
        card->setPlayerHead(path);
        return;
    }
    // The placeholder stands until onDownloadFinish() replaces it, and stays when there is no URL
    // or no file comes.
    card->setPlayerHead("defaultHead.png");
    if (entry.stProfile.sHeadUrl.empty()) return;
    DownloadRequestInfo* request = DownloadRequestInfo::create();
    // The player's id is the key by which onDownloadFinish() finds the card again.
    request->id = entry.tUserID.uUin;
    request->url = entry.stProfile.sHeadUrl;
    request->handler = this;
    DownloadManger::sharedDownloadManger()->addTask(request);
}

// An id without a card, as after a refill with other players, is ignored; a null path keeps the
// present picture.
void LevelFriendsRankScene::onDownloadFinish(unsigned int id, char* path) {
    for (PlayerInfoLayout* card : m_cards)
        if (card->uin() == id) {
            if (path) card->setPlayerHead(path);
            return;
        }
}

void LevelFriendsRankScene::updateArrows() {
    if (!m_scroll || !m_prev || !m_next) return;
    const float x = m_scroll->getInnerContainerPosition().x;
    // The container sits at 0 at the left end and goes negative: a 600 view with 1000 of cards
    // ends at -400, and at -200 both arrows show. The 0.1 below absorbs float rounding at that
    // end.
    const float rightEnd = m_scroll->getContentSize().width - m_contentWidth;
    if (x >= 0) {
        m_prev->setVisible(false);
        m_next->setVisible(m_contentWidth > m_scroll->getContentSize().width);
    } else if (x - rightEnd < 0.1f) {
        m_next->setVisible(false);
        m_prev->setVisible(true);
    } else {
        m_prev->setVisible(true);
        m_next->setVisible(true);
    }
}

void LevelFriendsRankScene::focusCard(int index) {
    // The keys may pass an index one off either end; it is dropped, so the focus never wraps. An
    // empty strip refuses every index.
    if (index < 0 || index >= static_cast<int>(m_cards.size())) return;
    if (m_focus >= 0 && m_focus < static_cast<int>(m_cards.size()))
        m_cards[m_focus]->setFocused(false);
    m_focus = index;
    m_cards[index]->setFocused(true);
    if (!m_scroll) return;
    // Three cards show at a time: the strip follows the focus.
    const float w = m_scroll->getContentSize().width / 3;
    const float x = m_scroll->getInnerContainerPosition().x;
    const float cardLeft = w * static_cast<float>(index);
    float target = x;
    // Moves only as far as needed: in a 600 view at x 0, card 3 spans 600..800, so target is 600 -
    // 600 - 200 = -200; going back to card 0 then sets 0.
    if (cardLeft + x < 0)
        target = -cardLeft;
    else if (cardLeft + w + x > m_scroll->getContentSize().width)
        target = m_scroll->getContentSize().width - cardLeft - w;
    if (target != x) {
        m_scroll->setInnerContainerPosition(engine::Vec2(target, 0));
        updateArrows();
    }
}

void LevelFriendsRankScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    // m_bg is registered too, yet a touch on it closes nothing.
    if (sender && (sender == m_close || sender == m_backLayout))
        BaseScene::notifyEvent(this, kClosedEvent, 0);
}

int LevelFriendsRankScene::onKeyBackReleased() {
    BaseScene::notifyEvent(this, kClosedEvent, 0);
    return 1;
}

void LevelFriendsRankScene::receiveKeyCode(int key) {
    switch (key) {
        case RemoteKey::Back:
            onKeyBackReleased();
            break;
        case RemoteKey::Left:
            focusCard(m_focus - 1);
            break;
        case RemoteKey::Right:
            focusCard(m_focus + 1);
            break;
        default:
            // Confirm takes the same path as a tap on the card's head, through open().
            if (RemoteKey::isConfirm(key) && m_focus >= 0 &&
                m_focus < static_cast<int>(m_cards.size()))
                m_cards[m_focus]->open();
            break;
    }
}
