#pragma once
// The table the user sits at or watches: the last successful sit-down reply, the room events
// turned into player-list changes, and the invitation texts. Engine thread only.
#include <functional>
#include <string>

#include "wire/ZorOdariCommProto.h"
#include "wire/ZorOdariPlayProto.h"
#include "wire/ZorOdariZoneProto.h"

// The result of the last ladder game.
struct MatchGameOverInfo {
    int myLevel = 0;
    int myLevelChange = 0;
    int otherLevel = 0;
    int otherLevelChange = 0;
    int winStreak = 0;
    int result = -1;
};

class GameInfoModel {
  public:
    static GameInfoModel* Get();
    virtual ~GameInfoModel();

    // The private friend tables' password; must equal the server's. Never logged.
    static std::string INVITE_PASSWORD;
    // The platform login type (100, 101, 102, ...), asked for the invitation texts.
    static void setLoginTypeSource(std::function<int()> source);

    void onResponseSitDown(const ZorOdariZoneProto::TResponseSitDown& reply);
    void onRoomEvent(const ZorOdariPlayProto::TRoomEvent& event);
    void onGameEvent(const ZorOdariPlayProto::TGameEvent& event);
    void onResponseSwitchWatch(const ZorOdariZoneProto::TResponseSwitchWatch& reply);
    void onResponseMyReady(const ZorOdariZoneProto::TResponseReady& reply);

    ZorOdariCommProto::TPlayerInfo* getPlayerInfo(unsigned int uin);
    ZorOdariCommProto::TPlayerInfo* getViewerInfo(unsigned int uin);
    ZorOdariCommProto::TPlayerInfo* getMyPlayerInfo();
    ZorOdariCommProto::TPlayerInfo* getOtherPlayerInfo();
    unsigned int getOtherUin();
    std::vector<ZorOdariCommProto::TPlayerInfo>* getPlayerInfos() { return &m_table.vecPlayers; }
    std::vector<ZorOdariCommProto::TPlayerInfo>* getViewerInfos() { return &m_table.vecViewers; }
    unsigned int getMyViewerUin() const { return m_table.stWatched.uUin; }
    int getMyViewerOpenPlatType() const { return m_table.stWatched.iOpenPlatType; }
    const ZorOdariZoneProto::TResponseSitDown& getTableInfo() const { return m_table; }
    short getZoneID() const { return m_table.shZoneID; }
    short getTableID() const { return m_table.shTableID; }
    short getTablePos() const { return m_table.shTablePos; }
    short getMySeatID() const { return m_table.shSeatID; }
    const std::string& getRuleText() const { return m_table.sTag11; }

    bool isInGame();
    void setCurrentStatus(int status);
    void setCurrentOrder(int order);
    void setMyReady();
    void setOtherReady();
    void setMyOffline();
    void setOtherOffline();
    int getMyRankPoint();
    void setMyRankPoint(int points);

    ZorOdariCommProto::TPlayerInfo* getKickedPlayerInfo() { return &m_kicked; }
    void updateKickedPlayerInfos(const ZorOdariCommProto::TPlayerInfo* player);
    const std::string& getChatContent() const { return m_chatContent; }
    void setChatContent(const std::string& text) { m_chatContent = text; }
    void addRoundNumber() { ++m_roundNumber; }
    void resetRoundNumber() { m_roundNumber = 0; }
    int getRoundNumber() const { return m_roundNumber; }
    void setMatchGameOverInfo(const MatchGameOverInfo& info) { m_matchGameOver = info; }
    const MatchGameOverInfo& getMatchGameOverInfo() const { return m_matchGameOver; }

    void removePlayer(const ZorOdariCommProto::TPlayerInfo* player);
    void removeViewer(const ZorOdariCommProto::TPlayerInfo* player);
    void removePlayerbyUin(unsigned int uin);
    void removeViewerbyUin(unsigned int uin);
    // After a stand-up was sent: posts my leave, empties both lists and the table copy.
    void clearMyAllInfo();
    // Forgets everything of the previous account (logout, another account).
    void clearAccountData();

    std::string genInviteJoinString();
    std::string genInviteLookString();
    std::string genEnergyAskString();
    // 0 for login type 101, 1 for 100, -1 otherwise.
    static int platformCode();

    // Share flags of the current result (set by the share screens).
    char friendShared = 0;
    char circleShared = 0;

  private:
    GameInfoModel();
    GameInfoModel(const GameInfoModel&) = delete;
    GameInfoModel& operator=(const GameInfoModel&) = delete;

    void resetTable();

    ZorOdariZoneProto::TResponseSitDown m_table;
    ZorOdariCommProto::TPlayerInfo m_kicked;
    std::string m_chatContent;
    int m_roundNumber = 0;
    MatchGameOverInfo m_matchGameOver;
};
