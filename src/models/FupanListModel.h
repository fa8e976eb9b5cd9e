#pragma once
// The lists of saved game records for the saved-games screen: one summary per record file
// of the kept (and automatic) folders, from the record index, for the signed-in owner.
// A plain object held by its scene. Engine thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Value.h"

struct TQiJuInfo {
    std::string fileName;
    std::string myName;
    std::string otherName;
    std::string title;
    std::string myHeadUrl;
    std::string otherHeadUrl;
    int myLevel = 0;
    int otherLevel = 0;
    int color = 0;
    int result = 0;
    int stepCount = 0;
    int64_t time = 0;
    int single = 0;
};

// The record files and their index, as the game-record storage keeps them.
class FupanRecordStore {
  public:
    virtual ~FupanRecordStore() = default;
    virtual engine::ValueMap getQiPuInfo(bool automatic) = 0;
    virtual engine::ValueMap getOldQiPuInfo(bool automatic) = 0;
    virtual bool delQiPuFileAndInfo(const std::string& name, bool automatic) = 0;
};

class FupanListModel {
  public:
    FupanListModel() = default;
    virtual ~FupanListModel() = default;

    // The storage of the table scenes registers itself; until then the files are read where
    // the storage keeps them.
    static void setRecordStore(FupanRecordStore* store);
    static FupanRecordStore* recordStore();

    void reLoadSaveData();
    int getSaveCount() const { return static_cast<int>(m_saveList.size()); }
    const TQiJuInfo* getSaveInfoAt(int index) const;
    bool removeSaveInfo(const std::string& fileName);
    const TQiJuInfo* getSaveInfo(const std::string& fileName) const;

    void reLoadAutoSaveData();
    int getAutoSaveCount() const { return static_cast<int>(m_autoList.size()); }
    const TQiJuInfo* getAutoSaveInfoAt(int index) const;
    bool removeAutoSaveInfo(const std::string& fileName);
    const TQiJuInfo* getAutoSaveInfo(const std::string& fileName) const;

    void loadData(const std::string& folder, std::vector<TQiJuInfo>* list, bool automatic);
    void loadOldData(const std::string& folder, std::vector<TQiJuInfo>* list, bool automatic);

    static int strToInt(const std::string& text);
    static std::vector<std::string> splitDateEx(const std::string& text,
                                                const std::string& separator);

  private:
    void loadFrom(const engine::ValueMap& index, const std::string& folder,
                  std::vector<TQiJuInfo>* list, bool checkOwner);

    std::vector<TQiJuInfo> m_autoList;
    std::vector<TQiJuInfo> m_saveList;
};
