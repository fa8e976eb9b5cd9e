/*
 * Turns a score table into the percentage of players below a score. The parser calls back into
 * this object while setRankRangeData() runs: the "Main" element announces the number of ranges and
 * sizes the table, then elements "Ranged0", "Ranged1" and so on fill it in order. getRankRange()
 * adds up the counts below the score and interpolates inside its range.
 */
#include "models/RankRangeModel.h"

#include <android/log.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#define LOG_TAG "RankRangeModel"
#define LOGD(...) __android_log_print(ANDROID_LOG_DEBUG, LOG_TAG, __VA_ARGS__)

namespace {

// The number after key, up to the next line end; false when the key is absent.
bool valueAfter(const std::string& text, const char* key, long long& out) {
    size_t at = text.find(key);
    if (at == std::string::npos) return false;
    at += std::strlen(key);
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    while (at < end && (text[at] == ' ' || text[at] == '\t')) ++at;
    long long v = 0;
    // Fails on a blank value and leaves out untouched, so callers keep what they had. In
    // "Low=5\nHigh=9", the key "High=" gives 9.
    auto res = std::from_chars(text.data() + at, text.data() + end, v);
    if (res.ec != std::errc()) return false;
    out = v;
    return true;
}

}  // namespace

RankRangeModel* RankRangeModel::Get() {
    static RankRangeModel instance;
    return &instance;
}

RankRangeModel::RankRangeModel() = default;
RankRangeModel::~RankRangeModel() = default;

bool RankRangeModel::setRankRangeData(const char* text, int length) {
    // Everything is reset before the input is checked, so null or empty text also drops the old
    // table and brings back "0%".
    m_index = 0;
    m_rangeCount = 0;
    m_element.clear();
    m_result = "0%";
    m_ranges.clear();
    m_hasTable = false;
    if (!text || length <= 0) return false;
    m_documentLength = static_cast<size_t>(length);
    engine::SAXParser parser;
    parser.init("UTF-8");
    parser.setDelegator(this);
    bool ok = parser.parse(text, static_cast<size_t>(length));
    if (!ok) LOGD("score document: %s", parser.getLastError().c_str());
    return ok;
}

void RankRangeModel::startElement(void*, const char* name, const char**) {
    m_element = name ? name : "";
    if (m_element == "Main") m_index = 0;
}

void RankRangeModel::endElement(void*, const char* name) {
    const std::string n = name ? name : "";
    // True when the element just closed is the last one opened, so a parent closing after its
    // children does not advance the index.
    if (n == m_element) {
        m_element.clear();
        ++m_index;
    }
    // Undoes the step made above when "Main" itself closes, so the next element is matched as
    // "Ranged0".
    if (n == "Main") m_index = 0;
}

void RankRangeModel::textHandler(void*, const char* s, int len) {
    if (!s || len <= 0) return;
    const std::string text(s, static_cast<size_t>(len));
    if (m_element == "Main") {
        long long count = 0;
        if (!valueAfter(text, "RangeNum=", count)) return;
        // A second "Main" replaces the first table.
        m_ranges.clear();
        m_rangeCount = 0;
        m_hasTable = false;
        // Checked before the allocation, so a bad number cannot demand a huge table. The limit
        // came from an int, so the cast below cannot overflow.
        if (count < 0 || static_cast<unsigned long long>(count) > m_documentLength) {
            LOGD("score document: range count %lld refused", count);
            return;
        }
        m_rangeCount = static_cast<int>(count);
        m_ranges.assign(static_cast<size_t>(count), Range());
        m_hasTable = true;
        return;
    }
    char expected[32];
    std::snprintf(expected, sizeof expected, "Ranged%d", m_index);
    // Name and position must agree, and the index must lie inside the announced table.
    if (m_element != expected || m_index < 0 || m_index >= m_rangeCount) return;
    Range& r = m_ranges[static_cast<size_t>(m_index)];
    long long v = 0;
    if (valueAfter(text, "Low=", v)) r.low = v;
    if (valueAfter(text, "High=", v)) r.high = v;
    if (valueAfter(text, "Num=", v)) r.count = static_cast<int>(v);
}

std::string RankRangeModel::getRankRange(long long score) {
    if (!m_hasTable || m_ranges.empty()) return m_result;
    size_t k = 0;
    double total = 0;
    for (size_t i = 0; i < m_ranges.size(); ++i) {
        const Range& r = m_ranges[i];
        // A range excludes its low end and includes its high end, so adjoining ranges do not both
        // claim a score. A score equal to the first low matches none, keeps k at 0 and yields 0%.
        if (r.low < score && r.high >= score) k = i;
        total += r.count;
    }
    double below = 0;
    for (size_t i = 0; i < k; ++i) below += m_ranges[i].count;
    const Range& r = m_ranges[k];
    double fraction;
    // Equal bounds would divide by zero. Otherwise both bounds become doubles before subtracting,
    // which avoids integer overflow.
    if (r.high == r.low)
        fraction = score >= r.high ? 1.0 : 0.0;
    else
        fraction = (static_cast<double>(score) - static_cast<double>(r.low)) /
                   (static_cast<double>(r.high) - static_cast<double>(r.low));
    // With (0,100] holding 40 players and (100,200] holding 60, score 150 gives 40 + floor(0.5 *
    // 60) = 70 of 100, so "70.00%".
    below += std::floor(fraction * r.count);
    double share = total > 0 ? below / total * 100.0 : 0.0;
    if (share < 0) share = 0;
    if (share > 100) share = 100;
    share = std::floor(share * 100.0 + 0.5) / 100.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.2lf%%", share);
    m_result = text;
    return m_result;
}
