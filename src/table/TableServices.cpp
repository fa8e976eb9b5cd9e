#include "table/TableServices.h"

#include <cstdint>

#include "board/RemoteKey.h"
#include "engine/ui/Widget.h"
#include "frame/BaseScene.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "models/GameInfoModel.h"
#include "models/LoginModel.h"
#include "wire/InTableRecord.h"

using engine::ui::Widget;

namespace {

TableServices g_defaults;
TableServices* g_installed = nullptr;

// The game-over panels' end code of an end reason and the own seat's sub-reason; -1 unknown.
int endCodeOf(int reason, int sub) {
    switch (reason) {
        case intable::kEndMoveLimit:
            return 0;
        case intable::kEndAgreed:
            return 3;
        case intable::kEndDecided:
            switch (sub) {
                case intable::kSubKingTaken:
                    return 6;
                case intable::kSubStalemate:
                case intable::kSubMate:
                    return 9;
                case intable::kSubTime:
                    return 7;
                case intable::kSubResign:
                    return 8;
                default:
                    return -1;
            }
        case intable::kEndLeft:
            return 4;
        case intable::kEndFled:
            return 5;
        case intable::kEndNoAttackers:
            return 2;
        case intable::kEndQuiet:
            return 1;
        default:
            return -1;
    }
}

// The table's own result card, until the zones' game-over panels are installed: the outcome
// read from the game-over record, close (event 503) and keep the record (event 502).
class TableResultCard : public BaseScene {
  public:
    static TableResultCard* create(int zone) {
        auto* card = new TableResultCard();
        card->m_zone = zone;
        if (!card->init()) {
            delete card;
            return nullptr;
        }
        card->autorelease();
        return card;
    }
    using BaseScene::init;
    bool init() override {
        if (!BaseScene::init("chess_piecesgameover_new/piecesgameover.ExportJson")) return false;
        m_close = getNodeByName("btn_close");
        m_save = getNodeByName("btn_save");
        addBtnEventListener(m_close);
        addBtnEventListener(m_save);
        for (const char* n : {"btn_close2", "btn_close3", "btn_rechallenge", "btn_save2"})
            if (Widget* w = getNodeByName(n)) w->setVisible(false);
        setFocus(1);
        scaleToFitScene(false);
        return true;
    }
    // Layout B in the rating room, layout A elsewhere; a record too short for its layout
    // leaves the result undecided. The end code is the panels' own: from the end reason and,
    // for a game won and lost, the own seat's sub-reason.
    void read(const unsigned char* record, int length) {
        namespace rec = intable;
        const int seat = GameInfoModel::Get()->getMySeatID();
        if (seat < 0 || seat > 1) return;
        int winner, reason, sub;
        if (m_zone == 3) {
            if (length < static_cast<int>(rec::overb::kSize)) return;
            reason = rec::get32(record, rec::overb::kEndReason);
            sub = rec::get32(record, rec::overb::subReason(seat));
            winner = static_cast<int8_t>(record[rec::overb::kWinner]);
            myLevel = rec::get32(record, rec::overb::level(seat));
            otherLevel = rec::get32(record, rec::overb::level(1 - seat));
        } else {
            if (length < static_cast<int>(rec::overa::kSize)) return;
            reason = rec::get32(record, rec::overa::kEndReason);
            sub = rec::get32(record, rec::overa::subReason(seat));
            winner = record[rec::overa::kWinner];
        }
        endCode = endCodeOf(reason, sub);
        result = winner == 2 ? 2 : (winner == seat ? 0 : 1);
        if (auto* label = dynamic_cast<engine::ui::Text*>(getNodeByName("label_levelname")))
            label->setString(result == 0 ? "胜利" : result == 1 ? "失利" : "和棋");
        if (auto* picture = dynamic_cast<engine::ui::ImageView*>(getNodeByName("image_result")))
            picture->loadTexture(result == 0 ? "chess_gameover_common/result_text_win.png"
                                             : "chess_gameover_common/result_text_lose.png");
    }
    void onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) override {
        if (type != Widget::TouchEventType::ENDED) return;
        if (sender == m_close) notifyEvent(this, 503, 0);
        if (sender == m_save) notifyEvent(this, 502, 0);
    }
    int onKeyBackReleased() override {
        notifyEvent(this, 503, 0);
        return 1;
    }
    void receiveKeyCode(int key) override {
        if (key == RemoteKey::Back) {
            onKeyBackReleased();
        } else if (key == RemoteKey::Left || key == RemoteKey::Right) {
            setFocus(m_focus == 1 ? 2 : 1);
        } else if (RemoteKey::isConfirm(key)) {
            notifyEvent(this, m_focus == 1 ? 503 : 502, 0);
        }
    }
    void setFocus(int focus) {
        m_focus = focus;
        if (Widget* w = getNodeByName("close_select")) w->setVisible(focus == 1);
        if (Widget* w = getNodeByName("save_select")) w->setVisible(focus == 2);
    }

    int endCode = -1;
    int result = -1;
    int myLevel = 0;
    int otherLevel = 0;
    std::string picture;

  private:
    int m_zone = 0;
    int m_focus = 1;
    Widget* m_close = nullptr;
    Widget* m_save = nullptr;
};

}  // namespace

TableServices* TableServices::get() {
    return g_installed ? g_installed : &g_defaults;
}

void TableServices::install(TableServices* services) {
    g_installed = services;
}

BaseScene* TableServices::createGameOverPanel(int zone) {
    return TableResultCard::create(zone);
}

void TableServices::setGameOverResult(BaseScene* panel, const unsigned char* record, int length,
                                      const std::string& path) {
    auto* card = dynamic_cast<TableResultCard*>(panel);
    if (!card) return;
    if (record) card->read(record, length);
    if (!path.empty()) card->picture = path;
}

int TableServices::gameOverEndCode(BaseScene* panel) {
    auto* card = dynamic_cast<TableResultCard*>(panel);
    return card ? card->endCode : -1;
}

int TableServices::gameOverResult(BaseScene* panel) {
    auto* card = dynamic_cast<TableResultCard*>(panel);
    return card ? card->result : -1;
}

int TableServices::gameOverMyLevel(BaseScene* panel) {
    auto* card = dynamic_cast<TableResultCard*>(panel);
    return card ? card->myLevel : 0;
}

int TableServices::gameOverOtherLevel(BaseScene* panel) {
    auto* card = dynamic_cast<TableResultCard*>(panel);
    return card ? card->otherLevel : 0;
}
