/*
 * Loads the single-player chapters, levels and piece layouts from configuration files, answers
 * lookups on them, and tracks the account's energy, the user counts per level and the start times
 * of level hints. Chapters are loaded first, because their order and level counts decide which
 * level and layout files are opened and which global level index belongs to which chapter. Server
 * replies update the cached values and post a message; energy changes also steer the timer in
 * PveInfoManager, which counts towards the next point. Configuration survives an account change,
 * account data does not.
 */
#include "models/PVEInfoModel.h"

#include <android/log.h>

#include <cstdint>
#include <cstdio>
#include <ctime>

#include "engine/Json.h"
#include "engine/UserDefault.h"
#include "frame/ManageMsg.h"
#include "frame/MsgId.h"
#include "models/LoginModel.h"
#include "models/PveInfoManager.h"
#include "util/Utils.h"

#define LOG_TAG "PVEInfoModel"
#define LOGD(...) __android_log_print(ANDROID_LOG_DEBUG, LOG_TAG, __VA_ARGS__)

using ZorOdariClientConfig::TChessInfo;
using ZorOdariClientConfig::TPiecesInfo;
using ZorOdariClientConfig::TPVEChapter;
using ZorOdariClientConfig::TPVELevel;

namespace {

// Highest layout number loadPieces() looks for in a file; a layout numbered above it would not be
// loaded.
const int kMaxLayouts = 2000;

// False for a file that is absent, unreadable or not a JSON object. The loaders then leave out
// that file's entries and carry on.
bool parseObject(const char* name, engine::JsonValue& doc) {
    std::string text = PVEInfoModel::getPveConfigFile(name);
    if (text.empty()) return false;
    std::string error;
    if (!engine::parseJson(text, doc, error) || !doc.isObject()) {
        LOGD("%s: not a configuration document", name);
        return false;
    }
    return true;
}

// The member of that name, or null.
const engine::JsonValue* memberOf(const engine::JsonValue& v, const char* name) {
    return v.find(name);
}

// Whole numbers within int only; anything else leaves out as it was.
void takeInt(const engine::JsonValue& v, const char* name, int& out) {
    const engine::JsonValue* m = v.find(name);
    if (m && m->isInt() && m->asInt64() >= INT32_MIN && m->asInt64() <= INT32_MAX)
        out = static_cast<int>(m->asInt64());
}

// Like takeInt, a missing member or one of another type leaves out as it was.
void takeString(const engine::JsonValue& v, const char* name, std::string& out) {
    const engine::JsonValue* m = v.find(name);
    if (m && m->isString()) out = m->asString();
}

// The difference between interval and passed as the seconds left; 0 once passed reached it.
int secondsLeft(int interval, int passed) {
    // A negative passed time counts as nothing left. Otherwise interval 300 with 120 passed gives
    // 180, and 300 with 400 passed gives 0.
    if (passed < 0) return 0;
    long long left = static_cast<long long>(interval) - passed;
    return left > 0 ? static_cast<int>(left) : 0;
}

// The uin is part of the key, so accounts on one device keep separate hint times: uin 1001 and
// level 5 give "1001_passID_5".
std::string hintKey(int level) {
    char key[64];
    std::snprintf(key, sizeof key, "%u_passID_%d", LoginModel::Get()->getUin(), level);
    return key;
}

// getCurrentTime() is in milliseconds; the hint times are stored and compared in seconds so that
// they fit an int setting.
int nowSeconds() {
    return static_cast<int>(Utils::getCurrentTime() / 1000);
}

}  // namespace

PVEInfoModel* PVEInfoModel::Get() {
    static PVEInfoModel instance;
    return &instance;
}

PVEInfoModel::PVEInfoModel() {
    (void)m_spare;
    clearPVEConfig();
}

PVEInfoModel::~PVEInfoModel() = default;

std::string PVEInfoModel::getPveConfigFile(const char* name) {
    std::vector<unsigned char> bytes;
    Utils::getResConfContent(name, bytes);
    if (bytes.empty()) return "";
    // Packaged copies are enciphered like downloaded ones. The frame's check (its padding and
    // trailing zeros) tells them apart; a first byte of '{' does not, as cipher text starts
    // with it one time in 256.
    std::vector<unsigned char> plain;
    // Decryption is tried first; the plain-text path below is reached only when it fails.
    if (Utils::decryptBytes(bytes, plain, Utils::getResFileKey()))
        return std::string(plain.begin(), plain.end());
    // Plain text is accepted if its first character after white space is '{'. Anything else gives
    // an empty string, which parseObject() reports as a failure.
    size_t i = 0;
    while (i < bytes.size() &&
           (bytes[i] == ' ' || bytes[i] == '\n' || bytes[i] == '\r' || bytes[i] == '\t'))
        ++i;
    if (i < bytes.size() && bytes[i] == '{') return std::string(bytes.begin(), bytes.end());
    return "";
}

// Reloads everything from the files rather than leaving it empty. loadChapters() must run first,
// since the other two loaders walk the chapter list.
void PVEInfoModel::clearPVEConfig() {
    loadChapters();
    loadLevels();
    loadPieces();
    m_levelScratch = TPVELevel();
    m_levelScratch.iID = -1;
    m_spare = -1;
    m_lastChooseLevel = -1;
    enterLevelId = -1;
}

void PVEInfoModel::clearAccountData() {
    m_levelUserNum = ZorOdariZoneProto::TResponseGetLevelUserNum();
    m_lastNotice = ZorOdariZoneProto::TNotifyEnergyValueChange();
    m_curEnergy = 0;
    m_maxEnergy = 0;
    m_interval = 0;
    m_secondsToNext = 0;
    m_askStatus = -1;
    m_askPending = false;
    m_askInfoPending = false;
    m_lastChooseLevel = -1;
    enterLevelId = -1;
    // Stopped here because the timer lives in another object and would otherwise go on counting
    // for the previous account.
    PveInfoManager::getInstance()->stopEnergyTimer();
}

void PVEInfoModel::loadChapters() {
    m_config.vecPVEChapter.clear();
    engine::JsonValue doc;
    if (!parseObject("PVEChapter.conf", doc)) return;
    const engine::JsonValue* list = memberOf(doc, "pvechapterConfig");
    if (!list || !list->isArray()) return;
    // Declared outside the loop, so an entry that lacks a member takes over the value of the entry
    // before it.
    TPVEChapter chapter;
    int first = 0;
    for (const auto& e : list->items()) {
        if (!e.isObject()) continue;
        takeInt(e, "iID", chapter.iID);
        takeString(e, "sChapterName", chapter.sChapterName);
        takeInt(e, "iMapType", chapter.iMapType);
        takeInt(e, "iLevelSum", chapter.iLevelSum);
        // Gives each chapter a zero-based, inclusive range of level indices that continues across
        // chapters. Level sums of 10 and 12 give 0 to 9 and 10 to 21. A sum of 0 gives an end one
        // below the begin, a range no index falls into.
        chapter.iBeginLevelIndex = first;
        chapter.iEndLevelIndex = first + chapter.iLevelSum - 1;
        first += chapter.iLevelSum;
        m_config.vecPVEChapter.push_back(chapter);
    }
}

void PVEInfoModel::loadLevels() {
    m_config.vecPVELevel.clear();
    for (size_t n = 0; n < m_config.vecPVEChapter.size(); ++n) {
        if (m_config.vecPVEChapter[n].iLevelSum == 0) continue;
        char name[64];
        // The number in the file name is the chapter's position in the list, not its iID, so
        // reordering the chapters means renaming the files.
        std::snprintf(name, sizeof name, "%d_PVELevel.conf", static_cast<int>(n));
        engine::JsonValue doc;
        if (!parseObject(name, doc)) continue;
        const engine::JsonValue* list = memberOf(doc, "pvelvlConfig");
        if (!list || !list->isArray()) continue;
        for (const auto& e : list->items()) {
            if (!e.isObject()) continue;
            TPVELevel level;
            // A level costs 1 unless its entry gives another whole number.
            level.iPhysicalVal = 1;
            takeInt(e, "iID", level.iID);
            takeInt(e, "iAILevel", level.iAILevel);
            takeInt(e, "iBeginType", level.iBeginType);
            takeInt(e, "iUndoTimes", level.iUndoTimes);
            takeInt(e, "iPiecesID", level.iPiecesID);
            takeString(e, "sHeroName", level.sHeroName);
            takeString(e, "sLvlName", level.sLvlName);
            takeString(e, "sResName", level.sResName);
            takeString(e, "sLvlInfo", level.sLvlInfo);
            takeInt(e, "iPhysicalVal", level.iPhysicalVal);
            takeString(e, "sSynopsis", level.sSynopsis);
            takeString(e, "sDetails", level.sDetails);
            takeString(e, "sPrompt", level.sPrompt);
            takeInt(e, "iPromptTimeOut", level.iPromptTimeOut);
            m_config.vecPVELevel.push_back(level);
        }
    }
}

void PVEInfoModel::loadPieces() {
    m_pieces = ZorOdariClientConfig::TPiecesConfig();
    for (size_t n = 0; n < m_config.vecPVEChapter.size(); ++n) {
        if (m_config.vecPVEChapter[n].iLevelSum == 0) continue;
        char name[64];
        std::snprintf(name, sizeof name, "%d_Pieces.conf", static_cast<int>(n));
        engine::JsonValue doc;
        if (!parseObject(name, doc)) continue;
        // Layouts are members named "pieces1", "pieces2" and so on, and the number becomes the
        // layout's iID. Gaps are skipped instead of ending the search. Numbering restarts in each
        // file; if two files use the same number, getPiecesConfigById() returns the one from the
        // earlier chapter.
        for (int i = 1; i <= kMaxLayouts; ++i) {
            char member[32];
            std::snprintf(member, sizeof member, "pieces%d", i);
            const engine::JsonValue* men = memberOf(doc, member);
            if (!men || !men->isArray()) continue;
            TPiecesInfo layout;
            layout.iID = i;
            for (const auto& e : men->items()) {
                TChessInfo man;
                if (e.isObject()) {
                    int v = 0;
                    takeInt(e, "id", man.id);
                    // Reset before each coordinate, because takeInt leaves v alone when the member
                    // is missing; without it posy could inherit posx.
                    v = 0;
                    takeInt(e, "posx", v);
                    man.posx = static_cast<short>(v);
                    v = 0;
                    takeInt(e, "posy", v);
                    man.posy = static_cast<short>(v);
                }
                // An element that is not an object still adds a default entry, so the later ones
                // keep their place in the array.
                layout.vecChessInfo.push_back(man);
            }
            m_pieces.vecPiecesInfo.push_back(layout);
        }
    }
}

// On false, out is left untouched.
bool PVEInfoModel::getChapterByIndex(unsigned int index, TPVEChapter& out) const {
    if (index >= m_config.vecPVEChapter.size()) return false;
    out = m_config.vecPVEChapter[index];
    return true;
}

// A miss is reported as an iID of -1, so callers have to test that before using the rest. The
// result is a copy and stays valid after a reload.
TPVEChapter PVEInfoModel::getPVEChapterConfigById(int id) {
    m_chapterScratch = TPVEChapter();
    m_chapterScratch.iID = -1;
    for (const auto& c : m_config.vecPVEChapter)
        if (c.iID == id) {
            m_chapterScratch = c;
            break;
        }
    return m_chapterScratch;
}

// Despite its name it takes a global level index, the kind loadChapters() assigns, not a level's
// iID. An iID of -1 tells that no chapter covers it.
TPVEChapter PVEInfoModel::getPVEChapterConfigByLevelId(int index) {
    m_chapterScratch.iID = -1;
    for (const auto& c : m_config.vecPVEChapter)
        if (index >= c.iBeginLevelIndex && index <= c.iEndLevelIndex) {
            m_chapterScratch = c;
            break;
        }
    return m_chapterScratch;
}

TPVELevel PVEInfoModel::getPVEConfigById(int id) {
    m_levelScratch = TPVELevel();
    m_levelScratch.iID = -1;
    for (const auto& l : m_config.vecPVELevel)
        if (l.iID == id) {
            m_levelScratch = l;
            break;
        }
    return m_levelScratch;
}

// 0 stands for an index past the end.
int PVEInfoModel::getLevelIDByIndex(unsigned int index) const {
    return index < m_config.vecPVELevel.size() ? m_config.vecPVELevel[index].iID : 0;
}

// An unknown id leaves out as a default layout; a caller cannot keep its old content by passing a
// wrong id.
void PVEInfoModel::getPiecesConfigById(TPiecesInfo& out, int id) const {
    out = TPiecesInfo();
    for (const auto& p : m_pieces.vecPiecesInfo)
        if (p.iID == id) {
            out.iID = id;
            out.vecChessInfo = p.vecChessInfo;
            return;
        }
}

bool PVEInfoModel::getChapterIsCanPlayByLevelID(unsigned int chapterId, unsigned int level) const {
    for (const auto& c : m_config.vecPVEChapter)
        if (c.iID == static_cast<int>(chapterId))
            return static_cast<long long>(level) + 1 >= c.iBeginLevelIndex;
    return false;
}

// Compares the index with the running total of the level sums. With chapters of 10 and 12 levels,
// 0 and 10 are first levels and 5 is not.
bool PVEInfoModel::isChapterFirstLevel(int index) const {
    if (index == 0) return true;
    if (index < 0) return false;
    long long sum = 0;
    for (const auto& c : m_config.vecPVEChapter) {
        sum += c.iLevelSum;
        if (sum == index) return true;
    }
    return false;
}

// Walks half-open ranges: with sums 10 and 12, index 9 gives 0 and index 10 gives 1. An index
// outside all ranges, negative ones included, gives the number of chapters, which is not a valid
// position, so check it before indexing.
int PVEInfoModel::getChapterIdxByLevelId(int index) const {
    long long first = 0;
    for (size_t i = 0; i < m_config.vecPVEChapter.size(); ++i) {
        long long next = first + m_config.vecPVEChapter[i].iLevelSum;
        if (index >= first && index < next) return static_cast<int>(i);
        first = next;
    }
    return static_cast<int>(m_config.vecPVEChapter.size());
}

int PVEInfoModel::getLastChooseChapter() const {
    return m_lastChooseLevel < 0 ? 0 : getChapterIdxByLevelId(m_lastChooseLevel);
}

void PVEInfoModel::onResponseGetLevelUserNum(
    const ZorOdariZoneProto::TResponseGetLevelUserNum& reply) {
    // A failed reply keeps the earlier counts; the message still goes out with the result code.
    if (reply.iResult == 0) m_levelUserNum = reply;
    ManageMsg::Get()->appendMsg(MSG_LEVEL_USER_COUNTS, 0, nullptr,
                                static_cast<unsigned int>(reply.iResult));
}

// Adds up the users of the levels whose iLevelID lies between first and last, both included.
// Levels absent from the last reply add nothing.
int PVEInfoModel::getChapterNumByLevelID(unsigned int first, unsigned int last) const {
    long long sum = 0;
    for (const auto& e : m_levelUserNum.vecLevelUserNum) {
        long long id = e.iLevelID;
        if (id >= first && id <= last) sum += e.iUserNum;
    }
    return static_cast<int>(sum);
}

int PVEInfoModel::getCurrentChapterNumByIndex(unsigned int i) const {
    return i < m_levelUserNum.vecLevelUserNum.size() ? m_levelUserNum.vecLevelUserNum[i].iUserNum
                                                     : 0;
}

void PVEInfoModel::onResponseGetEnergyValue(const ZorOdariZoneProto::TResponseGetEnergyValue& r) {
    if (r.iResult == 0) {
        m_maxEnergy = r.iMaxEnergyValue;
        m_interval = r.iIntervalSec;
        // Maximum and remaining seconds are stored before setCurEnergyValue(), which compares with
        // the maximum to decide whether the timer has to run.
        m_secondsToNext = secondsLeft(r.iIntervalSec, r.iPassTimeSec);
        setCurEnergyValue(r.iEnergyValue);
        PveInfoManager::getInstance()->setEnergyTime(m_secondsToNext);
    }
    ManageMsg::Get()->appendMsg(MSG_ENERGY_VALUE, 0, nullptr, static_cast<unsigned int>(r.iResult));
}

void PVEInfoModel::onResponseNofityEnergyValueChange(
    const ZorOdariZoneProto::TNotifyEnergyValueChange& n) {
    m_lastNotice = n;
    // Until a successful full reply has brought an interval, 300 seconds is used; with 0,
    // secondsLeft() would give 0 whatever time had passed.
    if (m_interval <= 0) m_interval = 300;
    // Must be computed before the next call, which passes m_secondsToNext to the timer.
    m_secondsToNext = secondsLeft(m_interval, n.iPassTimeSec);
    setCurNoTimerEnergyValue(n.iEnergyValue);
    ManageMsg::Get()->appendMsg(MSG_ENERGY_CHANGED, 0, nullptr, 0);
}

void PVEInfoModel::onResponseEnergyValueReward(
    const ZorOdariZoneProto::TResponseEnergyValueReward& reply) {
    // The reward reply brings a new value but no passed time, so the remaining seconds are left
    // alone.
    if (reply.iResult == 0) setCurEnergyValue(reply.iEnergyValue);
    ManageMsg::Get()->appendMsg(MSG_ENERGY_REWARD_RESULT, 0, nullptr,
                                static_cast<unsigned int>(reply.iResult));
}

void PVEInfoModel::onResponseGetEnergyValueAskStatus(
    const ZorOdariZoneProto::TResponseGetEnergyValueAskStatus& reply) {
    if (reply.iResult == 0) m_askStatus = reply.iAskStatus;
    ManageMsg::Get()->appendMsg(MSG_ENERGY_ASK_STATUS, 0, nullptr,
                                static_cast<unsigned int>(reply.iResult));
}

// Starts the timer below the maximum but does not stop it at the maximum; the notice path below
// does both.
void PVEInfoModel::setCurEnergyValue(int value) {
    m_curEnergy = value;
    if (m_curEnergy < m_maxEnergy) PveInfoManager::getInstance()->startEnergyTimer();
}

void PVEInfoModel::setCurNoTimerEnergyValue(int value) {
    m_curEnergy = value;
    PveInfoManager* timer = PveInfoManager::getInstance();
    // The time is set even when the timer already runs, so a notice corrects the countdown. A
    // running timer is not started a second time.
    timer->setEnergyTime(m_secondsToNext);
    if (m_curEnergy >= m_maxEnergy)
        timer->stopEnergyTimer();
    else if (!timer->getIsTimer())
        timer->startEnergyTimer();
}

void PVEInfoModel::setPassTipsStartTime(int level) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(hintKey(level).c_str(), nowSeconds());
    // Flushed at once, so the hint's waiting time goes on counting from this moment after a
    // restart.
    store->flush();
}

int PVEInfoModel::getPassTipsStartTime(int level) const {
    return engine::UserDefault::getInstance()->getIntegerForKey(hintKey(level).c_str(), 0);
}

int PVEInfoModel::getPassTipsLeftTime(int level) {
    int start = getPassTipsStartTime(level);
    // 0 is what the store returns when no hint was started for this account and level, so no time
    // is left.
    if (start < 1) return 0;
    // Start 1000 with a timeout of 300 leaves 200 at time 1100 and 0 from 1300 on. The sum is
    // taken in 64 bits so that a large timeout cannot overflow.
    long long left =
        static_cast<long long>(start) + getPVEConfigById(level).iPromptTimeOut - nowSeconds();
    return left > 0 ? static_cast<int>(left) : 0;
}

// A level has a hint only when all three texts are filled in; one empty text is enough for false.
bool PVEInfoModel::isHavaPassTips(int level) {
    TPVELevel l = getPVEConfigById(level);
    return !l.sSynopsis.empty() && !l.sDetails.empty() && !l.sPrompt.empty();
}
