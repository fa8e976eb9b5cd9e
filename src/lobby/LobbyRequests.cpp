/*
 * Describes each lobby request as a line of text to an optional recorder, then forwards it to the
 * session facade MsgSDK or to the platform manager ManageTovik. Two hooks shared by the whole
 * namespace steer this. The recorder only watches, and MsgSDK requests go out whether or not a
 * hook is set. The answers hook takes the place of ManageTovik, so none of these functions reach
 * the manager while it is set.
 */
#include "lobby/LobbyRequests.h"

#include "sdkbridge/ManageTovik.h"
#include "session/MsgSDK.h"

namespace {
// Plain globals without a lock, so set them from the thread that makes the requests. Both start
// empty, which means no recording and real platform calls.
std::function<void(const std::string&)> g_recorder;
std::function<int(const std::string&)> g_answers;

// The recorder is told before the request is forwarded, so its line precedes anything the facade
// sets off.
void tell(const std::string& what) {
    if (g_recorder) g_recorder(what);
}

// The wide parameter lets short, int and unsigned int share one helper without loss: a uin of
// 4000000000 prints as 4000000000 and not as a negative number.
std::string str(long long v) {
    return std::to_string(v);
}
}  // namespace

namespace LobbyRequests {

// An empty function switches recording off again, because tell() tests the hook on each call.
void setRecorder(std::function<void(const std::string&)> recorder) {
    g_recorder = std::move(recorder);
}

// Setting this has two effects: functions with a result return what the hook gives for their name,
// and the sending functions stop after telling the recorder.
void setPlatformAnswers(std::function<int(const std::string&)> answers) {
    g_answers = std::move(answers);
}

void requestLogout() {
    tell("requestLogout");
    MsgSDK::Get()->requestLogout();
}

void requestDisconnSvr(bool hard) {
    tell(std::string("requestDisconnSvr(") + (hard ? "true" : "false") + ")");
    MsgSDK::Get()->requestDisconnSvr(hard);
}

void requestAreaList() {
    tell("requestAreaList");
    MsgSDK::Get()->requestAreaList();
}

void requestSitTable(short zone) {
    tell("requestSitTable(" + str(zone) + ")");
    MsgSDK::Get()->requestSitTable(zone);
}

// The password is forwarded but left out of the recorded text, so zone 3 is told as
// "requestCreateTable(3)" with or without one.
void requestCreateTable(short zone, const char* password) {
    tell("requestCreateTable(" + str(zone) + ")");
    MsgSDK::Get()->requestCreateTable(zone, password);
}

void requestReplay(short zone) {
    tell("requestReplay(" + str(zone) + ")");
    MsgSDK::Get()->requestReplay(zone);
}

void requestLeaveTable() {
    tell("requestLeaveTable");
    MsgSDK::Get()->requestLeaveTable();
}

// Password and platform are not part of the recorded text: zone 2, table 5, seat 1 and uin 77 give
// "requestSitTableWithID(2,5,1,77)".
void requestSitTableWithID(short zone, short table, short seat, const char* password, int platform,
                           unsigned int uin) {
    tell("requestSitTableWithID(" + str(zone) + "," + str(table) + "," + str(seat) + "," +
         str(uin) + ")");
    MsgSDK::Get()->requestSitTableWithID(zone, table, seat, password, platform, uin);
}

void requestUserInfo(unsigned int uin, int platform, const std::string& openId) {
    tell("requestUserInfo(" + str(uin) + ")");
    MsgSDK::Get()->requestUserInfo(uin, platform, openId);
}

void requestGetEnergyValueAskStatus(unsigned int uin, const std::string& openId, int platform,
                                    int number, long long time) {
    tell("requestGetEnergyValueAskStatus(" + str(uin) + ")");
    MsgSDK::Get()->requestGetEnergyValueAskStatus(uin, openId, platform, number, time);
}

// Only uin and value are recorded, so two answers that differ in number or time look alike to the
// recorder.
void requestAnswergyValueAsk(unsigned int uin, const std::string& openId, int platform, int number,
                             int value, long long time) {
    tell("requestAnswergyValueAsk(" + str(uin) + "," + str(value) + ")");
    MsgSDK::Get()->requestAnswergyValueAsk(uin, openId, platform, number, value, time);
}

void requestGetTodayMatchRank(int count, int cursor) {
    tell("requestGetTodayMatchRank(" + str(count) + "," + str(cursor) + ")");
    MsgSDK::Get()->requestGetTodayMatchRank(count, cursor);
}

void requestGetFriendsPVELevelInfo(int count, int cursor) {
    tell("requestGetFriendsPVELevelInfo(" + str(count) + "," + str(cursor) + ")");
    MsgSDK::Get()->requestGetFriendsPVELevelInfo(count, cursor);
}

// The recorded text holds the key alone; the value goes only to the facade.
void requestReport(const std::string& key, int value) {
    tell("requestReport(" + key + ")");
    MsgSDK::Get()->requestReport(key, value);
}

// The list type is fixed to the game's friends and does not show in the recorded text.
void requestGetFriends(int count, int cursor) {
    tell("requestGetFriends(" + str(count) + "," + str(cursor) + ")");
    MsgSDK::Get()->requestGetFriends(ZorOdariZoneProto::E_FRIENDS_TYPE_GAME, count, cursor);
}

void requestGetFriendsPVERank(int count, int cursor) {
    tell("requestGetFriendsPVERank(" + str(count) + "," + str(cursor) + ")");
    MsgSDK::Get()->requestGetFriendsPVERank(count, cursor);
}

void requestGetFriendsChessRank(int count, int cursor) {
    tell("requestGetFriendsChessRank(" + str(count) + "," + str(cursor) + ")");
    MsgSDK::Get()->requestGetFriendsChessRank(count, cursor);
}

void requestJoinTable(short zone, short table, short seat, int platform, unsigned int uin) {
    tell("requestJoinTable(" + str(zone) + "," + str(table) + "," + str(seat) + "," + str(uin) +
         ")");
    MsgSDK::Get()->requestJoinTable(zone, table, seat, platform, uin);
}

void requestGiveEnergyValue(unsigned int uin, const std::string& openId, int platform, int value) {
    tell("requestGiveEnergyValue(" + str(uin) + ")");
    MsgSDK::Get()->requestGiveEnergyValue(uin, openId, platform, value);
}

// A pure query: it is not told to the recorder, and the hook is asked under exactly this name, so
// renaming the string breaks whoever supplies the answers.
int isCanOpenSV() {
    if (g_answers) return g_answers("isCanOpenSV");
    return ManageTovik::Get()->isCanOpenSV();
}

int isCanOpenPim() {
    if (g_answers) return g_answers("isCanOpenPim");
    return ManageTovik::Get()->isCanOpenPim();
}

// With the answers hook set this ends after the record. The hook itself is not called, since there
// is no result to supply.
void askToFriendEnergy() {
    tell("askToFriendEnergy");
    if (g_answers) return;
    ManageTovik::Get()->askToFriendEnergy();
}

namespace {
// Adapts a string to the manager's unsigned char* parameters without copying. The pointer is valid
// only while the string lives unchanged, and the cast away from const does not make it legal to
// write through it.
unsigned char* uc(const std::string& s) {
    return reinterpret_cast<unsigned char*>(const_cast<char*>(s.c_str()));
}
}  // namespace

void shareInfoSendToSVFriend(const std::string& openId, const std::string& title,
                             const std::string& text, const std::string& mediaTag) {
    tell("shareInfoSendToSVFriend(" + openId + "," + title + "," + text + "," + mediaTag + ")");
    if (g_answers) return;
    // Stands in for the two arguments this message does not use, so the manager gets a pointer to
    // an empty text and not null. It is a named local so that it outlives the call.
    std::string none;
    ManageTovik::Get()->shareInfoSendToSVFriend(uc(openId), uc(title), uc(text), uc(none), uc(none),
                                                uc(mediaTag));
}

void shareInfoSendToPimFriend(const std::string& openId, const std::string& title,
                              const std::string& text, const std::string& link,
                              const std::string& picture, const std::string& mediaTag) {
    tell("shareInfoSendToPimFriend(" + openId + "," + title + "," + text + "," + link + "," +
         picture + "," + mediaTag + ")");
    if (g_answers) return;
    // The temporary empty string lives until the end of this full expression, so its pointer holds
    // for the call but must not be saved in a variable beforehand.
    ManageTovik::Get()->shareInfoSendToPimFriend(0, uc(openId), uc(title), uc(text), uc(link),
                                                 uc(picture), uc(std::string()), uc(mediaTag));
}

int autoTovikLogin() {
    tell("autoTovikLogin");
    if (g_answers) return g_answers("autoTovikLogin");
    return ManageTovik::Get()->autoTovikLogin();
}

int clickPimAuth() {
    tell("clickPimAuth");
    if (g_answers) return g_answers("clickPimAuth");
    return ManageTovik::Get()->clickPimAuth();
}

// Like the isCanOpen queries, this leaves no record.
int getLoginType() {
    if (g_answers) return g_answers("getLoginType");
    return ManageTovik::Get()->getLoginType();
}

}  // namespace LobbyRequests
