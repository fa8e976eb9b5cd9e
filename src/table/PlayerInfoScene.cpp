#include "table/PlayerInfoScene.h"

#include "board/RemoteKey.h"
#include "engine/ui/Widget.h"
#include "session/MsgSDK.h"
#include "util/Utils.h"
#include "wire/ZorOdariCommProto.h"

using engine::ui::Widget;

PlayerInfoScene* PlayerInfoScene::create() {
    return createScene<PlayerInfoScene>();
}

otherPlayerInfoScene* otherPlayerInfoScene::create() {
    return createScene<otherPlayerInfoScene>();
}

bool PlayerInfoScene::init() {
    if (!BaseScene::init("chess_gameui_common/lianwang/playerinfo.ExportJson")) return false;
    m_close = getNodeByName("btn_close");
    addBtnEventListener(m_close);
    if (Widget* bg = getNodeByName("background")) {
        bg->setTouchEnabled(true);
        bg->addTouchEventListener([](engine::Ref*, Widget::TouchEventType) {});
    }
    scaleToFitScene(false);
    return true;
}

bool PlayerInfoScene::showPlayerInfo(const ZorOdariCommProto::TPlayerInfo* record) {
    if (!record || !m_rootWidget) return false;
    m_uin = record->tUserID.uUin;
    auto set = [&](const char* name, const std::string& text) {
        if (auto* t = dynamic_cast<engine::ui::Text*>(getNodeByName(name))) t->setString(text);
    };
    std::string title;
    const int level = Utils::getLvIndex(record->iRankPoint, title);
    set("label_name", record->sName);
    set("label_level", "等级 " + std::to_string(level) + (title.empty() ? "" : "  " + title));
    set("label_record", std::to_string(record->iWinCount) + "胜 " +
                            std::to_string(record->iLoseCount) + "负 " +
                            std::to_string(record->iEqualCount) + "和");
    askAbout(*record);
    return true;
}

void PlayerInfoScene::askAbout(const ZorOdariCommProto::TPlayerInfo& record) {
    MsgSDK::Get()->requestUserInfo(record.tUserID.uUin, record.tUserID.iOpenPlatType,
                                   record.tUserID.sOpenID);
}

void otherPlayerInfoScene::askAbout(const ZorOdariCommProto::TPlayerInfo& record) {
    MsgSDK::Get()->requestGetRelation(record.tUserID.uUin, record.tUserID.iOpenPlatType,
                                      record.tUserID.sOpenID);
}

void PlayerInfoScene::close() {
    notifyEvent(this, closedEvent(), 0);
}

void PlayerInfoScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (type == Widget::TouchEventType::ENDED && sender == m_close) close();
}

int PlayerInfoScene::onKeyBackReleased() {
    close();
    return 1;
}

void PlayerInfoScene::receiveKeyCode(int key) {
    if (key == RemoteKey::Back || RemoteKey::isConfirm(key)) close();
}
