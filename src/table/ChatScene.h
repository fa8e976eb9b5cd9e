#pragma once
// The chat panel of the online tables: thirteen common phrases (each sent with a voice clip),
// the emoticons and a text field. It slides up from the bottom of the table; at most one is
// open in the process.
#include <string>
#include <string_view>

#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"
#include "frame/BaseScene.h"
#include "util/ChatFaceTable.h"

class ChatScene : public BaseScene {
  public:
    static constexpr const char* const (&FACE_TABLE)[ChatFaceTable::FACE_COUNT] =
        ChatFaceTable::FACE_TABLE;
    static constexpr const char* const (&FACE_Image)[ChatFaceTable::FACE_COUNT] =
        ChatFaceTable::FACE_Image;
    static constexpr const int (&FACE_tag)[ChatFaceTable::FACE_COUNT] = ChatFaceTable::FACE_tag;

    static constexpr int PHRASE_COUNT = 13;
    static constexpr int PANEL_TAG = 578;
    static constexpr int PANEL_ZORDER = 15;
    static constexpr int LIMIT_NOTICE_TAG = 1024;
    // Heights the panel slides to.
    static constexpr float SHOWN_Y = 499;
    static constexpr float KEYBOARD_Y = 600;
    static constexpr float GONE_Y = -60;
    static constexpr float SLIDE_SECONDS = 0.2f;

    // The sheet of the emoticon pictures, which the panel and the bubbles draw from.
    static constexpr const char* FACE_SHEET = "chess_chatscene_new/chat_faces.plist";
    static void loadFaceSheet();

    static int getFaceCount() { return ChatFaceTable::FACE_COUNT; }
    static int getFaceID(std::string_view text);
    static const char* getFaceImage(std::string_view code);
    static const char* getFaceStringByTag(int tag);

    // The voice clip of common phrase `index` (0-based): "Male_00" / "Female_00" + (index + 1)
    // + ".mp3". Whether a name is one of those 26 clips: the only names that come from the
    // network and are ever played.
    static std::string phraseVoiceFile(int index, bool male);
    static bool isPhraseVoiceFile(std::string_view name);

    // Cuts a text after n characters, a character being one byte, or two when the first byte
    // is above 127.
    static std::string strCountFix(const std::string& text, int n);

    // Where a line goes; null: the game server (tests put a recorder here).
    static void (*s_requestTalk)(const std::string& text, const std::string& voice);

    static ChatScene* create();
    using BaseScene::init;
    bool init() override;
    ~ChatScene() override;

    // Closes a panel of this parent, opens a new one sliding in, with preset in its field when
    // it is not empty; true when a panel was made.
    static bool showChatPanel(engine::Node* parent, const std::string& preset);
    // Removes the open panel at once when it belongs to parent; true then.
    static bool hideChatPanel(engine::Node* parent);
    // The open panel, null when none (screens hand it their keys).
    static ChatScene* openPanel() { return s_open; }

    void setEditText(const std::string& text);
    void onSendMsg(const std::string& text, const std::string& voice);
    void onClickSend();
    void onClickFace();
    void onClickCommonText();
    void onClickBG();
    void onListItemClickedText();
    void checkFaceItemClick(engine::Ref* sender);
    void setFocus(int i);
    void cancelFocus(int i);
    void receiveKeyCode(int keyCode) override;
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;

    int focus() const { return m_focus; }
    float targetY() const { return m_targetY; }
    engine::ui::TextField* textField() const { return m_textField; }
    engine::ui::ListView* phraseList() const { return m_phraseList; }
    engine::ui::ScrollView* faceList() const { return m_faceList; }
    engine::ui::Widget* container() const { return m_container; }

  private:
    void innerSetPanelVisible(bool visible);
    void changePanelPosY(bool keyboardUp);
    void slideTo(float y);
    void finishSlideOut();
    void showList(engine::ui::Widget* wanted);
    void keepText();
    void onTextFieldEvent(engine::ui::TextField::EventType type);
    void onPhraseListEvent(engine::ui::ListView::EventType type);
    void onPhraseScroll(engine::ui::ScrollView::EventType type);
    void moveFocus(int to);
    static bool onlyBlanks(const std::string& text);

    engine::ui::ImageView* m_frames[PHRASE_COUNT] = {};
    engine::ui::Widget* m_panel = nullptr;
    engine::ui::Widget* m_container = nullptr;
    engine::ui::ScrollView* m_faceList = nullptr;  // retained while out of the container
    engine::ui::ListView* m_phraseList = nullptr;  // likewise
    engine::ui::TextField* m_textField = nullptr;
    int m_focus = 1;
    int m_selectedPhrase = 0;
    bool m_moved = false;
    float m_targetY = GONE_Y;
    bool m_built = false;

    static ChatScene* s_open;
};
