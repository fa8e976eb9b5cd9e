/*
 * Runs the chat panel from opening to sending. showChatPanel() builds it at GONE_Y and slides it
 * in; a send goes through onSendMsg(), which starts the closing slide and passes on the text and
 * voice name, while onClickBG() closes it and stores unsent text in GameInfoModel for the next
 * init(). Slides go through slideTo(), and one to GONE_Y ends in finishSlideOut(), which removes
 * the panel. Touches are ignored and only Back works until init() has set m_built.
 */
#include "table/ChatScene.h"

#include <android/log.h>

#include <algorithm>
#include <cstdio>

#include "board/RemoteKey.h"
#include "engine/Action.h"
#include "engine/SpriteFrameCache.h"
#include "frame/DialogNewScene.h"
#include "frame/ManageMsg.h"
#include "frame/MsgId.h"
#include "models/GameInfoModel.h"
#include "models/PlayerInfoModel.h"
#include "session/MsgSDK.h"

using engine::ui::ImageView;
using engine::ui::ListView;
using engine::ui::ScrollView;
using engine::ui::TextField;
using engine::ui::Widget;

// Holds no reference; hideChatPanel(), finishSlideOut() and the destructor clear it so that it
// does not point to a removed panel.
ChatScene* ChatScene::s_open = nullptr;
void (*ChatScene::s_requestTalk)(const std::string&, const std::string&) = nullptr;

namespace {

constexpr const char* kLayout = "chess_chatscene_new/liaotian.ExportJson";
constexpr int kBackgroundTag = 148;
constexpr int kPanelTag = 149;
constexpr int kContainerTag = 153;
constexpr int kFaceButtonTag = 155;
constexpr int kPhraseButtonTag = 156;
constexpr int kSendButtonTag = 157;
constexpr int kFieldHolderTag = 158;
constexpr int kFaceListTag = 166;
constexpr int kPhraseListTag = 294;
constexpr int kTextFieldTag = 600;

// Focus 1 is the first phrase.
constexpr const char* kFrameNames[ChatScene::PHRASE_COUNT] = {
    "ImageView_599_10_1", "ImageView_599_10_0", "ImageView_599_10", "ImageView_599_9",
    "ImageView_599_8",    "ImageView_599_7",    "ImageView_599_6",  "ImageView_599_5",
    "ImageView_599_4",    "ImageView_599_3",    "ImageView_599_2",  "ImageView_599_1",
    "ImageView_599"};

// Accepts a null parent and gives null for a child that is no Widget, so lookups can be nested and
// checked once at the end.
Widget* childByTag(engine::Node* parent, int tag) {
    return parent ? dynamic_cast<Widget*>(parent->getChildByTag(tag)) : nullptr;
}

int characterCount(const std::string& text) {
    int count = 0;
    // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): a three-byte character
    // adds 1, not 3.
    for (unsigned char c : text) count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// The first text of a phrase item, itself or below it.
std::string textOf(engine::Node* node) {
    if (!node) return {};
    if (auto* text = dynamic_cast<engine::ui::Text*>(node)) return text->getString();
    if (auto* button = dynamic_cast<engine::ui::Button*>(node)) {
        // A button with an empty title does not end the search; its children are tried next.
        if (!button->getTitleText().empty()) return button->getTitleText();
    }
    // Depth first in child order, so the first text that is not empty wins.
    for (engine::Node* child : node->getChildren()) {
        std::string found = textOf(child);
        if (!found.empty()) return found;
    }
    return {};
}

}  // namespace

int ChatScene::getFaceID(std::string_view text) {
    return ChatFaceTable::getFaceID(text);
}

const char* ChatScene::getFaceImage(std::string_view code) {
    return ChatFaceTable::getFaceImage(code);
}

const char* ChatScene::getFaceStringByTag(int tag) {
    return ChatFaceTable::getFaceStringByTag(tag);
}

std::string ChatScene::phraseVoiceFile(int index, bool male) {
    // The "00" is a fixed prefix, not padding to a width: index 0 gives Male_001.mp3 and index 12
    // gives Male_0013.mp3.
    return std::string(male ? "Male_00" : "Female_00") + std::to_string(index + 1) + ".mp3";
}

bool ChatScene::isPhraseVoiceFile(std::string_view name) {
    for (int i = 0; i < PHRASE_COUNT; ++i) {
        // The whole name must match, case included, so a name with a path in front or anything
        // behind it is refused.
        if (name == phraseVoiceFile(i, true) || name == phraseVoiceFile(i, false)) return true;
    }
    return false;
}

std::string ChatScene::strCountFix(const std::string& text, int n) {
    size_t at = 0;
    for (int count = 0; count < n && at < text.size(); ++count)
        at += static_cast<unsigned char>(text[at]) > 127 ? 2 : 1;
    // A high byte at the very end still counts as two and takes the position one past the text,
    // hence the min. With n = 2, one plain byte followed by a two-byte character is cut after 3
    // bytes.
    return text.substr(0, std::min(at, text.size()));
}

ChatScene* ChatScene::create() {
    return createScene<ChatScene>();
}

ChatScene::~ChatScene() {
    if (s_open == this) s_open = nullptr;
    // Pairs with the retains in init(). A list that is out of the container has no parent to
    // release it.
    if (m_faceList) m_faceList->release();
    if (m_phraseList) m_phraseList->release();
}

void ChatScene::loadFaceSheet() {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    if (!cache->isSpriteFramesWithFileLoaded(FACE_SHEET))
        cache->addSpriteFramesWithFile(FACE_SHEET);
}

bool ChatScene::init() {
    loadFaceSheet();
    if (!BaseScene::init(kLayout)) return false;
    for (int i = 0; i < PHRASE_COUNT; ++i) {
        m_frames[i] = dynamic_cast<ImageView*>(getNodeByName(kFrameNames[i]));
        // A layout without its frames gives a panel without lists; its buttons do nothing.
        if (!m_frames[i]) return true;
    }
    addBtnEventListener(m_rootWidget);
    m_panel = childByTag(m_rootWidget, kPanelTag);
    // m_panel may be null here; childByTag() passes that on as null.
    for (int tag : {kFaceButtonTag, kPhraseButtonTag, kSendButtonTag})
        addBtnEventListener(childByTag(m_panel, tag));
    if (Widget* bg = childByTag(m_rootWidget, kBackgroundTag)) addBtnEventListener(bg);

    m_textField =
        dynamic_cast<TextField*>(childByTag(childByTag(m_panel, kFieldHolderTag), kTextFieldTag));
    if (m_textField) {
        m_textField->setTextAreaSize(m_textField->getContentSize());
        m_textField->setTextHorizontalAlignment(engine::TextHAlignment::LEFT);
        m_textField->setTextVerticalAlignment(engine::TextVAlignment::CENTER);
        m_textField->addEventListener(
            [this](engine::Ref*, TextField::EventType type) { onTextFieldEvent(type); });
        // Brings back the text that keepText() stored when an earlier panel was closed without
        // sending.
        m_textField->setString(GameInfoModel::Get()->getChatContent());
    }

    m_container = childByTag(m_panel, kContainerTag);
    m_faceList = dynamic_cast<ScrollView*>(childByTag(m_container, kFaceListTag));
    m_phraseList = dynamic_cast<ListView*>(childByTag(m_container, kPhraseListTag));
    if (m_faceList) {
        // The retain must come before the removal below, or the list could be destroyed with its
        // parent's reference. It is put aside so that the panel opens with the phrases; showList()
        // puts it back.
        m_faceList->retain();
        engine::Node* items = m_faceList->getInnerContainer();
        for (engine::Node* item : items ? items->getChildren() : m_faceList->getChildren()) {
            if (auto* w = dynamic_cast<Widget*>(item)) {
                w->setTouchEnabled(true);
                addBtnEventListener(w);
            }
        }
        m_faceList->removeFromParentAndCleanup(false);
    }
    if (m_phraseList) {
        m_phraseList->retain();
        m_phraseList->setVisible(true);
        // Two listeners work together: this one sees an item pressed and released, the next one
        // sees scrolling in between and sets m_moved, which stops a drag from sending a phrase.
        m_phraseList->addEventListener(
            [this](engine::Ref*, ListView::EventType type) { onPhraseListEvent(type); });
        m_phraseList->addEventListener(
            [this](engine::Ref*, ScrollView::EventType type) { onPhraseScroll(type); });
    }
    m_focus = 1;
    m_selectedPhrase = 0;
    for (int i = 1; i <= PHRASE_COUNT; ++i) cancelFocus(i);
    setFocus(m_focus);
    scaleToFitScene(true);
    // Set last, because the touch and key handlers take it as the sign that the widgets above have
    // been looked up.
    m_built = true;
    return true;
}

bool ChatScene::showChatPanel(engine::Node* parent, const std::string& preset) {
    if (!parent) return false;
    hideChatPanel(parent);
    ChatScene* panel = create();
    if (!panel) return false;
    parent->addChild(panel, PANEL_ZORDER, PANEL_TAG);
    // The starting place must be set before the slide, which moves from wherever the panel stands.
    panel->setPositionY(GONE_Y);
    s_open = panel;
    panel->innerSetPanelVisible(true);
    // Comes after create(), so a preset replaces the stored text that init() put in the field.
    if (!preset.empty()) panel->setEditText(preset);
    return true;
}

bool ChatScene::hideChatPanel(engine::Node* parent) {
    ChatScene* panel = s_open;
    if (!panel || !parent || panel->getParent() != parent) return false;
    if (panel->m_textField) panel->m_textField->detachWithIME();
    s_open = nullptr;
    // May destroy the panel, so it is not touched after this.
    panel->removeFromParentAndCleanup(true);
    ManageMsg::Get()->appendMsg(MSG_CHAT_PANEL_CLOSED, 0, nullptr, 0);
    return true;
}

void ChatScene::setEditText(const std::string& text) {
    if (m_textField) m_textField->setString(text);
}

// --- sliding

void ChatScene::slideTo(float y) {
    // The newest slide wins. This also drops the finishSlideOut() waiting at the end of a closing
    // slide, so a panel sent back up is not removed.
    stopAllActions();
    setPositionY(getPositionY() - 1);
    m_targetY = y;
    engine::FiniteTimeAction* move =
        engine::MoveTo::create(SLIDE_SECONDS, engine::Vec2(getPositionX(), y));
    // Comparing floats exactly works because callers pass the GONE_Y constant itself, not a
    // computed height.
    if (y == GONE_Y) {
        runAction(
            engine::Sequence::create(move, engine::CallFunc::create([this] { finishSlideOut(); })));
    } else {
        // Scripted runs touch the panel's widgets only once it stands still.
        engine::CallFunc* inPlace = engine::CallFunc::create([y] {
            __android_log_print(ANDROID_LOG_INFO, "ChatScene", "chat panel in place: y %d",
                                static_cast<int>(y));
        });
        runAction(engine::Sequence::create(move, inPlace));
    }
}

void ChatScene::innerSetPanelVisible(bool visible) {
    slideTo(visible ? SHOWN_Y : GONE_Y);
}

void ChatScene::changePanelPosY(bool keyboardUp) {
    if (!keyboardUp && m_textField) m_textField->detachWithIME();
    slideTo(keyboardUp ? KEYBOARD_Y : SHOWN_Y);
}

void ChatScene::finishSlideOut() {
    __android_log_print(ANDROID_LOG_INFO, "ChatScene", "chat panel closed");
    if (s_open == this) s_open = nullptr;
    ManageMsg::Get()->appendMsg(MSG_CHAT_PANEL_CLOSED, 0, nullptr, 0);
    if (m_textField) m_textField->detachWithIME();
    // The action that calls this is the panel's own: leave removing to the end of the frame.
    retain();
    removeFromParentAndCleanup(true);
    autorelease();
}

// --- events

void ChatScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    auto* widget = dynamic_cast<Widget*>(sender);
    if (!widget || !m_built) return;
    const int tag = widget->getTag();
    if (type == Widget::TouchEventType::BEGAN) {
        // The background closes the panel on touch down, while the buttons wait for the release;
        // its own release is ignored below so that it does not act twice.
        if (tag == kBackgroundTag) onClickBG();
        return;
    }
    if (type != Widget::TouchEventType::ENDED) return;
    switch (tag) {
        case kFaceButtonTag:
            onClickFace();
            break;
        case kPhraseButtonTag:
            onClickCommonText();
            break;
        case kSendButtonTag:
            onClickSend();
            break;
        case kBackgroundTag:
            break;
        default:
            // Whatever is left is taken for an emoticon; checkFaceItemClick() does nothing when
            // the tag has no code.
            if (widget != m_rootWidget) checkFaceItemClick(sender);
            break;
    }
}

void ChatScene::onTextFieldEvent(TextField::EventType type) {
    switch (type) {
        case TextField::EventType::ATTACH_WITH_IME:
            changePanelPosY(true);
            break;
        case TextField::EventType::DETACH_WITH_IME:
            // Calls slideTo() directly, since changePanelPosY(false) would detach the keyboard
            // once more.
            slideTo(SHOWN_Y);
            break;
        case TextField::EventType::INSERT_TEXT: {
            const int count = characterCount(m_textField->getString());
            // Compares characters, not bytes, with the field's limit. The tag check keeps a second
            // notice from being stacked on one that is still up.
            if (m_textField->isMaxLengthEnabled() && count >= m_textField->getMaxLength() &&
                !getChildByTag(LIMIT_NOTICE_TAG)) {
                m_textField->detachWithIME();
                if (DialogNewScene* notice = DialogNewScene::create(103, 214, 2, "最多发送45字"))
                    addChild(notice, 10, LIMIT_NOTICE_TAG);
            }
            break;
        }
        default:
            break;
    }
}

void ChatScene::showList(Widget* wanted) {
    if (!m_container || !wanted) return;
    // The two lists share the container and only one hangs in it at a time; the other lives on
    // through the reference taken in init().
    Widget* other = wanted == m_faceList ? static_cast<Widget*>(m_phraseList) : m_faceList;
    if (wanted->getParent() != m_container) {
        if (other && other->getParent() == m_container) other->removeFromParentAndCleanup(false);
        m_container->addChild(wanted);
        wanted->setVisible(true);
    }
    // With the keyboard up, detaching is enough: the field's detach event does the slide down to
    // SHOWN_Y.
    if (m_textField && m_textField->getAttachWithIME()) {
        m_textField->detachWithIME();
    } else {
        slideTo(SHOWN_Y);
    }
}

void ChatScene::onClickFace() {
    showList(m_faceList);
}

void ChatScene::onClickCommonText() {
    showList(m_phraseList);
}

void ChatScene::checkFaceItemClick(engine::Ref* sender) {
    auto* widget = dynamic_cast<Widget*>(sender);
    const char* code = widget ? getFaceStringByTag(widget->getTag()) : nullptr;
    if (!code || !m_textField) return;
    m_textField->setString(m_textField->getString() + code);
}

bool ChatScene::onlyBlanks(const std::string& text) {
    // An empty text counts as blank too, as nothing is found in it. Only these four characters are
    // blanks; a full-width space counts as text.
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

void ChatScene::onClickSend() {
    if (!m_textField) return;
    const std::string text = m_textField->getString();
    // An empty field leaves the panel open, while one with only blanks is cleared and closes it.
    if (text.empty()) return;
    if (onlyBlanks(text)) {
        m_textField->setString("");
        GameInfoModel::Get()->setChatContent("");
        innerSetPanelVisible(false);
        return;
    }
    onSendMsg(text, "");
    m_textField->setString("");
}

void ChatScene::onSendMsg(const std::string& text, const std::string& voice) {
    // Closes the panel even when there is no text to send, for instance for a phrase item without
    // one.
    innerSetPanelVisible(false);
    if (text.empty()) return;
    if (s_requestTalk) {
        s_requestTalk(text, voice);
    } else {
        MsgSDK::Get()->requestTalkOnTable(text, voice);
    }
    GameInfoModel::Get()->setChatContent("");
}

void ChatScene::keepText() {
    const std::string text = m_textField ? m_textField->getString() : std::string();
    if (onlyBlanks(text)) {
        if (m_textField) m_textField->setString("");
        GameInfoModel::Get()->setChatContent("");
    } else {
        GameInfoModel::Get()->setChatContent(text);
    }
}

void ChatScene::onClickBG() {
    innerSetPanelVisible(false);
    keepText();
}

int ChatScene::onKeyBackReleased() {
    onClickBG();
    return 1;
}

void ChatScene::onPhraseListEvent(ListView::EventType type) {
    if (type == ListView::EventType::ON_SELECTED_ITEM_START) {
        m_moved = false;
    } else if (type == ListView::EventType::ON_SELECTED_ITEM_END) {
        if (!m_moved) {
            // A negative index means nothing is selected; the phrase chosen before then stays.
            if (m_phraseList && m_phraseList->getCurSelectedIndex() >= 0)
                m_selectedPhrase = static_cast<int>(m_phraseList->getCurSelectedIndex());
            onListItemClickedText();
        }
        m_moved = false;
    }
}

void ChatScene::onPhraseScroll(ScrollView::EventType type) {
    if (type == ScrollView::EventType::SCROLLING) m_moved = true;
}

void ChatScene::onListItemClickedText() {
    if (!m_phraseList) return;
    const int n = m_selectedPhrase;
    const std::string text = textOf(m_phraseList->getItem(n));
    PlayerInfoModel* players = PlayerInfoModel::Get();
    // The readiness check must come first, as it guards getMyInfo(). Without the player's data the
    // female clip is used.
    const bool male = players->isMyPlayerInfoReady() && players->getMyInfo()->iSex == 1;
    onSendMsg(text, phraseVoiceFile(n, male));
}

// --- keys

void ChatScene::setFocus(int i) {
    // Focus counts from 1 and the frames from 0. Numbers outside 1 to 13 are ignored.
    if (i >= 1 && i <= PHRASE_COUNT && m_frames[i - 1]) m_frames[i - 1]->setVisible(true);
}

void ChatScene::cancelFocus(int i) {
    if (i >= 1 && i <= PHRASE_COUNT && m_frames[i - 1]) m_frames[i - 1]->setVisible(false);
}

void ChatScene::moveFocus(int to) {
    // The old frame must be hidden before m_focus changes, or its number is lost. Focus 8 then
    // selects phrase 7, which is what Ok sends.
    cancelFocus(m_focus);
    m_focus = to;
    setFocus(m_focus);
    m_selectedPhrase = m_focus - 1;
    if (m_phraseList) m_phraseList->setCurSelectedIndex(m_selectedPhrase);
}

void ChatScene::receiveKeyCode(int keyCode) {
    if (!m_built) {
        if (keyCode == RemoteKey::Back) onKeyBackReleased();
        return;
    }
    switch (keyCode) {
        case RemoteKey::Back:
            onKeyBackReleased();
            break;
        case RemoteKey::Up:
            if (m_focus > 1) moveFocus(m_focus - 1);
            if (!m_phraseList) break;
            if (m_focus == 1) {
                m_phraseList->scrollToTop(0.3f, true);
            } else if (m_focus > 7) {
                // Integer division: focus 8 gives 100 / 7 = 14 percent and focus 12 gives 500 / 7
                // = 71. Focus 2 to 7 leaves the list where it is.
                m_phraseList->scrollToPercentVertical(static_cast<float>((m_focus * 100 - 700) / 7),
                                                      0.3f, true);
            }
            break;
        case RemoteKey::Down:
            // At the last phrase the focus stays, but the list is still scrolled to its bottom.
            if (m_focus <= PHRASE_COUNT - 1) moveFocus(m_focus + 1);
            if (!m_phraseList) break;
            if (m_focus == PHRASE_COUNT) {
                m_phraseList->scrollToBottom(0.3f, true);
            } else if (m_focus > 7) {
                m_phraseList->scrollToPercentVertical(static_cast<float>((m_focus * 100 - 700) / 7),
                                                      0.3f, true);
            }
            break;
        case RemoteKey::Ok:
        case RemoteKey::Enter:
            onListItemClickedText();
            break;
        default:
            break;
    }
}
