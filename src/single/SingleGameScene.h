#pragma once
// The table of one campaign level against the engine: the free-play table's turn loop, menu,
// heads and score file, with the level's own start (standard or a puzzle), its texts and
// energy, the end-of-game bookkeeping and report, the result screens and the ways back to the
// chapter map. The level is always the campaign model's entering level.
#include <string>

#include "single/DanjiGameScene.h"
#include "wire/ZorOdariClientConfig.h"

class PveEnergyInfoScene;
class PiecesNoticeScene;

class SingleGameScene : public DanjiGameScene {
  public:
    // The table of PVEInfoModel::enterLevelId; null when its layout cannot be built. Callers
    // replace the running scene with it.
    static SingleGameScene* create();
    // Whether the configuration holds the level (a missing one is never entered).
    static bool levelExists(int levelId);
    // Makes the level the entering one and sets the engine's difficulty and think time from
    // it, as before every entry; false, and nothing changed, when the level does not exist.
    static bool prepareLevel(int levelId);
    // The campaign's score file, in the engine's writable folder.
    static std::string campaignScoreFilePath();
    // Seconds an asked level entry may stay unanswered before the table gives up on it.
    static constexpr float kEntryTimeout = 15.0f;
    static constexpr int kRecordFocusGroup = 4;
    // The hint notice and the plain notices close themselves: the table finds them by tag and
    // keeps no pointer that could outlive them.
    static constexpr int kNoticeTag = 20151106;

    ~SingleGameScene() override;
    using DanjiGameScene::init;
    bool init() override;
    int execute(Msg* msg) override;
    void notifyEvent(BaseScene* sender, int eventId, int result) override;
    void layoutAfterVisit(engine::EventCustom* event) override;
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void receiveKeyCode(int keyCode) override;
    void updateUserInfo() override;

    void beginGame() override;
    void startPlayGame();
    void gameOver(GAMEOVERSTATE state, GameEndReason reason = GameEndReason::None) override;
    void ayncGameOver() override;
    void resetUI(GAMEOVERSTATE state) override;
    void showAI() override;
    void setTVFocus(int group, bool on) override;
    void initUI() override;
    void screenShotCallBack(SingleBaseGame* table, const std::string& path) override;
    // One log line per result screen, for scripted runs.
    void logResultShown() const;
    void loadAIHeader(const char* widgetName, const std::string& picture);

    // A puzzle's start position; false (and the board empty) when its layout is no position
    // one can play.
    bool getPieceData(int piecesId);
    const unsigned char* pieceBoard() const { return m_pieceBoard; }
    bool isCurrPveAutoSaveQipuFileExist() const;
    std::string autoRecordName() const;
    void clickQipuBtn();
    void updateEnterPve(float dt);

    // The level terms: L, its record, my current level CL, whether L is a puzzle or costs.
    int level() const { return m_level; }
    const ZorOdariClientConfig::TPVELevel& levelRecord() const { return m_levelRecord; }
    static int currentLevel();
    bool isPuzzle() const { return m_levelRecord.iID >= 0 && m_levelRecord.iPiecesID != 0; }
    bool costsEnergy() const;
    // The start picture of a puzzle level ("piece.jpg" in the screenshot folder).
    static std::string startPicturePath();

    // What tests read.
    bool entryPending() const { return m_entryPending; }
    bool leaving() const { return m_leaving; }
    bool refused() const { return m_refused; }
    BaseScene* playerPanel() const { return m_playerPanel; }
    BaseScene* piecesNotice() const;
    BaseScene* energyNotice() const { return m_energyNotice; }
    engine::ui::Widget* newCopy() const { return m_newBtn; }
    engine::ui::Widget* nextCopy() const { return m_nextBtn; }
    engine::ui::Widget* recordButton() const { return m_passBtn; }
    int resultFocus() const { return m_resultFocus; }

  protected:
    std::string scoreFile() const override { return campaignScoreFilePath(); }
    std::string legacyScoreFile() const override;
    const char* menuLayout() const override {
        return "chess_singleMenuScene_new/singlegamemenu.ExportJson";
    }
    void hideFocusFrames() override;

  private:
    // Reads L's record from the campaign model.
    void loadLevel();
    // Asks the server again to enter L; the game starts on its answer.
    void askToEnter();
    void leaveToMap();
    void leaveTable(BaseScene* next);
    // Writes the game's record; false when it holds no move or could not be written.
    bool keepRecord();
    void checkNetworkError();
    void openNotice(int style, int id, int seconds, const std::string& text);
    void openResultFocus();
    void closePanels();
    void showSynopsis();
    bool pressBetweenGames();

    int m_level = -1;
    ZorOdariClientConfig::TPVELevel m_levelRecord;
    unsigned char m_pieceBoard[256] = {};
    engine::ui::Text* m_levelName = nullptr;
    engine::ui::Text* m_heroName = nullptr;
    engine::ui::Text* m_energyLabel = nullptr;
    engine::ui::Widget* m_passBtn = nullptr;
    engine::ui::Widget* m_helpBtn = nullptr;
    BaseScene* m_playerPanel = nullptr;
    BaseScene* m_energyNotice = nullptr;
    bool m_leaving = false;
    bool m_reconnect = false;
    bool m_entryPending = false;
    bool m_refused = false;
    bool m_started = false;
    bool m_awaitingEndShot = false;
    // After a win, between games: 0 the replay copy, 1 the next copy.
    int m_resultFocus = 0;
};
