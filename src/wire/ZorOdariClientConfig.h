#pragma once
// Campaign configuration: plain structures filled from the JSON configuration documents
// (members named after their JSON keys); they never travel on the wire.
#include <string>
#include <vector>

namespace ZorOdariClientConfig {

// One campaign level of "pvelvlConfig".
struct TPVELevel {
    int iID = 0;
    std::string sLvlName;
    std::string sHeroName;
    std::string sResName;
    int iAILevel = 0;
    int iBeginType = 0;
    int iUndoTimes = 0;
    int iPiecesID = 0;
    std::string sLvlInfo;
    int iPhysicalVal = 0;  // the loader makes a missing member 1
    std::string sSynopsis;
    std::string sDetails;
    std::string sPrompt;
    int iPromptTimeOut = 0;

    void resetDefautlt() { *this = TPVELevel(); }
    bool operator==(const TPVELevel&) const = default;
};

// One chapter of "pvechapterConfig"; the two indexes are computed while the chapters are
// read in order: the levels of the chapter are iBeginLevelIndex..iEndLevelIndex.
struct TPVEChapter {
    int iID = 0;
    std::string sChapterName;
    int iMapType = 0;
    int iLevelSum = 0;
    int iBeginLevelIndex = 0;
    int iEndLevelIndex = 0;

    bool operator==(const TPVEChapter&) const = default;
};

struct TPVEConfig {
    std::vector<TPVELevel> vecPVELevel;
    std::vector<TPVEChapter> vecPVEChapter;

    bool operator==(const TPVEConfig&) const = default;
};

// One man of an endgame layout: posx 1..9 and posy 1..10 on the point board.
struct TChessInfo {
    int id = 0;
    short posx = 0;
    short posy = 0;

    bool operator==(const TChessInfo&) const = default;
};

// One endgame layout: N of the member "piecesN" it came from, and its men.
struct TPiecesInfo {
    int iID = 0;
    std::vector<TChessInfo> vecChessInfo;

    bool operator==(const TPiecesInfo&) const = default;
};

struct TPiecesConfig {
    int iTag0 = 0;
    std::vector<TPiecesInfo> vecPiecesInfo;

    bool operator==(const TPiecesConfig&) const = default;
};

}  // namespace ZorOdariClientConfig
