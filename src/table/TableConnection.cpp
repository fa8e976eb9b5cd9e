/*
 * Sorts a platform login code into staying at the table or leaving with a notice, and carries out
 * the leaving. A caller passes the notice filled by platformLoginFailed on to showLoginScreen.
 */
#include "table/TableConnection.h"

#include "engine/Director.h"
#include "frame/BaseScene.h"
#include "frame/FrameServices.h"
#include "models/LoginModel.h"
#include "sdkbridge/ManageTovik.h"
#include "session/MsgSDK.h"

namespace tableconnection {

bool platformLoginFailed(int code, std::string& notice) {
    if (code == 0) {
        LoginModel::Get()->setLoginStatus(LOGIN_STATUS_CONNECTING);
        return false;
    }
    if (code == 3001 || code == -2) {
        // Login type 0 is not authorised again and goes straight to the notice. For other types
        // the table stays only if the new authorisation starts.
        if (ManageTovik::Get()->getLoginType() != 0) {
            LoginModel::Get()->setLoginStatus(LOGIN_STATUS_CONNECTING);
            if (ManageTovik::Get()->clickPimAuth()) return false;
        }
        notice = "登录失败，请重新登录!";
    } else if (code == 1001 || code == 2002) {
        notice = "授权被取消，请重新登录！";
    } else if (code == 2003) {
        notice = "您禁止了登陆授权，要授权才可以登录！";
    } else {
        notice = "登录失败，请稍后重试！";
    }
    return true;
}

void showLoginScreen(const std::string& notice) {
    MsgSDK::Get()->requestLogout();
    FrameServices* frame = FrameServices::get();
    // Without a login scene the running scene stays, though the logout has already been requested.
    if (BaseScene* login = frame->createLoginScene()) {
        frame->loginShowErrorTips(login, notice);
        engine::Director::getInstance()->replaceScene(login);
    }
}

}  // namespace tableconnection
