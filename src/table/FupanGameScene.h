#pragma once
// Replay review: one stored game record played move by move (forward, back, from the start,
// or one move a second), kept in or dropped from the kept records, and shared as a JSON
// document uploaded to the share service with a link sent through the messenger.
#include <string>
#include <vector>

#include "engine/HttpClient.h"
#include "table/BaseGame.h"
#include "xqengine/QiPuData.h"

class DialogNewScene;

class FupanGameScene : public BaseGame {
  public:
    static constexpr const char* LAYOUT = "chess_gameui_common/fpqipu/fpqipu.ExportJson";
    static FupanGameScene* create(const std::string& name, bool automatic);
    using BaseGame::init;
    bool init() override;
    ~FupanGameScene() override;

    void layoutAfterVisit(engine::EventCustom* event) override;
    int execute(Msg* msg) override;
    void notifyEvent(BaseScene* sender, int eventId, int result) override;
    int onKeyBackReleased() override;
    void receiveKeyCode(int keyCode) override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void clickSquare(int file, int rank) override;
    void updateGame(float dt) override;
    engine::Sprite* getSpriteByID(int tag) override;
    engine::Armature* getArmatureByID(int tag) override;
    void relayoutControls() override {}

    void toNextStep();
    void toPreStep();
    void toAgain();
    void setAutoPly(bool on);
    void rotateChessBoard();
    void setStepUI(int step, int total);
    void upLoadH5JsonData();
    void onUpLoadH5JsonHttpResp(engine::HttpClient* client, engine::HttpResponse* response);
    void formatH5JsonData();
    void formatH5JsonFileName();
    void removeH5JsonUpDlg();
    void setTVFocus(int index, bool show);
    void initStack() { m_captures.clear(); }
    void setPointChessmen();

    // --- what the tests and the list read
    const std::string& recordName() const { return m_name; }
    bool automatic() const { return m_automatic; }
    int currentStep() const { return m_step; }
    int moveCount() const { return static_cast<int>(m_record.size()); }
    bool autoPlay() const { return m_autoPlay; }
    int focus() const { return m_focus; }
    const std::string& uploadName() const { return m_uploadName; }
    const std::string& jsonText() const { return m_json; }
    bool uploadRunning() const { return m_uploadDialog != nullptr; }
    // Whether a record's moves and pieces lie on its board (point board: files 1..9, ranks
    // 1..10; mailbox board: 3..11 and 3..12; pieces on squares 0..255 with piece codes).
    static bool recordOnBoard(const std::vector<QiPuMoveCmdStruct>& moves,
                              const std::vector<ChessData>& pieces, bool mailbox);
    // The campaign position text ("第1章-第3关") of the last chosen level.
    static std::string campaignPosition();

  private:
    bool loadRecord();
    using BaseGame::beginGame;
    void beginGame();
    bool isSetupRecord() const;
    bool isMailboxRecord() const;
    engine::ui::Widget* button(const char* name) const;
    bool bright(const char* name) const;
    void press(const char* name);
    void showNotice(const std::string& text, int id = 214, int seconds = 2);
    void leave();
    void keep();
    void unkeep();

    std::string m_name;
    bool m_automatic = false;
    bool m_openedAutomatic = false;
    std::string m_datePiece, m_timePiece;
    int m_myLevel = 0, m_otherLevel = 0, m_colour = 0, m_result = 0, m_entryMoves = 0;
    bool m_single = false;
    std::string m_myName, m_otherName, m_title, m_myHead, m_otherHead;
    long long m_time = 0;
    // The record as read (and checked) from its file.
    std::vector<QiPuMoveCmdStruct> m_record;
    std::vector<ChessData> m_pieces;
    int m_pieceCount = 0;
    bool m_loaded = false;
    bool m_fromOldLocation = false;

    int m_step = 0;
    bool m_autoPlay = false;
    long long m_lastStepMs = 0;
    long long m_pressMs = -1;
    std::vector<int> m_captures;  // captured view value + 256 x the step it was taken at
    int m_focus = 1;
    int m_prevFocus = 1;
    std::string m_uploadName, m_json;
    DialogNewScene* m_uploadDialog = nullptr;
    bool m_uploading = false;
    // The kept copy this scene wrote, which un-keeping deletes.
    std::string m_keptName;
    bool m_leaving = false;

    engine::Node* m_board = nullptr;
    engine::Node* m_overlay = nullptr;
    engine::ui::Widget* m_keepFrame = nullptr;
    engine::ui::Widget* m_unkeepFrame = nullptr;
    engine::ui::Widget* m_autoFrame = nullptr;
};
