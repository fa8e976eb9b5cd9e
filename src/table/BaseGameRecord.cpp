// The current game's move list, the record files of the two folders and their record index
// (one property list per folder kind, from record file name to a 14-key summary).
#include <android/log.h>
#include <sys/stat.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "engine/FileUtils.h"
#include "models/FupanListModel.h"
#include "table/BaseGame.h"
#include "util/GB2312ToUTF_8.h"
#include "util/Utils.h"
#include "xqengine/QiPuData.h"

using engine::Value;
using engine::ValueMap;

#define LOG_TAG "BaseGame"
#define LOGD(...) __android_log_print(ANDROID_LOG_DEBUG, LOG_TAG, __VA_ARGS__)

namespace {

// Ending of every record name. isRecordName tests for it and saveQiPuVecToFile cuts it off by
// length, so with another value the records already on disk would no longer be recognised, pruned
// or deleted.
constexpr const char* kSuffix = "rurivOR.che";
// At most this many automatic records stay before a new one is written.
constexpr size_t kAutoRecordLimit = 21;

// The folder and the index of a kind must be picked with the same flag, or entries and files would
// no longer belong together.
const char* folderName(bool automatic) {
    return automatic ? "autofupan" : "savefupan";
}
const char* indexName(bool automatic) {
    return automatic ? "fupanAutoInfo" : "fupanSaveInfo";
}
std::string indexPath(bool automatic) {
    return Utils::getWritableDir(nullptr) + indexName(automatic);
}
// Records can lie in two locations, each with its own index; delQiPuFileAndInfo goes through both.
std::string oldIndexPath(bool automatic) {
    return Utils::getOldWritableDir(nullptr) + indexName(automatic);
}

// True means the caller has to give up. It stands at the head of the methods that add an entry or
// delete a file by name.
bool refuse(const std::string& name, const char* what) {
    if (BaseGame::isRecordName(name)) return false;
    LOGD("%s: not a record name, nothing done", what);
    return true;
}

// Removes a record file in one location and its entry from that location's index; false when
// the file is missing (an empty file counts as missing and goes) or the index is not written.
bool removeRecord(const std::string& folder, const std::string& index, const std::string& name) {
    // The name is appended as it is, so the folder has to end in its separator.
    const std::string path = folder + name;
    // Leaves the index untouched when there is no file; an entry without a file is a case for
    // delQiPuInfo.
    if (!Utils::isFileExist(path)) return false;
    Utils::deleteFile(path.c_str());
    auto* files = engine::FileUtils::getInstance();
    ValueMap entries = files->getValueMapFromFile(index);
    entries.erase(name);
    // By now the file is gone, so false here means that only the entry may have stayed behind.
    return files->writeValueMapToFile(entries, index);
}

// Gives the age that pruning sorts by. Both sources count in seconds and can be compared. A TIME
// that is not a number reads as 0, as does a file that cannot be examined, and both then sort as
// the oldest.
int64_t recordedTime(const ValueMap& index, const std::string& folder, const std::string& name) {
    auto it = index.find(name);
    if (it != index.end() && it->second.getType() == Value::Type::MAP) {
        const ValueMap& entry = it->second.asValueMap();
        auto t = entry.find("TIME");
        if (t != entry.end()) return BaseGame::strToLong(t->second.asString());
    }
    // A record without an entry counts by its file's time.
    struct stat st {};
    return ::stat((folder + name).c_str(), &st) == 0 ? static_cast<int64_t>(st.st_mtime) : 0;
}

// Passes the calls of the FupanRecordStore interface on to BaseGame's static functions. It holds
// no state, which is why one shared instance will do.
class TableRecordStore : public FupanRecordStore {
  public:
    ValueMap getQiPuInfo(bool automatic) override { return BaseGame::getQiPuInfo(automatic); }
    ValueMap getOldQiPuInfo(bool automatic) override { return BaseGame::getOldQiPuInfo(automatic); }
    bool delQiPuFileAndInfo(const std::string& name, bool automatic) override {
        return BaseGame::delQiPuFileAndInfo(name, automatic);
    }
};

}  // namespace

// --- the move list

void BaseGame::addMoveCmdToQiPuVec(int man, bool side, opoint from, opoint to, int order) {
    // The list is shared through QiPuData, so what is added here is what saveQiPuVecToFile counts
    // and saves.
    QiPuMoveCmdStruct cmd;
    cmd.cid = man;
    cmd.reserved = 32;
    cmd.redBlack = side ? 1 : 0;
    cmd.srcY = from.y;
    cmd.srcX = from.x;
    cmd.dstY = to.y;
    cmd.dstX = to.x;
    cmd.reserved2 = 0;
    cmd.order = order;
    cmd.reserved3 = 0;
    QiPuData::qiPuVec.push_back(cmd);
}

void BaseGame::popMoveCmdFromQiPuVec() {
    if (!QiPuData::qiPuVec.empty()) QiPuData::qiPuVec.pop_back();
    // Taking a move back also returns the turn: the flip changes 0 to 1 and 1 to 0.
    // addMoveCmdToQiPuVec has no such step, so it leaves the turn to its caller.
    m_rules->m_sideToMove ^= 1;
}

void BaseGame::initQiPuVec() {
    // Moves and pieces are cleared together, because a save writes the sizes of both into the
    // header.
    QiPuData::qiPuVec.clear();
    QiPuData::qipuChessman.clear();
}

// --- text conversions

std::string BaseGame::formatNum(int v) {
    char text[16];
    // Pads to two digits for file names: 7 gives "07", 12 stays "12", and negative numbers are not
    // padded.
    std::snprintf(text, sizeof text, v >= 0 && v < 10 ? "0%d" : "%d", v);
    return text;
}
std::string BaseGame::intToString(int v) {
    char text[64];
    std::snprintf(text, sizeof text, "%d", v);
    return text;
}
std::string BaseGame::unsigedToString(unsigned v) {
    char text[64];
    std::snprintf(text, sizeof text, "%u", v);
    return text;
}
std::string BaseGame::longToString(long long v) {
    char text[128];
    std::snprintf(text, sizeof text, "%lld", v);
    return text;
}
int BaseGame::strToInt(const std::string& text) {
    int v = 0;
    // Reads a leading number and ignores what follows, so "12abc" gives 12. Text without a number
    // gives 0, which callers cannot tell from a real "0". The two variants below work the same
    // way.
    return std::sscanf(text.c_str(), "%d", &v) == 1 ? v : 0;
}
unsigned BaseGame::strToUint(const std::string& text) {
    unsigned v = 0;
    return std::sscanf(text.c_str(), "%u", &v) == 1 ? v : 0;
}
long long BaseGame::strToLong(const std::string& text) {
    long long v = 0;
    return std::sscanf(text.c_str(), "%lld", &v) == 1 ? v : 0;
}

std::vector<std::string> BaseGame::splitEx(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    // An empty separator is found at every position without moving on, so the loop below would
    // never end.
    if (separator.empty()) {
        if (!text.empty()) pieces.push_back(text);
        return pieces;
    }
    size_t at = 0;
    while (true) {
        size_t next = text.find(separator, at);
        if (next == std::string::npos) {
            // Empty pieces in the middle are kept but not one at the end: with "_", "a__b" gives
            // "a", "" and "b", while "a_" gives just "a".
            if (at < text.size()) pieces.push_back(text.substr(at));
            break;
        }
        pieces.push_back(text.substr(at, next - at));
        at = next + separator.size();
    }
    return pieces;
}

// --- names

std::string BaseGame::getQiPuSaveFileName(int64_t time) {
    int y, mo, d, h, mi, s;
    // The time is in seconds, and a negative one means now. The result looks like
    // "2024-03-07_09-05-02_rurivOR.che", with the date, the time and the suffix parted by "_".
    getCurDate(y, mo, d, h, mi, s, time);
    std::string name = std::to_string(y) + "-" + formatNum(mo) + "-" + formatNum(d) + "_" +
                       formatNum(h) + "-" + formatNum(mi) + "-" + formatNum(s) + "_" + kSuffix;
    return GBK_HELPER::GB2312ToUTF_8(name.c_str(), name.size());
}

// Names are appended to a folder path, so separators and ".." are refused to keep the result
// inside that folder. A zero byte is refused because C file calls would stop there and act on a
// shorter name than the one tested. The suffix alone is not a name.
bool BaseGame::isRecordName(const std::string& name) {
    const std::string suffix(kSuffix);
    return name.size() > suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
           name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

// --- the index

ValueMap BaseGame::getQiPuInfo(bool automatic) {
    return engine::FileUtils::getInstance()->getValueMapFromFile(indexPath(automatic));
}
ValueMap BaseGame::getOldQiPuInfo(bool automatic) {
    return engine::FileUtils::getInstance()->getValueMapFromFile(oldIndexPath(automatic));
}
bool BaseGame::saveQiPuInfo(bool automatic, const ValueMap& index) {
    return engine::FileUtils::getInstance()->writeValueMapToFile(index, indexPath(automatic));
}
bool BaseGame::saveOldQiPuInfo(bool automatic, const ValueMap& index) {
    return engine::FileUtils::getInstance()->writeValueMapToFile(index, oldIndexPath(automatic));
}

bool BaseGame::addQiPuInfo(const ValueMap& entry, const std::string& name, bool automatic) {
    if (refuse(name, "addQiPuInfo")) return false;
    // The whole index is read, changed and written back, so the other entries survive and an entry
    // of the same name is replaced.
    ValueMap index = getQiPuInfo(automatic);
    index[name] = Value(entry);
    return saveQiPuInfo(automatic, index);
}

// Drops only the entry; the record file stays. The index is written back even if the name was not
// in it.
bool BaseGame::delQiPuInfo(const std::string& name, bool automatic) {
    ValueMap index = getQiPuInfo(automatic);
    index.erase(name);
    return saveQiPuInfo(automatic, index);
}

bool BaseGame::delOldQiPuInfo(const std::string& name, bool automatic) {
    ValueMap index = getOldQiPuInfo(automatic);
    index.erase(name);
    return saveOldQiPuInfo(automatic, index);
}

ValueMap BaseGame::getQiPuSaveValue(const std::string& otherName, int otherLevel,
                                    const std::string& myName, int myLevel, int result, int colour,
                                    int moves, bool, bool single, int64_t time,
                                    const std::string& myHead, const std::string& otherHead,
                                    const std::string& title, unsigned myUin, int myPlatform) {
    ValueMap entry;
    // Numbers are kept as text, and recordedTime turns this one back with strToLong.
    // saveQiPuVecToFile compares whole entries to recognise a record kept again, so a value that
    // differs on every call would defeat that test.
    entry["TIME"] = Value(longToString(time));
    entry["OTHER_NAME"] = Value(otherName);
    entry["OTHER_LV"] = Value(intToString(otherLevel));
    entry["MY_NAME"] = Value(myName);
    entry["MY_LV"] = Value(intToString(myLevel));
    entry["RESULT_STATE"] = Value(intToString(result));
    entry["CHESS_COLOR"] = Value(intToString(colour));
    // The spelling of the key is part of the stored data; with another one, entries already
    // written would not be found.
    entry["STEPCONUT"] = Value(intToString(moves));
    entry["ISSINGLE"] = Value(std::string(single ? "1" : "0"));
    entry["TITLE"] = Value(title);
    entry["MY_HEAD"] = Value(myHead);
    entry["OTHER_HEAD"] = Value(otherHead);
    entry["MY_UIN"] = Value(unsigedToString(myUin));
    entry["MY_PLATFORM"] = Value(intToString(myPlatform));
    return entry;
}

ValueMap BaseGame::getOneQiPuInfoWithTime(const std::string& name, bool automatic) {
    ValueMap index = getQiPuInfo(automatic);
    auto it = index.find(name);
    // An unknown name and an entry that is not a map both give an empty map, so callers have one
    // case to test.
    if (it == index.end() || it->second.getType() != Value::Type::MAP) return {};
    return it->second.asValueMap();
}

ValueMap BaseGame::getOneOldQiPuInfoWithTime(const std::string& name, bool automatic) {
    ValueMap index = getOldQiPuInfo(automatic);
    auto it = index.find(name);
    if (it == index.end() || it->second.getType() != Value::Type::MAP) return {};
    return it->second.asValueMap();
}

// --- records

bool BaseGame::saveQiPuVecToFile(const std::string& otherName, int otherLevel,
                                 const std::string& myName, int myLevel, int result, int colour,
                                 int moves, bool automatic, bool single, int64_t time,
                                 const std::string& myHead, const std::string& otherHead,
                                 const std::string& title, unsigned myUin, int myPlatform) {
    // The steps run in a fixed order: find a name, make room among the automatic records, write
    // the record, and only then add the index entry. A failed record therefore never gets an
    // entry.
    const std::string folder = Utils::getWritableDir(folderName(automatic));
    ValueMap entry =
        getQiPuSaveValue(otherName, otherLevel, myName, myLevel, result, colour, moves, automatic,
                         single, time, myHead, otherHead, title, myUin, myPlatform);
    ValueMap index = getQiPuInfo(automatic);

    // A second save in the same second gets a name of its own ("..._09-05-02-2_rurivOR.che",
    // still three pieces at "_"); the same record kept again replaces its entry.
    std::string name = getQiPuSaveFileName(time);
    // The extra 1 takes off the "_" before the suffix. Each new try is built from this stem, which
    // gives "-2" and then "-3" instead of "-2-3".
    const std::string stem = name.substr(0, name.size() - std::string(kSuffix).size() - 1);
    for (int n = 2;; ++n) {
        auto it = index.find(name);
        // A file without an entry also blocks the name, so it is not overwritten.
        bool taken = it != index.end() || Utils::isFileExist(folder + name);
        if (!taken) break;
        // Every field is the same, so this is the same record: the name is kept and its file is
        // written again.
        if (it != index.end() && it->second.getType() == Value::Type::MAP &&
            it->second.asValueMap() == entry)
            break;
        name = stem + "-" + std::to_string(n) + "_" + kSuffix;
    }

    if (automatic) {
        // Oldest first by recorded time, until fewer than the limit are left.
        std::vector<std::string> names;
        // Other files in the folder are neither counted nor deleted.
        for (std::string& listed : Utils::getFilesInDir(folder.c_str()))
            if (isRecordName(listed)) names.push_back(std::move(listed));
        if (names.size() >= kAutoRecordLimit) {
            std::vector<std::pair<int64_t, std::string>> byTime;
            for (const std::string& n : names)
                byTime.emplace_back(recordedTime(index, folder, n), n);
            // Pairs compare by time first and by name second, so records of the same second still
            // have a fixed order.
            std::sort(byTime.begin(), byTime.end());
            // Makes room for the record about to be written: 21 files give an excess of 1 and 23
            // give 3, so 20 stay and the new one is the 21st.
            size_t excess = names.size() - kAutoRecordLimit + 1;
            // Each deletion rewrites the index on disk, which leaves the local copy outdated.
            // addQiPuInfo reads it afresh below; writing the local copy would bring the deleted
            // entries back.
            for (size_t i = 0; i < excess; ++i) delQiPuFileAndInfo(byTime[i].second, true);
        }
    }

    // The counts are set just before saving so that they match the lists as they are now.
    QiPuData::header[0] = static_cast<int>(QiPuData::qipuChessman.size());
    QiPuData::header[1] = static_cast<int>(QiPuData::qiPuVec.size());
    if (!QiPuData::saveDataFile(folder + name)) {
        LOGD("saveQiPuVecToFile: the record was not written, no index entry");
        return false;
    }
    // The record file stays on disk in this case. Pruning can still handle it, since recordedTime
    // falls back to the file's time.
    if (!addQiPuInfo(entry, name, automatic)) {
        LOGD("saveQiPuVecToFile: the record index was not written");
        return false;
    }
    return true;
}

bool BaseGame::delQiPuFileAndInfo(const std::string& name, bool automatic) {
    if (refuse(name, "delQiPuFileAndInfo")) return false;
    bool removed =
        removeRecord(Utils::getWritableDir(folderName(automatic)), indexPath(automatic), name);
    // The call stands to the left of || so that it runs even when the first location has
    // succeeded; the other way round, a copy in the old location would be left behind. The result
    // is true if either location gave up its record.
    removed = removeRecord(Utils::getOldWritableDir(folderName(automatic)), oldIndexPath(automatic),
                           name) ||
              removed;
    return removed;
}

FupanRecordStore* BaseGame::recordStore() {
    // Created on the first call and kept until the program ends, so the caller must not delete the
    // returned pointer.
    static TableRecordStore store;
    return &store;
}
