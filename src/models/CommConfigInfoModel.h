#pragma once
// The two heat thresholds of the update document.
#include <string>

class CommConfigInfoModel {
  public:
    static CommConfigInfoModel* Get();
    virtual ~CommConfigInfoModel();

    // Decimal texts; anything that is not a number reads as 0.
    void setHeatLevelArea(const std::string& first, const std::string& second);
    // 2 when count is above the first threshold, else 0.
    int checkHeatLevel(int count) const { return count > m_heatLevel1 ? 2 : 0; }
    int getHeatLevel1() const { return m_heatLevel1; }
    int getHeatLevel2() const { return m_heatLevel2; }

  private:
    CommConfigInfoModel();
    CommConfigInfoModel(const CommConfigInfoModel&) = delete;
    CommConfigInfoModel& operator=(const CommConfigInfoModel&) = delete;

    int m_heatLevel1 = 0;
    int m_heatLevel2 = 0;
};
