#pragma once
// The game-server requests of the lobby, the zone chooser and their login-state handlers,
// forwarded to the session facade. Each one is also told to the recorder when one is set, so
// that tests see what a screen asked for without a server.
#include <functional>
#include <string>

namespace LobbyRequests {
void setRecorder(std::function<void(const std::string&)> recorder);
// Answers in place of the platform login manager ("autoTovikLogin", "clickPimAuth",
// "getLoginType"); tests only.
void setPlatformAnswers(std::function<int(const std::string&)> answers);

void requestLogout();
void requestDisconnSvr(bool hard);
void requestAreaList();
void requestSitTable(short zone);
void requestCreateTable(short zone, const char* password);
void requestReplay(short zone);
void requestLeaveTable();
void requestSitTableWithID(short zone, short table, short seat, const char* password, int platform,
                           unsigned int uin);
void requestUserInfo(unsigned int uin, int platform, const std::string& openId);
void requestGetEnergyValueAskStatus(unsigned int uin, const std::string& openId, int platform,
                                    int number, long long time);
void requestAnswergyValueAsk(unsigned int uin, const std::string& openId, int platform, int number,
                             int value, long long time);
void requestGetTodayMatchRank(int count, int cursor);
void requestGetFriendsPVELevelInfo(int count, int cursor);
void requestReport(const std::string& key, int value);
// The friend lists: a page of friends, a page of each ranking, a friend's table, a gift.
void requestGetFriends(int count, int cursor);
void requestGetFriendsPVERank(int count, int cursor);
void requestGetFriendsChessRank(int count, int cursor);
void requestJoinTable(short zone, short table, short seat, int platform, unsigned int uin);
void requestGiveEnergyValue(unsigned int uin, const std::string& openId, int platform, int value);
// ManageTovik: whether the messenger apps can be opened (non-zero when they can), the energy
// request to the friends, and a message to one friend (through the recorder in tests).
int isCanOpenSV();
int isCanOpenPim();
void askToFriendEnergy();
void shareInfoSendToSVFriend(const std::string& openId, const std::string& title,
                             const std::string& text, const std::string& mediaTag);
void shareInfoSendToPimFriend(const std::string& openId, const std::string& title,
                              const std::string& text, const std::string& link,
                              const std::string& picture, const std::string& mediaTag);
// ManageTovik: the silent platform login (non-zero when started) and a new authorisation of
// the current login type (non-zero when started); the login type.
int autoTovikLogin();
int clickPimAuth();
int getLoginType();
}  // namespace LobbyRequests
