/*
 * Rewrites the global server settings for a chosen environment and then replaces the running scene
 * with a fresh login. The starting values are copied once, before anything is overwritten, so that
 * button 4 can bring them back after other choices. A button press asks for logout, applies the
 * settings, and only then builds the login scene, which therefore starts with the new ones in
 * place.
 */
#include "lobby/debug/ChooseServer.h"

#include <string>

#include "engine/Director.h"
#include "env/ServerEnv.h"
#include "lobby/LobbyRequests.h"
#include "lobby/LoginScene.h"
#include "lobby/StartScene.h"
#include "models/LoginModel.h"

using engine::ui::Widget;

namespace {
// Configured addresses of the environments other than production; each is a local address
// of this machine's game server and its HTTP side.
constexpr const char* kTestLoginServer = "localhost";
constexpr const char* kPreLoginServer = "127.0.0.2";
const std::string kTestHttp = "http://localhost:8081";

// Production is what the program started with: taken before the first switch.
struct Production {
    // Each member is a copy, so later assignments to the globals do not reach it.
    std::string server = GAME_SVR_DOMAIN;
    std::string invite = PIM_INVITE_URL_PATH;
    std::string logs = LOG_REPORT_URL;
    std::string update = UPDATE_GAME_XML_URL;
    std::string upload = H5FUPAN_JSON_UPLOAD_URL;
    std::string share = H5FUPAN_SHARE_URL;
    std::string boast = PVE_HELP_XUANYAO_SHARE_URL;
};

// The copy is made at the first call and kept from then on. That call has to come before any
// setting changes, or a switched value would be remembered as production.
const Production& production() {
    static const Production values;
    return values;
}
}  // namespace

ChooseServer* ChooseServer::create() {
    // Called for its effect alone: it takes the copy before the screen can switch anything.
    production();
    return createScene<ChooseServer>();
}

bool ChooseServer::init() {
    if (!BaseScene::init("chess_debugchooseserver_new/chess_debugchooseserver_new.ExportJson"))
        return false;
    // The array index equals the button number, btn1 to btn4, and also the number applyEnvironment
    // expects; slot 0 stays null.
    for (int b = 1; b <= 4; ++b) {
        std::string name = "btn" + std::to_string(b);
        m_buttons[b] = getNodeByName(name.c_str());
        addBtnEventListener(m_buttons[b]);
    }
    m_back = getNodeByName("Button_26");
    addBtnEventListener(m_back);
    scaleToFitScene(true);
    return true;
}

// Buttons 1 and 2 share their servers and differ in ZONEID and the writable directory, which keeps
// their local files apart. Button 3 uses zone 0 with another game server.
void ChooseServer::applyEnvironment(int button) {
    const Production& p = production();
    const std::string testInvite = kTestHttp + "/invite/index.html?";
    const std::string testUpdate = kTestHttp + "/UpdateGame.xml";
    switch (button) {
        case 1:
            ZONEID = 0;
            GAME_SVR_DOMAIN = kTestLoginServer;
            PIM_INVITE_URL_PATH = testInvite;
            LOG_REPORT_URL = kTestHttp;
            WRITEABLE_ROOT_DIR = ".ZorOdari/dev/";
            UPDATE_GAME_XML_URL = testUpdate;
            break;
        case 2:
            ZONEID = 1;
            GAME_SVR_DOMAIN = kTestLoginServer;
            PIM_INVITE_URL_PATH = testInvite;
            LOG_REPORT_URL = kTestHttp;
            WRITEABLE_ROOT_DIR = ".ZorOdari/test/";
            UPDATE_GAME_XML_URL = testUpdate;
            break;
        case 3:
            ZONEID = 0;
            GAME_SVR_DOMAIN = kPreLoginServer;
            PIM_INVITE_URL_PATH = testInvite;
            LOG_REPORT_URL = kTestHttp;
            WRITEABLE_ROOT_DIR = ".ZorOdari/pre/";
            UPDATE_GAME_XML_URL = testUpdate;
            break;
        case 4:
            ZONEID = 0;
            GAME_SVR_DOMAIN = p.server;
            PIM_INVITE_URL_PATH = p.invite;
            LOG_REPORT_URL = p.logs;
            WRITEABLE_ROOT_DIR = ".ZorOdari/ok/";
            UPDATE_GAME_XML_URL = p.update;
            break;
        default:
            // Returning here also skips the shared settings below, so an unknown number changes
            // nothing.
            return;
    }
    // The same for every environment: the port and the shared-record addresses.
    GAME_SVR_PORT = 8080;
    H5FUPAN_JSON_UPLOAD_URL = p.upload;
    H5FUPAN_SHARE_URL = p.share;
    PVE_HELP_XUANYAO_SHARE_URL = p.boast;
}

void ChooseServer::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || !sender) return;
    if (sender == m_back) {
        onKeyBackReleased();
        return;
    }
    for (int b = 1; b <= 4; ++b) {
        if (sender != m_buttons[b]) continue;
        // Logout is requested while the settings still name the old environment.
        LobbyRequests::requestLogout();
        applyEnvironment(b);
        if (LoginScene* login = LoginScene::create())
            engine::Director::getInstance()->replaceScene(login);
        LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
        LoginModel::Get()->startTipsShown = false;
        return;
    }
}

// Goes back to the lobby without touching the settings; if the lobby cannot be created, this
// screen stays.
int ChooseServer::onKeyBackReleased() {
    if (StartScene* lobby = StartScene::create())
        engine::Director::getInstance()->replaceScene(lobby);
    return 1;
}
