/*
 * Lists the saved games and lets the player open or delete one, by touch or by remote key. The
 * list alternates separator and record, starting with a separator, so records lie at odd indices
 * and, in the 1-based m_listPosition, at 2, 4, 6 and so on; keys therefore step by two.
 * m_focusArea sends keys to the button bar (1) or to the list (2). Keys end in the same handlers
 * as touches, so both obey m_moved, m_deletePressed and m_leaving. A record's file name travels in
 * its label_name text, which opening and deleting read back.
 */
#include "table/ReplayScene.h"

#include <android/log.h>

#include <cctype>
#include <ctime>

#include "board/RemoteKey.h"
#include "engine/Director.h"
#include "engine/MaskedSprite.h"
#include "engine/Sprite.h"
#include "engine/ui/LayoutReader.h"
#include "table/BaseGame.h"
#include "table/FupanGameScene.h"
#include "table/TableServices.h"
#include "util/StringHelper.h"
#include "util/Utils.h"

using engine::ui::Widget;

#define LOG_TAG "ReplayScene"
#define LOGD(...) __android_log_print(ANDROID_LOG_DEBUG, LOG_TAG, __VA_ARGS__)

namespace {

// Looks among direct children and gives null for a missing parent, a missing child or one that is
// not a Widget. Callers rely on that null to skip separators, which have no delete button.
Widget* childWidget(engine::Node* parent, const char* name) {
    return parent ? dynamic_cast<Widget*>(parent->getChildByName(name)) : nullptr;
}

// Set on separators so that deleteItem can recognise the one behind a record.
constexpr int kSeparatorTag = 1;
constexpr const char* kSeparator = "chess_replayscene_new/chess_replayscene_sep.ExportJson";
constexpr const char* kItemBlack = "chess_replayscene_new/chess_replayscene_item_black.ExportJson";
constexpr const char* kItemRed = "chess_replayscene_new/chess_replayscene_item_red.ExportJson";
constexpr int kItemBegan = 0;
constexpr int kItemReleased = 1;
constexpr int kItemMoved = 2;
constexpr int kButtonBegan = 0;
constexpr int kButtonEnded = 2;

// Picture-cache names are the 32 lowercase hex digits of an MD5.
bool isCacheName(const std::string& name) {
    if (name.size() != 32) return false;
    // isxdigit accepts A to F as well, so isupper has to turn those away. The casts matter because
    // the ctype functions are undefined for a negative char.
    for (char c : name)
        if (!std::isxdigit(static_cast<unsigned char>(c)) ||
            std::isupper(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The opponent of a single-player record is a packaged picture: its plain file name only.
bool isPackagedPictureName(const std::string& name) {
    // A slash fails the character test below, so a name can't lead into another directory.
    if (name.empty() || name.size() > 64 || name.find("..") != std::string::npos) return false;
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) || c == '_' || c == '-' || c == '.')) return false;
    }
    // The length test refuses a bare ".png"; "a.png" is the shortest form that passes.
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
}

// Formats seconds since the epoch in the device's local time zone. tm_mon counts from 0, hence the
// + 1: 5 March, 09:07 gives "03月05日 09:07".
std::string dateText(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    char out[32];
    std::snprintf(out, sizeof out, "%02d月%02d日 %02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                  tm.tm_min);
    return out;
}

void setText(Widget* item, const char* name, const std::string& text) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(item->getChildByName(name)))
        label->setString(text);
}

engine::Sprite* defaultHead() {
    return engine::MaskedSprite::create(engine::Sprite::create("defaultHead.png"), "head_mask.png");
}

}  // namespace

ReplayScene* ReplayScene::create() {
    return createScene<ReplayScene>();
}

ReplayScene::~ReplayScene() = default;

// The saved data must be loaded before updateReplayInfos builds the list, and the list must be
// built before lvSetFocus can find a record to frame. Both button frames are hidden first because
// setFocus only ever shows one.
bool ReplayScene::init() {
    if (!BaseScene::init(LAYOUT)) return false;
    m_model.reLoadSaveData();
    addFullScreenBackground("common_bg_new2.jpg");
    m_listFrame = getNodeByName("image_replay");
    m_list = dynamic_cast<engine::ui::ListView*>(getNodeByName("lv_replay"));
    m_emptyLabel = dynamic_cast<engine::ui::Text*>(getNodeByName("label_empty"));
    m_returnButton = getNodeByName("btn_return");
    m_editButton = dynamic_cast<engine::ui::Button*>(getNodeByName("btn_edit"));
    m_editFrame = getNodeByName("btn_eidt_select");
    m_returnFrame = getNodeByName("btn_return_select");
    if (m_list) {
        // Two listeners share one handler: this one reports the start and end of a press on an
        // item, the next one reports scrolling, so that a drag ending on a record doesn't open it.
        m_list->addEventListener([this](engine::Ref* sender, engine::ui::ListView::EventType type) {
            onListViewItemEvent(sender,
                                type == engine::ui::ListView::EventType::ON_SELECTED_ITEM_START
                                    ? kItemBegan
                                    : kItemReleased);
        });
        m_list->addEventListener(
            [this](engine::Ref* sender, engine::ui::ScrollView::EventType type) {
                if (type == engine::ui::ScrollView::EventType::SCROLLING)
                    onListViewItemEvent(sender, kItemMoved);
            });
    }
    if (m_emptyLabel) {
        m_emptyLabel->setString(EMPTY_TEXT);
        Utils::setTextMediumFont(m_emptyLabel);
        m_emptyLabel->setVisible(false);
    }
    addBtnEventListener(m_returnButton);
    addBtnEventListener(m_editButton);
    setEditPictures(false);
    if (m_editFrame) m_editFrame->setVisible(false);
    if (m_returnFrame) m_returnFrame->setVisible(false);
    scaleToFitScene(true);
    updateReplayInfos();

    m_editMode = false;
    // Position 2 is index 1, the first record; index 0 holds its separator. It is set even for an
    // empty list, as the Down key reads it when moving from the buttons into the list.
    m_listPosition = 2;
    if (m_model.getSaveCount() == 0) {
        m_focusArea = 1;
        m_buttonIndex = 1;
        setFocus(1);
    } else {
        m_focusArea = 2;
        m_buttonIndex = 2;
        lvSetFocus(2, false);
    }
    return true;
}

void ReplayScene::setEditPictures(bool edit) {
    if (!m_editButton) return;
    if (edit) {
        m_editButton->loadTextures("chess_replayscene_new/replay_edit_ok.png",
                                   "chess_replayscene_new/replay_edit_ok_sel.png", "");
    } else {
        m_editButton->loadTextures("chess_replayscene_new/replay_edit.png",
                                   "chess_replayscene_new/replay_edit_sel.png", "");
    }
}

// Called both when nothing was saved and when the last record is deleted; the edit button then
// drops its "ok" picture, since no delete buttons are left to hide.
void ReplayScene::showEmpty() {
    if (m_emptyLabel) m_emptyLabel->setVisible(true);
    setEditPictures(false);
}

void ReplayScene::relayoutControls() {
    int w = 1400, h = 800;
    if (!Utils::isiPadAdaptation()) Utils::getCurDeviceWindowSize(w, h);
    if (w <= 0 || h <= 0) return;
    // With w 1400 and h 800, s is (457.1 - 210) / 590, about 0.42: the frame keeps 42% of its
    // height and frame_bottom moves up by the 58% that was lost. The scale applies to the current
    // height, so it isn't meant to be applied twice to the same frame.
    const float s = (static_cast<float>(h) * 800.0f / static_cast<float>(w) - 210.0f) / 590.0f;
    if (!m_listFrame) return;
    const engine::Size size = m_listFrame->getContentSize();
    const int old = static_cast<int>(size.height);
    m_listFrame->setContentSize(engine::Size(size.width, size.height * s));
    if (Widget* bottom = getNodeByName("frame_bottom"))
        bottom->setPositionY(bottom->getPositionY() - (old * s - old));
}

// Puts a head picture over the marker child, whose position and z-order it takes over; without the
// marker nothing is added. A packaged picture is loaded by its plain name, another one from the
// writable "file" directory. An empty, malformed or missing name falls back to the default head.
void ReplayScene::addHead(Widget* item, const char* marker, const std::string& head,
                          bool packagedPicture) {
    engine::Node* mark = item->getChildByName(marker);
    if (!mark) return;
    engine::Sprite* picture = nullptr;
    if (head.empty()) {
        picture = defaultHead();
    } else if (packagedPicture) {
        if (isPackagedPictureName(head))
            picture = Utils::getHeadSprite(engine::Sprite::create(head));
        if (!picture) picture = defaultHead();
    } else {
        // The name is checked before the file is looked up, so only a 32-digit cache name is ever
        // opened from this directory.
        const std::string path = Utils::getWritableDir("file") + head;
        if (isCacheName(head) && Utils::isFileExist(path, true))
            picture = Utils::getHeadSprite(engine::Sprite::create(path));
        else
            picture = defaultHead();
    }
    if (!picture) return;
    picture->setPosition(mark->getPosition());
    // The picture goes one step above the marker and the mask two, so the mask is drawn over the
    // picture.
    item->addChild(picture, mark->getLocalZOrder() + 1);
    if (engine::Sprite* mask = engine::Sprite::create("commhead_mask.png")) {
        mask->setPosition(mark->getPosition());
        item->addChild(mask, mark->getLocalZOrder() + 2);
    }
}

// Builds one list row by cloning the layout, black for result 1 and red for the others. Returns
// null when the layout can't be loaded, and the caller then adds no row.
Widget* ReplayScene::makeItem(const TQiJuInfo& info, int index) {
    Widget* layout =
        engine::ui::LayoutReader::widgetFromJsonFile(info.result == 1 ? kItemBlack : kItemRed);
    Widget* item = layout ? layout->clone() : nullptr;
    if (!item) return nullptr;
    item->setTag(index);
    setText(item, "label_title", info.title.empty() ? "未知" : info.title);
    setText(item, "label_date", dateText(info.time));
    for (auto [name, text] : {std::pair{"label_name_left", &info.myName},
                              std::pair{"label_name_right", &info.otherName}}) {
        if (auto* label = dynamic_cast<engine::ui::Text*>(item->getChildByName(name)))
            label->setString(StringHelper::clipStringByHanziNumber(*text, label, 5));
    }
    if (auto* state = dynamic_cast<engine::ui::ImageView*>(item->getChildByName("image_state"))) {
        // 0 is a win, 1 a loss, and every other value shows as a draw.
        state->loadTexture(info.result == 0   ? "chess_replayscene_new/win.png"
                           : info.result == 1 ? "chess_replayscene_new/lost.png"
                                              : "chess_replayscene_new/draw.png");
    }
    // This text is the row's key, not just a caption: openItem and deleteItem take the file name
    // from it, so it must stay unclipped and unchanged.
    setText(item, "label_name", info.fileName);
    addHead(item, "image_head_left", info.myHeadUrl, false);
    // For a single-player record the opponent's head is a packaged picture; my own head comes from
    // the cache in either case.
    addHead(item, "image_head_right", info.otherHeadUrl, info.single != 0);
    addListViewBtnEventListener(childWidget(item, "btn_delete"));
    return item;
}

// Rebuilds the rows from the model, each record preceded by its separator: two records give
// separator, record, separator, record. The key handling and deleteItem depend on this order.
void ReplayScene::updateReplayInfos() {
    if (m_model.getSaveCount() == 0) {
        showEmpty();
        return;
    }
    if (!m_list) return;
    m_list->removeAllItems();
    Widget* sepLayout = engine::ui::LayoutReader::widgetFromJsonFile(kSeparator);
    for (int i = 0; i < m_model.getSaveCount(); ++i) {
        const TQiJuInfo* info = m_model.getSaveInfoAt(i);
        if (!info) continue;
        if (Widget* sep = sepLayout ? sepLayout->clone() : nullptr) {
            sep->setTag(kSeparatorTag);
            m_list->pushBackCustomItem(sep);
        }
        if (Widget* item = makeItem(*info, i)) m_list->pushBackCustomItem(item);
    }
}

// Only BEGAN and ENDED are passed on. After a cancelled touch m_deletePressed therefore stays set
// until the next kItemBegan clears it.
void ReplayScene::addListViewBtnEventListener(Widget* widget) {
    if (!widget) return;
    widget->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::BEGAN) onListViewBtnEventCallBack(sender, kButtonBegan);
        if (type == Widget::TouchEventType::ENDED) onListViewBtnEventCallBack(sender, kButtonEnded);
    });
}

// Takes a 1-based position: 2 gives index 1. Anything below 1 gives null.
Widget* ReplayScene::itemAt(int position) const {
    if (!m_list || position < 1) return nullptr;
    return m_list->getItem(position - 1);
}

void ReplayScene::openItem(Widget* item) {
    if (!item || m_leaving) return;
    auto* name = dynamic_cast<engine::ui::Text*>(item->getChildByName("label_name"));
    if (!name) return;  // a separator
    const std::string file = name->getString();
    // The name is checked before it reaches the replay scene; a text that is no record name opens
    // nothing.
    if (!BaseGame::isRecordName(file)) {
        LOGD("not a record name, nothing opened");
        return;
    }
    FupanGameScene* replay = FupanGameScene::create(file, false);
    if (!replay) return;
    // Set only once the new scene exists, so a failed create leaves this scene usable, while a
    // second press after a successful one is ignored.
    m_leaving = true;
    engine::Director::getInstance()->replaceScene(replay);
}

// A press opens a record only if neither a scroll nor a delete press came between its start and
// its release. The record is the list's currently selected one, which lvSetFocus also sets for the
// keys.
void ReplayScene::onListViewItemEvent(engine::Ref* sender, int kind) {
    if (kind == kItemBegan) {
        m_moved = false;
        m_deletePressed = false;
    } else if (kind == kItemMoved) {
        m_moved = true;
    } else if (kind == kItemReleased) {
        if (m_leaving || m_deletePressed || m_moved || sender != m_list || !m_list) return;
        const ssize_t index = m_list->getCurSelectedIndex();
        if (index < 0) return;
        openItem(m_list->getItem(index));
    }
}

// Removes the record from the model first, then its row together with one separator, so that the
// alternation survives.
void ReplayScene::deleteItem(Widget* item) {
    if (!item || !m_list) return;
    if (auto* name = dynamic_cast<engine::ui::Text*>(item->getChildByName("label_name")))
        m_model.removeSaveInfo(name->getString());
    const ssize_t i = m_list->getIndex(item);
    if (i < 0) return;
    const auto& items = m_list->getItems();
    // The higher index goes first so that i still points at the record. With separator, record,
    // separator, record, deleting index 1 removes 2 and then 1; deleting index 3, which has
    // nothing behind it, removes 3 and then 2. Either way one separator and one record remain.
    if (i + 1 < static_cast<ssize_t>(items.size()) &&
        items[static_cast<size_t>(i) + 1]->getTag() == kSeparatorTag) {
        m_list->removeItem(i + 1);
        m_list->removeItem(i);
    } else {
        m_list->removeItem(i);
        if (i >= 1) m_list->removeItem(i - 1);
    }
    if (m_list->getItems().empty()) {
        showEmpty();
        return;
    }
    // The focus stays on a record: the last one when it was past the end.
    const int lastPosition = static_cast<int>(m_list->getItems().size());
    if (m_focusArea == 2 && m_listPosition > lastPosition) m_listPosition = lastPosition;
}

void ReplayScene::onListViewBtnEventCallBack(engine::Ref* sender, int kind) {
    if (kind == kButtonBegan) {
        m_deletePressed = true;
        return;
    }
    if (kind != kButtonEnded) return;
    m_deletePressed = false;
    auto* button = dynamic_cast<Widget*>(sender);
    // The button is a direct child of its row, so its parent is the item to delete.
    deleteItem(button ? dynamic_cast<Widget*>(button->getParent()) : nullptr);
}

void ReplayScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    if (sender == m_returnButton) {
        leave();
        return;
    }
    if (sender != m_editButton || !m_list) return;
    bool lastVisible = false;
    bool any = false;
    // Flips every record's delete button; separators have none and are skipped. m_editMode follows
    // the buttons' actual visibility, and with no record at all the button keeps its normal
    // picture.
    for (Widget* item : m_list->getItems()) {
        Widget* del = childWidget(item, "btn_delete");
        if (!del) continue;
        del->setVisible(!del->isVisible());
        m_editMode = del->isVisible();
        lastVisible = del->isVisible();
        any = true;
    }
    setEditPictures(any && lastVisible);
}

// m_leaving is shared with openItem, so only one scene change can start. It stays false when no
// lobby is created, and the player can try again.
void ReplayScene::leave() {
    if (m_leaving) return;
    BaseScene* lobby = TableServices::get()->createLobbyScene();
    if (!lobby) return;
    m_leaving = true;
    engine::Director::getInstance()->replaceScene(lobby);
}

int ReplayScene::onKeyBackReleased() {
    leave();
    return 1;
}

// Shows a frame but neither hides the other one nor updates m_buttonIndex; callers pair it with
// cancelFocus and set the index themselves. Button 1 is return, 2 is edit.
void ReplayScene::setFocus(int button) {
    if (button == 1 && m_returnFrame) m_returnFrame->setVisible(true);
    if (button == 2 && m_editFrame) m_editFrame->setVisible(true);
}

void ReplayScene::cancelFocus(int button) {
    if (button == 1 && m_returnFrame) m_returnFrame->setVisible(false);
    if (button == 2 && m_editFrame) m_editFrame->setVisible(false);
}

// Selects the row as well as framing it, because the Ok key opens whatever getCurSelectedIndex
// returns. In edit mode the frame goes on the delete button instead of the row.
void ReplayScene::lvSetFocus(int position, bool edit) {
    if (!m_list) return;
    m_list->setCurSelectedIndex(position - 1);
    Widget* item = itemAt(position);
    if (!item) return;
    Widget* del = childWidget(item, "delete_select");
    Widget* frame = childWidget(item, "lv_select");
    if (edit && del) {
        del->setVisible(true);
    } else if (frame) {
        frame->setVisible(true);
    }
}

// Needs the same edit value as the matching lvSetFocus, since that value decides which of the two
// frames is hidden.
void ReplayScene::lvCancelFocus(int position, bool edit) {
    Widget* item = itemAt(position);
    if (!item) return;
    Widget* del = childWidget(item, "delete_select");
    Widget* frame = childWidget(item, "lv_select");
    if (edit && del) {
        del->setVisible(false);
    } else if (frame) {
        frame->setVisible(false);
    }
}

void ReplayScene::receiveKeyCode(int keyCode) {
    if (m_focusArea == 2) {
        handleLvkeycode(keyCode);
        return;
    }
    switch (keyCode) {
        case RemoteKey::Back:
            onKeyBackReleased();
            break;
        case RemoteKey::Left:
            if (m_buttonIndex == 2) {
                cancelFocus(2);
                m_buttonIndex = 1;
                setFocus(1);
            }
            break;
        case RemoteKey::Right:
            if (m_buttonIndex == 1) {
                cancelFocus(1);
                m_buttonIndex = 2;
                setFocus(2);
            }
            break;
        case RemoteKey::Down:
            // The list is entered only from the edit button and only when it has rows; focus
            // returns to the position it was left at.
            if (m_buttonIndex == 2 && m_list && !m_list->getItems().empty()) {
                cancelFocus(2);
                m_focusArea = 2;
                lvSetFocus(m_listPosition, m_editMode);
            }
            break;
        case RemoteKey::Ok:
        case RemoteKey::Enter:
            // Plays the end of a touch, so a key press runs the same code as a tap.
            onBtnEventCallBack(m_buttonIndex == 1 ? m_returnButton : m_editButton,
                               Widget::TouchEventType::ENDED);
            break;
        default:
            break;
    }
}

void ReplayScene::handleLvkeycode(int keyCode) {
    const int n = m_list ? static_cast<int>(m_list->getItems().size()) : 0;
    // A reference, so the steps below move m_listPosition itself.
    int& p = m_listPosition;
    // Scrolls once the position is past 6. With n = 10, position 8 gives (800 - 600) / 4 = 50
    // percent and position 10 gives 100. The n > 6 test also keeps the divisor above zero; the
    // division is done in integers.
    auto scrollTo = [this, n](int position) {
        if (position > 6 && n > 6 && m_list)
            m_list->scrollToPercentVertical(static_cast<float>((position * 100 - 600) / (n - 6)),
                                            0.3f, true);
    };
    switch (keyCode) {
        case RemoteKey::Back:
            onKeyBackReleased();
            break;
        case RemoteKey::Up:
            lvCancelFocus(p, m_editMode);
            // Above the first record lies only its separator, so Up leaves the list for the edit
            // button.
            if (p <= 2) {
                m_focusArea = 1;
                m_buttonIndex = 2;
                setFocus(2);
            } else {
                p -= 2;
                lvSetFocus(p, m_editMode);
                scrollTo(p);
                // scrollTo does nothing at position 2, so the top is reached here, bringing the
                // first separator back into view.
                if (p == 2 && m_list) m_list->scrollToTop(0.3f, true);
            }
            break;
        case RemoteKey::Down:
            // Needs another separator and record below: with n = 4, position 2 moves on to 4, and
            // 4 stays.
            if (p + 1 < n) {
                lvCancelFocus(p, m_editMode);
                p += 2;
                lvSetFocus(p, m_editMode);
                scrollTo(p);
            }
            break;
        case RemoteKey::Left:
            lvCancelFocus(p, m_editMode);
            m_focusArea = 1;
            m_buttonIndex = 1;
            setFocus(1);
            break;
        case RemoteKey::Ok:
        case RemoteKey::Enter: {
            Widget* item = itemAt(p);
            Widget* del = item ? childWidget(item, "btn_delete") : nullptr;
            if (m_editMode && del) {
                // The frame is cleared before the delete because afterwards this position may hold
                // another row or none.
                lvCancelFocus(p, m_editMode);
                onListViewBtnEventCallBack(del, kButtonBegan);
                onListViewBtnEventCallBack(del, kButtonEnded);
                m_focusArea = 1;
                m_buttonIndex = 2;
                setFocus(2);
                // After the last record went, the focus is on the button bar already.
            } else {
                // The began event clears an m_moved or m_deletePressed left from earlier, which
                // would otherwise make the release do nothing.
                onListViewItemEvent(m_list, kItemBegan);
                onListViewItemEvent(m_list, kItemReleased);
            }
            break;
        }
        default:
            break;
    }
}
