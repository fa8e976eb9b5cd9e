#pragma once
// The score distribution of all players ("RankRanged.ini") and the share of players below a
// score. Engine thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/SAXParser.h"

class RankRangeModel : public engine::SAXDelegator {
  public:
    struct Range {
        int64_t low = 0;
        int64_t high = 0;
        int count = 0;
    };

    static RankRangeModel* Get();
    ~RankRangeModel() override;

    // Replaces the table with the one of the document; the parser's result.
    bool setRankRangeData(const char* text, int length);
    // "37.50%"; the last result text while there is no table.
    std::string getRankRange(long long score);

    int getRangeCount() const { return m_rangeCount; }
    const std::vector<Range>& getRanges() const { return m_ranges; }

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* s, int len) override;

  private:
    RankRangeModel();
    RankRangeModel(const RankRangeModel&) = delete;
    RankRangeModel& operator=(const RankRangeModel&) = delete;

    int m_index = 0;
    int m_rangeCount = 0;
    std::string m_element;
    std::string m_result = "0%";
    std::vector<Range> m_ranges;
    bool m_hasTable = false;
    // Bounds the announced range count: no document holds more ranges than it has bytes.
    size_t m_documentLength = 0;
};
