/*
 * Builds the lists of saved games by matching the files in a folder against an index of their
 * details, and deletes records from list and storage together. Each reload empties its list, then
 * adds the current folder with an owner check and the old folder without one. Index reads and
 * deletions go through a replaceable store, with a file-based one as fallback. Lookups return
 * pointers into the lists, which a reload or a removal can invalidate.
 */
#include "models/FupanListModel.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/FileUtils.h"
#include "models/PlayerInfoModel.h"
#include "util/Utils.h"

namespace {

const char* const kSuffix = "rurivOR.che";

// Reads a leading number and ignores what follows, so "12ab" gives 12. Text that starts with a
// blank or a plus sign, or a number too large for T, fails and leaves out as it was.
template <typename T>
bool parseNumber(const engine::Value& v, T& out) {
    const std::string text = v.asString();
    T value = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec != std::errc()) return false;
    out = value;
    return true;
}

const engine::Value* member(const engine::ValueMap& entry, const char* key) {
    auto it = entry.find(key);
    return it == entry.end() ? nullptr : &it->second;
}

// The files where the game-record storage keeps its index.
class FileRecordStore : public FupanRecordStore {
  public:
    engine::ValueMap getQiPuInfo(bool automatic) override {
        return engine::FileUtils::getInstance()->getValueMapFromFile(
            Utils::getWritableDir(nullptr) + indexName(automatic));
    }
    engine::ValueMap getOldQiPuInfo(bool automatic) override {
        return engine::FileUtils::getInstance()->getValueMapFromFile(
            Utils::getOldWritableDir(nullptr) + indexName(automatic));
    }
    bool delQiPuFileAndInfo(const std::string& name, bool automatic) override {
        bool removed = remove(Utils::getWritableDir(nullptr), name, automatic);
        // The call stands left of the || so that the old directory is handled even when the first
        // removal succeeded.
        removed = remove(Utils::getOldWritableDir(nullptr), name, automatic) || removed;
        return removed;
    }

  private:
    static const char* indexName(bool automatic) {
        return automatic ? "fupanAutoInfo" : "fupanSaveInfo";
    }
    static bool remove(const std::string& root, const std::string& name, bool automatic) {
        // The name is joined to a folder path, so an empty one or one with a slash, which could
        // point outside that folder, is refused.
        if (root.empty() || name.empty() || name.find('/') != std::string::npos) return false;
        engine::FileUtils* files = engine::FileUtils::getInstance();
        const std::string path = root + (automatic ? "autofupan/" : "savefupan/") + name;
        // Without the file, the index is left alone as well.
        if (!Utils::isFileExist(path)) return false;
        files->removeFile(path);
        const std::string indexPath = root + indexName(automatic);
        engine::ValueMap index = files->getValueMapFromFile(indexPath);
        index.erase(name);
        // The result tells whether the index was written back, not whether the file was deleted.
        return files->writeToFile(index, indexPath);
    }
};

FupanRecordStore*& storeSlot() {
    static FupanRecordStore* store = nullptr;
    return store;
}

}  // namespace

void FupanListModel::setRecordStore(FupanRecordStore* store) {
    storeSlot() = store;
}

// The registered store is not owned here and must outlive its use; registering null returns to the
// file-based one.
FupanRecordStore* FupanListModel::recordStore() {
    static FileRecordStore files;
    return storeSlot() ? storeSlot() : &files;
}

// A record is listed only if its file is in the folder and its index entry is a non-empty map. A
// file without an entry is skipped, and so is an entry without a file.
void FupanListModel::loadFrom(const engine::ValueMap& index, const std::string& folder,
                              std::vector<TQiJuInfo>* list, bool checkOwner) {
    if (index.empty()) return;
    std::vector<std::string> names = Utils::getFilesInDir(folder.c_str());
    const ZorOdariCommProto::TPlayerInfo* me = PlayerInfoModel::Get()->getMyInfo();
    // Walks backwards, so the list has the reverse of the order getFilesInDir gives.
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        const std::string& name = *it;
        // The marker text may stand anywhere in the name, not just at its end.
        if (name.empty() || name.find(kSuffix) == std::string::npos) continue;
        auto found = index.find(name);
        if (found == index.end() || found->second.getType() != engine::Value::Type::MAP) continue;
        const engine::ValueMap& entry = found->second.asValueMap();
        if (entry.empty()) continue;
        if (checkOwner) {
            // If either owner field is missing, both stay 0 and are still compared, so such a
            // record does not match a player with a non-zero uin.
            unsigned int uin = 0;
            int platform = 0;
            const engine::Value* u = member(entry, "MY_UIN");
            const engine::Value* p = member(entry, "MY_PLATFORM");
            if (u && p) {
                parseNumber(*u, uin);
                parseNumber(*p, platform);
            }
            if (uin != me->tUserID.uUin || platform != me->tUserID.iOpenPlatType) continue;
        }
        TQiJuInfo info;
        info.fileName = name;
        // All of these must exist, because the reads below dereference member() without a null
        // test. A present but unreadable number keeps its default of 0 and the record is still
        // listed.
        const char* required[] = {"MY_NAME",     "OTHER_NAME",   "TIME",      "MY_LV",   "OTHER_LV",
                                  "CHESS_COLOR", "RESULT_STATE", "STEPCONUT", "ISSINGLE"};
        bool complete = true;
        for (const char* key : required) complete = complete && member(entry, key);
        if (!complete) continue;
        info.myName = member(entry, "MY_NAME")->asString();
        info.otherName = member(entry, "OTHER_NAME")->asString();
        parseNumber(*member(entry, "TIME"), info.time);
        parseNumber(*member(entry, "MY_LV"), info.myLevel);
        parseNumber(*member(entry, "OTHER_LV"), info.otherLevel);
        parseNumber(*member(entry, "CHESS_COLOR"), info.color);
        parseNumber(*member(entry, "RESULT_STATE"), info.result);
        parseNumber(*member(entry, "STEPCONUT"), info.stepCount);
        parseNumber(*member(entry, "ISSINGLE"), info.single);
        // Title and head pictures are optional; without them the strings stay empty.
        if (const engine::Value* v = member(entry, "TITLE")) info.title = v->asString();
        if (const engine::Value* v = member(entry, "MY_HEAD")) info.myHeadUrl = v->asString();
        if (const engine::Value* v = member(entry, "OTHER_HEAD")) info.otherHeadUrl = v->asString();
        list->push_back(std::move(info));
    }
}

void FupanListModel::loadData(const std::string& folder, std::vector<TQiJuInfo>* list,
                              bool automatic) {
    if (!list) return;
    loadFrom(recordStore()->getQiPuInfo(automatic), folder, list, true);
}

void FupanListModel::loadOldData(const std::string& folder, std::vector<TQiJuInfo>* list,
                                 bool automatic) {
    if (!list) return;
    // Records of earlier versions carry no owner.
    loadFrom(recordStore()->getOldQiPuInfo(automatic), folder, list, false);
}

// Current records come before old ones, so if a name exists in both folders, a lookup by name
// finds the current one.
void FupanListModel::reLoadSaveData() {
    m_saveList.clear();
    loadData(Utils::getWritableDir(nullptr) + "savefupan", &m_saveList, false);
    loadOldData(Utils::getOldWritableDir(nullptr) + "savefupan", &m_saveList, false);
}

void FupanListModel::reLoadAutoSaveData() {
    m_autoList.clear();
    loadData(Utils::getWritableDir(nullptr) + "autofupan", &m_autoList, true);
    loadOldData(Utils::getOldWritableDir(nullptr) + "autofupan", &m_autoList, true);
}

namespace {
// Any index outside 0 to size - 1 gives null, so an empty list does for every index.
const TQiJuInfo* at(const std::vector<TQiJuInfo>& list, int index) {
    return index < 0 || index >= static_cast<int>(list.size()) ? nullptr
                                                               : &list[static_cast<size_t>(index)];
}
const TQiJuInfo* named(const std::vector<TQiJuInfo>& list, const std::string& name) {
    for (const auto& i : list)
        if (i.fileName == name) return &i;
    return nullptr;
}
bool removeNamed(std::vector<TQiJuInfo>& list, const std::string& name, bool automatic) {
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const TQiJuInfo& i) { return i.fileName == name; });
    if (it == list.end()) return false;
    // Storage is handled before the erase because name may refer to the fileName of the very entry
    // being removed.
    FupanListModel::recordStore()->delQiPuFileAndInfo(name, automatic);
    list.erase(it);
    return true;
}
}  // namespace

const TQiJuInfo* FupanListModel::getSaveInfoAt(int index) const {
    return at(m_saveList, index);
}
const TQiJuInfo* FupanListModel::getAutoSaveInfoAt(int index) const {
    return at(m_autoList, index);
}
const TQiJuInfo* FupanListModel::getSaveInfo(const std::string& fileName) const {
    return named(m_saveList, fileName);
}
const TQiJuInfo* FupanListModel::getAutoSaveInfo(const std::string& fileName) const {
    return named(m_autoList, fileName);
}
bool FupanListModel::removeSaveInfo(const std::string& fileName) {
    return removeNamed(m_saveList, fileName, false);
}
bool FupanListModel::removeAutoSaveInfo(const std::string& fileName) {
    return removeNamed(m_autoList, fileName, true);
}

// Skips to the first digit and takes a minus only directly before it: "lv-12x" gives -12, while
// "a-b5" gives 5. Text without digits, or a number too large for int, gives 0.
int FupanListModel::strToInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = i > 0 && text[i - 1] == '-';
    int value = 0;
    std::from_chars(text.data() + i, text.data() + text.size(), value);
    return negative ? -value : value;
}

// Empty pieces between separators are kept but one at the end is dropped: "a--b-" split at "-"
// gives "a", "" and "b".
std::vector<std::string> FupanListModel::splitDateEx(const std::string& text,
                                                     const std::string& separator) {
    std::vector<std::string> pieces;
    // An empty separator would match at every position without moving start forward, so the loop
    // below would never end; the text is returned whole instead.
    if (separator.empty()) {
        if (!text.empty()) pieces.push_back(text);
        return pieces;
    }
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos;
         at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    if (start < text.size()) pieces.push_back(text.substr(start));
    return pieces;
}
