/*
 * Declares a scene that holds its game records by value in m_model and its widgets as plain
 * pointers, null until they are set. Touch callbacks and remote-key handlers are separate ways in.
 * The focus area, button index and list position are kept as fields, so the remote's place lasts
 * from one key press to the next.
 */
#pragma once
// The saved-games list: the kept game records, one list item each (behind a separator), with
// their title, date, heads, names and result; an edit mode shows a delete button on each;
// confirming an item opens it in replay review. Remote keys and touch.
#include <string>

#include "engine/ui/ScrollView.h"
#include "frame/BaseScene.h"
#include "models/FupanListModel.h"
#include "util/DownloadManger.h"

class ReplayScene : public BaseScene, public DownloadRespHandler {
  public:
    static constexpr const char* LAYOUT = "chess_replayscene_new/chess_replayscene_new.ExportJson";
    static constexpr const char* EMPTY_TEXT = "暂无棋局，结算时可收藏！";

    static ReplayScene* create();
    using BaseScene::init;
    // Declaring init() here would hide the base's other init overloads, so the using-declaration
    // above keeps them callable on this class.
    bool init() override;
    ~ReplayScene() override;

    // The handler interface demands this method; its empty body means a finished download changes
    // nothing in the scene through this call.
    void onDownloadFinish(unsigned int, char*) override {}
    void updateReplayInfos();
    void relayoutControls() override;
    // The two list callbacks take the event kind as a plain int, while the button callback takes
    // the widget's touch enum, so their handlers are not interchangeable.
    void onListViewItemEvent(engine::Ref* sender, int kind);
    void onListViewBtnEventCallBack(engine::Ref* sender, int kind);
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    int onKeyBackReleased() override;
    void receiveKeyCode(int keyCode) override;
    void handleLvkeycode(int keyCode);
    void setFocus(int button);
    void cancelFocus(int button);
    void lvSetFocus(int position, bool edit);
    void lvCancelFocus(int position, bool edit);
    void addListViewBtnEventListener(engine::ui::Widget* widget);

    // What the tests read.
    engine::ui::ListView* list() const { return m_list; }
    // Returns a reference into the scene, so it must not be kept longer than the scene itself.
    const FupanListModel& model() const { return m_model; }
    int focusArea() const { return m_focusArea; }
    int buttonIndex() const { return m_buttonIndex; }
    int listPosition() const { return m_listPosition; }
    bool editMode() const { return m_editMode; }
    bool leaving() const { return m_leaving; }

  private:
    engine::ui::Widget* makeItem(const TQiJuInfo& info, int index);
    void addHead(engine::ui::Widget* item, const char* marker, const std::string& head,
                 bool packagedPicture);
    void setEditPictures(bool edit);
    void showEmpty();
    void deleteItem(engine::ui::Widget* item);
    void openItem(engine::ui::Widget* item);
    void leave();
    engine::ui::Widget* itemAt(int position) const;

    // Starting focus before any key arrives: button 1, area 1, list position 2, with edit mode
    // off.
    int m_buttonIndex = 1;
    int m_focusArea = 1;
    int m_listPosition = 2;
    bool m_editMode = false;
    engine::ui::Widget* m_listFrame = nullptr;
    engine::ui::ListView* m_list = nullptr;
    engine::ui::Text* m_emptyLabel = nullptr;
    engine::ui::Widget* m_returnButton = nullptr;
    engine::ui::Button* m_editButton = nullptr;
    engine::ui::Widget* m_editFrame = nullptr;
    engine::ui::Widget* m_returnFrame = nullptr;
    FupanListModel m_model;
    bool m_moved = false;
    bool m_deletePressed = false;
    bool m_leaving = false;
};
