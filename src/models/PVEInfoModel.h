/*
 * Keeps the campaign state in one shared object and mostly hands out stored values. Configuration,
 * level choice, energy and player counts are separate groups of fields, so replacing one group
 * leaves the others as they were. The energy fields feed the countdown in PveInfoManager: it reads
 * the seconds left and the interval from here, and writes earned points back through
 * addCurEnergyValue().
 */
#pragma once
// The single-player campaign: chapter, level and start-position configuration, the energy
// state the server keeps, player counts per level, hint wait times and the energy-request
// flags. Engine thread only.
#include <string>
#include <vector>

#include "wire/ZorOdariClientConfig.h"
#include "wire/ZorOdariZoneProto.h"

class PVEInfoModel {
  public:
    static PVEInfoModel* Get();
    virtual ~PVEInfoModel();

    // The plain text of a protected configuration resource ("" when absent or unreadable).
    static std::string getPveConfigFile(const char* name);

    // Reloads chapters, levels and layouts; forgets the chosen and entering level.
    void clearPVEConfig();
    void resetPVEConfig() { clearPVEConfig(); }
    // Forgets what the server told about the previous account (energy, counts, asks).
    void clearAccountData();

    int getChapterSum() const { return static_cast<int>(m_config.vecPVEChapter.size()); }
    bool getChapterByIndex(unsigned int index, ZorOdariClientConfig::TPVEChapter& out) const;
    ZorOdariClientConfig::TPVEChapter getPVEChapterConfigById(int id);
    ZorOdariClientConfig::TPVEChapter getPVEChapterConfigByLevelId(int index);
    ZorOdariClientConfig::TPVELevel getPVEConfigById(int id);
    int getLevelIDByIndex(unsigned int index) const;
    void getPiecesConfigById(ZorOdariClientConfig::TPiecesInfo& out, int id) const;
    bool getChapterIsCanPlayByLevelID(unsigned int chapterId, unsigned int level) const;
    bool isChapterFirstLevel(int index) const;
    int getChapterIdxByLevelId(int index) const;
    void setLastChooseLevel(int index) { m_lastChooseLevel = index; }
    int getLastChooseLevel() const { return m_lastChooseLevel; }
    int getLastChooseChapter() const;
    // The reference stays valid as long as the model, but setPVEConfig() assigns into the same
    // object, so pointers or iterators into its vectors do not survive that call.
    const ZorOdariClientConfig::TPVEConfig& getPVEConfig() const { return m_config; }
    const ZorOdariClientConfig::TPiecesConfig& getPiecesConfig() const { return m_pieces; }
    // Replaces the whole configuration but touches neither the last chosen level nor enterLevelId,
    // so both may name a level that the new configuration lacks.
    void setPVEConfig(const ZorOdariClientConfig::TPVEConfig& config) { m_config = config; }
    void setPiecesConfig(const ZorOdariClientConfig::TPiecesConfig& pieces) { m_pieces = pieces; }

    void onResponseGetLevelUserNum(const ZorOdariZoneProto::TResponseGetLevelUserNum& reply);
    int getChapterNumByLevelID(unsigned int first, unsigned int last) const;
    int getCurrentChapterNumByIndex(unsigned int i) const;
    int getOldVersionUserNum() const { return m_levelUserNum.iOldVersionUserNum; }

    void onResponseGetEnergyValue(const ZorOdariZoneProto::TResponseGetEnergyValue& reply);
    void onResponseNofityEnergyValueChange(const ZorOdariZoneProto::TNotifyEnergyValueChange& n);
    void onResponseEnergyValueReward(const ZorOdariZoneProto::TResponseEnergyValueReward& reply);
    void onResponseGetEnergyValueAskStatus(
        const ZorOdariZoneProto::TResponseGetEnergyValueAskStatus& reply);
    void setCurEnergyValue(int value);
    void setCurNoTimerEnergyValue(int value);
    int getCurEnergyValue() const { return m_curEnergy; }
    int getMaxEnergyValue() const { return m_maxEnergy; }
    int getIntervalEnergyValue() const { return m_interval; }
    // Start of the first countdown in startEnergyTimer(); later ones use the interval. With 45
    // here and an interval of 600, the first point comes after 45 ticks and the next after 600
    // more.
    int getEnergyPassTimeSec() const { return m_secondsToNext; }
    // Checks no upper bound, so the caller must. The timer calls it while current is below
    // maximum: 4 of 5 becomes 5, and the next tick stops the timer instead of adding.
    void addCurEnergyValue() { ++m_curEnergy; }
    void setMaxEnergyValue(int value) { m_maxEnergy = value; }
    int getEnergyValueAskStatus() const { return m_askStatus; }
    void setAskEnergyValue(bool flag) { m_askPending = flag; }
    bool getAskEnergyValue() const { return m_askPending; }
    void setAskInfoValue(bool flag) { m_askInfoPending = flag; }
    bool getAskInfoValue() const { return m_askInfoPending; }

    void setPassTipsStartTime(int level);
    int getPassTipsStartTime(int level) const;
    int getPassTipsLeftTime(int level);
    bool isHavaPassTips(int level);

    // The level being entered or played; -1 after a reload.
    int enterLevelId = -1;

  private:
    // Private, with copying deleted below, so that outside code has to go through Get() and no
    // second energy state can drift from the first.
    PVEInfoModel();
    PVEInfoModel(const PVEInfoModel&) = delete;
    PVEInfoModel& operator=(const PVEInfoModel&) = delete;

    void loadChapters();
    void loadLevels();
    void loadPieces();

    ZorOdariClientConfig::TPVEConfig m_config;
    ZorOdariClientConfig::TPVELevel m_levelScratch;
    ZorOdariClientConfig::TPiecesConfig m_pieces;
    ZorOdariClientConfig::TPVEChapter m_chapterScratch;
    ZorOdariZoneProto::TResponseGetLevelUserNum m_levelUserNum;
    ZorOdariZoneProto::TNotifyEnergyValueChange m_lastNotice;
    int m_spare = -1;
    int m_lastChooseLevel = -1;
    // With current and maximum both 0 the timer sees full energy, so one started before real
    // values are stored stops on its first tick and adds nothing.
    int m_curEnergy = 0;
    int m_maxEnergy = 0;
    int m_interval = 0;
    int m_secondsToNext = 0;
    // Starts at -1 so that an unset status differs from a stored 0.
    int m_askStatus = -1;
    bool m_askPending = false;
    bool m_askInfoPending = false;
};
