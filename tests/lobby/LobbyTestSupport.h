/*
 * Puts a lobby test on known ground and offers the tools to drive it. SetUp resets the shared
 * models and hooks the request layer, so what a scene asks for lands in calls and what it opens
 * through a fake lands in opened. A test usually fills the models, brings a scene up with show,
 * feeds it keys or messages and compares those two lists. The models are shared by all tests, so
 * whatever a test sets beyond what TearDown resets it must undo itself.
 */
#pragma once
// The lobby's fixture: the off-screen director over the built pictures, a logged-in player,
// the game-server requests recorded instead of sent, the platform's answers given by the test,
// and fake screens for the destinations of other folders.
#include <algorithm>
#include <string>
#include <vector>

#include "SingleTestSupport.h"
#include "board/RemoteKey.h"
#include "frame/DialogNewScene.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "lobby/LobbyRequests.h"
#include "lobby/LobbyScreens.h"
#include "lobby/LoginServices.h"
#include "models/AreaInfoModel.h"
#include "models/GameInfoModel.h"
#include "models/InviteModel.h"
#include "models/LoginModel.h"
#include "models/PVEInfoModel.h"
#include "models/PlayerInfoModel.h"

class LobbyFixture : public SingleFixture {
  protected:
    void SetUp() override {
        SingleFixture::SetUp();
        LoginServices::get() = LoginServices();
        LobbyScreens::reset();
        // Both hooks capture this fixture, so TearDown has to remove them before the object goes
        // away.
        LobbyRequests::setRecorder([this](const std::string& what) { calls.push_back(what); });
        // Answers by the name of the platform call; any name other than the two listed gets
        // silentLoginStarts. The members are read at the time of the call, so a test can change
        // them after SetUp.
        LobbyRequests::setPlatformAnswers([this](const std::string& what) {
            if (what == "getLoginType") return loginType;
            if (what == "clickPimAuth") return authStarts;
            return silentLoginStarts;
        });
        LoginModel* login = LoginModel::Get();
        login->setLoginStatus(LOGIN_STATUS_LOGINED);
        login->setUin(10001);
        PlayerInfoModel::Get()->clearPlayerInfoData();
        login->clearGameReplay();
        // Keeps the remote notice out of tests that are not about it; those that are set it back
        // to false before creating the lobby.
        login->remoteNoticeShown = true;
        AreaInfoModel::Get()->clearAreaInfoData();
        InviteModel::Get()->clearWakeupInviteInfo();
        InviteModel::Get()->setWakeupOpenId("");
        GameInfoModel::Get()->getPlayerInfos()->clear();
    }
    void TearDown() override {
        LobbyRequests::setRecorder(nullptr);
        LobbyRequests::setPlatformAnswers(nullptr);
        LobbyScreens::reset();
        LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
        LoginModel::Get()->clearGameReplay();
        LoginModel::Get()->remoteNoticeShown = false;
        InviteModel::Get()->clearWakeupInviteInfo();
        GameInfoModel::Get()->getPlayerInfos()->clear();
        PlayerInfoModel::Get()->clearPlayerInfoData();
        SingleFixture::TearDown();
    }
    // Makes the scene the running one, starting the director if it has none. A replacement only
    // takes effect as frames run, hence the short run before returning. Null is passed through for
    // the caller to assert on.
    template <typename T>
    T* show(T* scene) {
        if (!scene) return nullptr;
        if (director()->getRunningScene())
            director()->replaceScene(scene);
        else
            director()->runWithScene(scene);
        run(0.1f);
        return scene;
    }
    // Hands the message straight to the scene, past the queue, and returns what execute says: 1
    // for taken, 0 for passed on. The scene has to be a BaseScene, as the cast is not checked.
    static int post(engine::Scene* s, int id, unsigned param) {
        Msg m;
        m.id = id;
        m.param = param;
        return dynamic_cast<BaseScene*>(s)->execute(&m);
    }
    template <typename T>
    static T* running() {
        return dynamic_cast<T*>(director()->getRunningScene());
    }
    static DialogNewScene* dialogTagged(engine::Node* s, int tag) {
        return dynamic_cast<DialogNewScene*>(s->getChildByTag(tag));
    }
    // Gives an empty string when there is no dialog or no label, so a check for a text fails
    // instead of crashing.
    static std::string textOf(DialogNewScene* d) {
        return d && d->m_label1 ? d->m_label1->getString() : std::string();
    }
    // Compares the whole recorded string, arguments included: "requestSitTable(1)" does not match
    // "requestSitTable(2)".
    bool called(const std::string& what) const {
        return std::find(calls.begin(), calls.end(), what) != calls.end();
    }
    // A destination of another folder: a recording scene named after it.
    std::function<BaseScene*()> fake(const std::string& name) {
        return [this, name]() -> BaseScene* {
            opened.push_back(name);
            return RecordingScene::make(name, nullptr);
        };
    }
    std::function<BaseScene*(int)> fakeZone(const std::string& name) {
        return [this, name](int zone) -> BaseScene* {
            opened.push_back(name + "(" + std::to_string(zone) + ")");
            return RecordingScene::make(name, nullptr);
        };
    }
    void announceGame(int kind, int zone) {
        ZorOdariZoneProto::TNotifyGameReplay n;
        n.iReplayZoneID = zone;
        LoginModel::Get()->setGameReplay(n, kind);
    }
    // Stores a zone list as if the server had sent it, then empties the queue. The scene therefore
    // learns of the change only when the test posts MSG_AREA_LIST, or when it is created
    // afterwards.
    static void setAreas(int result, std::vector<std::pair<int, int>> zones) {
        ZorOdariZoneProto::TResponseAreaList list;
        list.iResult = result;
        for (auto [id, n] : zones) {
            ZorOdariZoneProto::TAreaInfo a;
            a.iZoneID = id;
            a.iPlayerNum = n;
            list.vecAreaInfo.push_back(a);
        }
        AreaInfoModel::Get()->setAreaInfoData(list);
        ManageMsg::Get()->removeMsgAll();
    }

    std::vector<std::string> calls;
    std::vector<std::string> opened;
    int loginType = 100;
    int authStarts = 1;
    int silentLoginStarts = 1;
};
