#pragma once
// The game's side of the platform SDK: the one observer of XoPlatform, the current login type,
// the silent login and token refresh, the turn from a platform login to the game-server
// login, wake-ups (invitations, energy requests, another account), and the shares and
// invitations to both messengers. Engine thread only, but for the crash notice.
#include <atomic>
#include <functional>
#include <string>

#include "sdkbridge/XoPlatformTypes.h"
#include "session/IPlatformBridge.h"

class ManageTovik : public XoPlatformObserver, public IPlatformBridge {
  public:
    // A dialog the manager asks for: it is added to the running scene at z-order 10, with
    // the tag when it is not 0 and the running scene as notify target when notifyScene.
    struct DialogRequest {
        int style = 0;
        int dialogId = 0;
        int seconds = 0;
        std::string text;
        int tag = 0;
        bool notifyScene = false;
    };
    // The screens that sit above this bridge make the lobby for it (a new lobby scene replacing
    // the running one); dialogs are the frame's DialogNewScene unless showDialog is given.
    struct Screens {
        std::function<void(const DialogRequest&)> showDialog;
        std::function<void()> showLobby;
    };
    static void setScreens(Screens screens);

    static constexpr int kOfflineDialogId = 214;
    static constexpr int kSwitchAccountDialogId = 220;
    static constexpr int kSwitchTableDialogId = 223;
    static constexpr int kDialogTag = 20151105;

    static ManageTovik* Get();
    ~ManageTovik() override;

    int getLoginType() const override { return m_loginType.load(); }
    void setLoginType(int type);

    // --- login and account
    int autoTovikLogin();
    bool autoRefreshSVToken();
    int clickPimAuth();
    int Logout() override;
    void processWakeupAfterLoginResponse() override;
    std::string getChannelId() override;
    int isCanOpenSV() { return 1; }
    int isCanOpenPim() { return 1; }
    void TVLogin(int type);
    void TVLoginReport(int type, const std::string& token, const std::string& openId);
    void TVLogoutReport(int type) override;

    // --- observer operations
    void OnLoginNotify(loginRet_& loginRet) override;
    void OnShareNotify(ShareRet& shareRet) override;
    void OnWakeupNotify(WakeupRet& wakeupRet) override;
    void OnAddSVCardNotify(CardRet&) override {}
    void OnRelationNotify(RelationRet&) override {}
    void OnLocationNotify(RelationRet&) override {}
    void OnLocationGotNotify(LocationRet&) override {}
    void OnFeedbackNotify(int, std::string) override {}
    std::string OnCrashExtMessageNotify() override;
    void OnRelationNotify(TovikRelationRet&) {}

    // --- shares and invitations
    void shareInfoSendToPim(int scene, unsigned char* path);
    void shareInfoSendToPim(int scene, unsigned char* title, unsigned char* desc,
                            unsigned char* url, unsigned char* imgUrl, const int& imgUrlLen);
    void shareInfoSendToPimWithPhoto(int scene, unsigned char* title, unsigned char* desc,
                                     unsigned char* url, unsigned char* imgUrl,
                                     const int& imgUrlLen);
    void shareInfoSendToSarvo(int scene, unsigned char* mediaTag, unsigned char* bytes,
                              const int& length, unsigned char* messageExt,
                              unsigned char* messageAction);
    void shareInfoSendToSVFriend(unsigned char* openId, unsigned char* title, unsigned char* desc,
                                 unsigned char* mediaId, unsigned char* messageExt,
                                 unsigned char* mediaTag);
    void shareInfoSendToPimFriend(int act, unsigned char* openId, unsigned char* title,
                                  unsigned char* desc, unsigned char* link,
                                  unsigned char* pictureAddress, unsigned char* previewText,
                                  unsigned char* mediaTag);
    void shareSarvoPimSceneSession(std::string ext, std::string title, std::string desc);
    void shareHelpInfoWithH5Url(int scene, std::string url, std::string title, std::string desc,
                                std::string ext);
    void askToFriendEnergy();
    void queryGameFriendsInfo();

    // The link of first-messenger invitations and energy requests.
    std::string buildPimInviteUrl(const std::string& platformData) const;
    // The 100 x 100 icon on the picture server.
    std::string pimPictureUrl() const;
    // Settings: the platform application id and the picture server's address.
    static void setPimAppId(const std::string& id);
    static const std::string& pimAppId();
    static void setPictureServer(const std::string& address);

    const WakeupRet& getStoredWakeup() const { return m_storedWakeup; }
    // Login type 0, no wake-up platform, no stored wake-up (tests start each case afresh).
    void resetState();

    int m_wakeupPlatform = 0;

  private:
    ManageTovik();
    ManageTovik(const ManageTovik&) = delete;
    ManageTovik& operator=(const ManageTovik&) = delete;

    // An invitation or request to a friend through the messenger of the login type: the second
    // one with the thumbnail and the media tag, the first one with a link carrying ext.
    void sendToFriend(const std::string& title, const std::string& text, const char* mediaTag,
                      const std::string& ext);

    void connectStep(const std::string& token, int tokenType, const std::string& openId,
                     bool refreshForm);
    void scheduleOfflineNotice();
    void scheduleQuestion(int dialogId, const char* text);
    void scheduleLobby();

    std::atomic<int> m_loginType{LOGIN_TYPE_NONE};
    WakeupRet m_storedWakeup;
};
