/*
 * Builds the panel of a table's viewers and turns touches and remote keys on it into mute flags
 * and profile requests. show() fills the rows from the viewer records in GameInfoModel; the mute
 * paths write bMask in those records and refreshButtons() repaints the rows from them. The header
 * is list item 0, so viewer n stands at item n + 1, a shift the repainting and the key handling
 * rely on. Heads without a cached file are requested while rows are built, wait in m_pending and
 * are swapped in by onDownloadFinish(). hide() drops these entries with the widgets, because they
 * hold raw row pointers.
 */
#include "table/LookersList.h"

#include <algorithm>
#include <string>

#include "board/RemoteKey.h"
#include "engine/MaskedSprite.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "frame/BaseScene.h"
#include "models/GameInfoModel.h"
#include "util/DownloadManger.h"
#include "util/MD5Run.h"
#include "util/Utils.h"

using engine::Vec2;
using engine::ui::Text;
using engine::ui::Widget;
using ZorOdariCommProto::TPlayerInfo;

namespace {

// Takes a null root, so lookups can be chained on a closed list or a missing item and simply end
// in null.
Widget* child(Widget* root, const char* name) {
    return root ? engine::ui::Helper::seekWidgetByName(root, name) : nullptr;
}

// A reference to the model's own vector, not a copy: writing bMask through it changes the state
// the rest of the table sees.
std::vector<TPlayerInfo>& viewers() {
    return *GameInfoModel::Get()->getViewerInfos();
}

// The cache file is named after the MD5 of the head's address, so the same address leads to the
// same file. The 33 bytes have room for 32 hex digits and the closing zero.
std::string cacheName(const std::string& url) {
    char out[33] = {};
    MD5Run(reinterpret_cast<const unsigned char*>(url.c_str()), out);
    return Utils::getWritableDir("file") + out;
}

// getLvIndex delivers both forms in one call, the number as its result and the title through the
// second argument; asTitle picks one.
std::string levelText(int rankPoint, bool asTitle) {
    std::string title;
    const int index = Utils::getLvIndex(rankPoint, title);
    return asTitle ? title : std::to_string(index);
}

}  // namespace

LookersList::LookersList(BaseScene& owner, DownloadRespHandler* handler, Style style,
                         std::function<void(const TPlayerInfo*)> openProfile)
    : m_owner(owner), m_handler(handler), m_style(style), m_openProfile(std::move(openProfile)) {
    // The capacity reserved here doubles as the limit buildRow() puts on waiting downloads.
    // Erasing and clearing entries leave it unchanged, so the limit also holds when the list is
    // opened again.
    m_pending.reserve(10);
}

// Does not take the panel off the owner. The row listeners hold this object's address, so the
// owner has to call hide() before the list object goes.
LookersList::~LookersList() {
    if (DownloadManger* dm = DownloadManger::peekDownloadManger())
        if (m_handler) dm->cancelTask(m_handler);
}

// The panel is looked up by tag each time and not remembered, so isOpen() stays right even if
// something else removes the node from the owner.
Widget* LookersList::root() const {
    return dynamic_cast<Widget*>(m_owner.getChildByTag(kTag));
}

bool LookersList::isOpen() const {
    return root() != nullptr;
}

void LookersList::setPictures(Widget* w, const char* normal, const char* pressed) const {
    if (auto* b = dynamic_cast<engine::ui::Button*>(w))
        b->loadTextures(std::string(m_style.buttonFolder) + normal,
                        std::string(m_style.buttonFolder) + pressed, "");
}

// index is the viewer's place in the model's vector, not the item's place in the list. It is
// stored as the tag of the mute and head buttons, and their handlers read it back from there.
void LookersList::buildRow(int index, Widget* item, TPlayerInfo& info) {
    Widget* headSlot = child(item, "image_head");
    const Vec2 at = headSlot ? headSlot->getPosition() : Vec2(50, 52);
    const std::string cache = info.sHeadUrl.empty() ? std::string() : cacheName(info.sHeadUrl);
    engine::Sprite* picture =
        !cache.empty() && Utils::isFileExist(cache, true) ? engine::Sprite::create(cache) : nullptr;
    // A cached picture is used at once. Otherwise the default head goes in under kPendingHeadTag,
    // so that onDownloadFinish() can find it and take over its position.
    if (picture) {
        if (engine::Sprite* round = Utils::getHeadSprite(picture)) {
            round->setPosition(at);
            item->addChild(round, 2);
        }
    } else if (engine::Sprite* plain = engine::Sprite::create("defaultHead.png")) {
        engine::Sprite* head = engine::MaskedSprite::create(plain, "head_mask.png");
        // When the mask cannot be applied the unmasked default picture serves as the head, so the
        // row still shows one.
        if (!head) head = plain;
        head->setPosition(at);
        item->addChild(head, 2, kPendingHeadTag);
        // Once as many heads wait as the vector has capacity for, further rows keep the default
        // head. With a capacity of 10 and 12 uncached heads, the last two are not requested until
        // the list is built again.
        if (!info.sHeadUrl.empty() && m_handler && m_pending.size() < m_pending.capacity()) {
            if (DownloadRequestInfo* rq = DownloadRequestInfo::create()) {
                // The user's number is the request id; onDownloadFinish() matches the answer to
                // the row by it.
                rq->id = info.tUserID.uUin;
                rq->url = info.sHeadUrl;
                rq->handler = m_handler;
                DownloadManger::sharedDownloadManger()->addTask(rq);
                m_pending.push_back({item, info.tUserID.uUin});
            }
        }
    }
    if (auto* name = dynamic_cast<Text*>(child(item, "label_name"))) name->setString(info.sName);
    if (auto* level = dynamic_cast<Text*>(child(item, "label_level")))
        level->setString(levelText(info.iRankPoint, m_style.levelTitle));
    if (Widget* state = child(item, "btn_state")) {
        // While mute all is on the single buttons are hidden, and toggleOne() refuses changes as
        // well.
        state->setVisible(!m_muteAll);
        if (info.bMask)
            setPictures(state, "no_shut_up.png", "no_shut_up_sel.png");
        else
            setPictures(state, "shut_up.png", "shut_up_sel.png");
        state->setTag(index);
        state->setTouchEnabled(true);
        state->addTouchEventListener(
            [this](engine::Ref* s, Widget::TouchEventType t) { onMuteButton(s, t); });
    }
    if (Widget* button = child(item, "image_button")) {
        button->setTag(index);
        button->setTouchEnabled(true);
        button->addTouchEventListener(
            [this](engine::Ref* s, Widget::TouchEventType t) { onHeadButton(s, t); });
    }
}

void LookersList::show() {
    if (isOpen()) return;
    Widget* list = engine::ui::LayoutReader::widgetFromJsonFile(m_style.layout);
    if (!list) return;
    m_row = 0;
    m_onMute = true;
    list->setPosition(Vec2(0, 0));
    m_owner.addChild(list, 10, kTag);
    m_owner.addBtnEventListener(child(list, m_style.background));
    if (Widget* panel = child(list, m_style.panel)) panel->setPosition(Vec2(515, 52));
    if (auto* bk = dynamic_cast<engine::ui::ImageView*>(child(list, "image_bk")))
        bk->loadTexture(m_style.panelPicture);
    auto* lv = dynamic_cast<engine::ui::ListView*>(child(list, "lv_lookers"));
    std::vector<TPlayerInfo>& all = viewers();
    // Without viewers the panel still opens and shows the empty picture. It counts as open, so
    // hide() closes it as usual.
    if (all.empty() || !lv) {
        if (Widget* empty = child(list, "image_empty")) empty->setVisible(true);
        return;
    }
    if (Widget* header = engine::ui::LayoutReader::widgetFromJsonFile(m_style.header)) {
        if (auto* num = dynamic_cast<Text*>(child(header, "label_num")))
            num->setString(std::to_string(static_cast<int>(all.size())));
        if (Widget* state = child(header, "btn_state")) {
            if (m_muteAll)
                setPictures(state, "no_shut_up_all.png", "no_shut_up_all_sel.png");
            else
                setPictures(state, "shut_up_all.png", "shut_up_all_sel.png");
            // -1 marks the header's button; the rows carry tags from 0 up, so onMuteButton() can
            // serve both.
            state->setTag(-1);
            state->setTouchEnabled(true);
            state->addTouchEventListener(
                [this](engine::Ref* s, Widget::TouchEventType t) { onMuteButton(s, t); });
        }
        // The highlight starts on row 0, so the header's frame is lit here without a call to
        // highlight().
        if (Widget* bg = child(header, "btn_state_bg")) bg->setVisible(true);
        lv->pushBackCustomItem(header);
    }
    for (size_t i = 0; i < all.size(); ++i)
        if (Widget* item = engine::ui::LayoutReader::widgetFromJsonFile(m_style.item)) {
            buildRow(static_cast<int>(i), item, all[i]);
            lv->pushBackCustomItem(item);
        }
}

bool LookersList::hide() {
    Widget* list = root();
    if (list) list->removeFromParent();
    if (DownloadManger* dm = DownloadManger::peekDownloadManger())
        if (m_handler) dm->cancelTask(m_handler);
    // The entries point at rows of the panel just removed, so a late download must not find them.
    m_pending.clear();
    return list != nullptr;
}

// Closing and opening again also puts the highlight back on row 0 and requests the missing heads
// anew.
void LookersList::rebuild() {
    if (!isOpen()) return;
    hide();
    show();
}

bool LookersList::onDownloadFinish(unsigned int id, const char* path) {
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it->id != id) continue;
        // The row is copied out first, because erase() invalidates the iterator.
        Widget* item = it->item;
        m_pending.erase(it);
        Vec2 at(50, 52);
        if (engine::Node* old = item->getChildByTag(kPendingHeadTag)) {
            at = old->getPosition();
            old->setVisible(false);
        }
        if (engine::Sprite* picture = path ? engine::Sprite::create(path) : nullptr)
            if (engine::Sprite* round = Utils::getHeadSprite(picture)) {
                round->setPosition(at);
                item->addChild(round, 2);
            }
        return true;
    }
    return false;
}

void LookersList::refreshButtons() {
    Widget* list = root();
    auto* lv = dynamic_cast<engine::ui::ListView*>(child(list, "lv_lookers"));
    if (!lv) return;
    std::vector<TPlayerInfo>& all = viewers();
    for (size_t i = 0; i < lv->getItems().size(); ++i) {
        Widget* state = child(lv->getItem(static_cast<ssize_t>(i)), "btn_state");
        if (!state) continue;
        if (i == 0) {
            if (m_muteAll)
                setPictures(state, "no_shut_up_all.png", "no_shut_up_all_sel.png");
            else
                setPictures(state, "shut_up_all.png", "shut_up_all_sel.png");
            continue;
        }
        // Item 0 was the header, so item 3 shows viewer 2. The bounds check covers a model that
        // has become shorter since the rows were built.
        const size_t v = i - 1;
        const bool muted = v < all.size() && all[v].bMask;
        state->setVisible(!m_muteAll);
        if (muted && !m_muteAll)
            setPictures(state, "no_shut_up.png", "no_shut_up_sel.png");
        else
            setPictures(state, "shut_up.png", "shut_up_sel.png");
    }
}

// Overwrites every single mute: a viewer muted alone before is unmuted too when mute all goes off.
void LookersList::setMuteAll(bool on) {
    m_muteAll = on;
    for (TPlayerInfo& v : viewers()) v.bMask = on;
    refreshButtons();
}

// With mute all off the single mutes are left as they are. The buttons are not repainted here.
void LookersList::applyMuteAll() {
    if (!m_muteAll) return;
    for (TPlayerInfo& v : viewers()) v.bMask = true;
}

void LookersList::toggleOne(int index) {
    std::vector<TPlayerInfo>& all = viewers();
    // The index comes from a tag set when the row was built, so it is checked against the vector
    // as it is now.
    if (m_muteAll || index < 0 || index >= static_cast<int>(all.size())) return;
    all[index].bMask = !all[index].bMask;
    refreshButtons();
}

void LookersList::onMuteButton(engine::Ref* sender, Widget::TouchEventType type) {
    auto* w = dynamic_cast<Widget*>(sender);
    if (type != Widget::TouchEventType::ENDED || !w) return;
    if (w->getTag() == -1)
        setMuteAll(!m_muteAll);
    else
        toggleOne(w->getTag());
}

void LookersList::onHeadButton(engine::Ref* sender, Widget::TouchEventType type) {
    auto* w = dynamic_cast<Widget*>(sender);
    std::vector<TPlayerInfo>& all = viewers();
    if (type != Widget::TouchEventType::ENDED || !w || !m_openProfile) return;
    // The callback gets a pointer into the model's vector, which holds only until that vector
    // changes.
    if (w->getTag() >= 0 && w->getTag() < static_cast<int>(all.size()))
        m_openProfile(&all[w->getTag()]);
}

// Works on the current m_row and m_onMute. A caller that moves the highlight must therefore switch
// it off first, change the fields, then switch it on. Switching off hides the frames of both
// columns.
void LookersList::highlight(bool show) {
    auto* lv = dynamic_cast<engine::ui::ListView*>(child(root(), "lv_lookers"));
    if (!lv || m_row < 0 || m_row >= static_cast<int>(lv->getItems().size())) return;
    Widget* item = lv->getItem(m_row);
    Widget* state = child(item, "btn_state");
    // Rows without a visible mute button take the head column.
    const bool onMute = m_row == 0 || (m_onMute && state && state->isVisible());
    if (Widget* f = child(item, "btn_state_bg")) f->setVisible(show && onMute);
    if (Widget* f = child(item, "image_head_bg")) f->setVisible(show && !onMute);
}

void LookersList::receiveKeyCode(int key) {
    std::vector<TPlayerInfo>& all = viewers();
    const int count = static_cast<int>(all.size());
    if (count == 0) return;
    switch (key) {
        case RemoteKey::Up:
        case RemoteKey::Down: {
            // Row 0 is the header and rows 1 to count are viewers, so with 3 viewers the row runs
            // from 0 to 3 and stops at both ends.
            const int next = std::clamp(m_row + (key == RemoteKey::Down ? 1 : -1), 0, count);
            if (next == m_row) return;
            highlight(false);
            m_row = next;
            highlight(true);
            break;
        }
        case RemoteKey::Right:
            highlight(false);
            m_onMute = true;
            highlight(true);
            break;
        case RemoteKey::Left:
            // The header has no head column to move to.
            if (m_row == 0) return;
            highlight(false);
            m_onMute = false;
            highlight(true);
            break;
        default: {
            if (!RemoteKey::isConfirm(key)) return;
            Widget* state = nullptr;
            if (auto* lv = dynamic_cast<engine::ui::ListView*>(child(root(), "lv_lookers")))
                if (m_row < static_cast<int>(lv->getItems().size()))
                    state = child(lv->getItem(m_row), "btn_state");
            // The same rule as in highlight(), so a confirm acts on the column that is lit, even
            // when m_onMute points at a hidden button.
            const bool onMute = m_row == 0 || (m_onMute && state && state->isVisible());
            if (m_row == 0)
                setMuteAll(!m_muteAll);
            else if (onMute)
                toggleOne(m_row - 1);
            else if (m_openProfile)
                m_openProfile(&all[m_row - 1]);
            highlight(true);
            break;
        }
    }
}
