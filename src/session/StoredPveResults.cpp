/*
 * Converts lists of campaign results to and from one flat string in which a bar closes each
 * record. parsePveResults() cuts the text at the bars, parsePveResult() walks the five fields of a
 * piece and scanNumber() reads each number, advancing the shared pointer. formatPveResults()
 * writes the same layout, so a change to the field order has to be made in both directions.
 */
#include "session/StoredPveResults.h"

#include <cstdio>

namespace {

// One "%d" or "%lld" of a scan: blanks, a sign, digits. False when no number starts here.
bool scanNumber(const char*& p, const char* end, long long lo, long long hi, long long& out) {
    while (p < end &&
           (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v'))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    if (p >= end || *p < '0' || *p > '9') return false;
    unsigned long long magnitude = 0;
    bool overflow = false;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        // Refuses to go on before times ten plus nine could wrap 64 bits. The loop still consumes
        // the remaining digits, so the pointer ends up on the comma.
        if (magnitude > (~0ull - 9) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + static_cast<unsigned>(*p - '0');
    }
    long long v;
    // The negative side reaches one further: for an int field "-2147483648" has magnitude hi + 1
    // and passes, while "2147483648" saturates to 2147483647.
    if (overflow || magnitude > static_cast<unsigned long long>(hi) + (negative ? 1 : 0))
        v = negative ? lo : hi;
    else
        v = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
    out = v < lo ? lo : (v > hi ? hi : v);
    return true;
}

// "%d,%d,%d,%lld,%lld" of one stored result; numbers that do not scan stay 0.
ZorOdariZoneProto::TPVEGameResult parsePveResult(const char* p, const char* end) {
    ZorOdariZoneProto::TPVEGameResult r;
    const long long intMin = -2147483647LL - 1, intMax = 2147483647LL;
    const long long llMin = -9223372036854775807LL - 1, llMax = 9223372036854775807LL;
    long long v = 0;
    for (int field = 0; field < 5; ++field) {
        // The first three fields are ints, the last two 64-bit.
        bool wide = field >= 3;
        if (!scanNumber(p, end, wide ? llMin : intMin, wide ? llMax : intMax, v)) break;
        switch (field) {
            case 0:
                r.iTag0 = static_cast<int>(v);
                break;
            case 1:
                r.iTag1 = static_cast<int>(v);
                break;
            case 2:
                r.iTag2 = static_cast<int>(v);
                break;
            case 3:
                r.lTag3 = v;
                break;
            default:
                r.lTime = v;
                break;
        }
        if (field < 4) {
            // Blanks are skipped before a number but not after it, so "1 ,2" yields only the first
            // field.
            if (p >= end || *p != ',') break;
            ++p;
        }
    }
    return r;
}

}  // namespace

std::string pveResultKey(unsigned int uin, int kind) {
    char key[128];
    std::snprintf(key, sizeof key, "%u|%d|%s", uin, kind, "USERDEFAULT_KEY_PVERESULT");
    return key;
}

std::vector<ZorOdariZoneProto::TPVEGameResult> parsePveResults(const std::string& text) {
    std::vector<ZorOdariZoneProto::TPVEGameResult> results;
    size_t start = 0;
    // Text behind the last bar is ignored, and an empty piece between two bars still adds a
    // result.
    for (size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
        results.push_back(parsePveResult(text.data() + start, text.data() + bar));
        start = bar + 1;
    }
    return results;
}

std::string formatPveResults(const std::vector<ZorOdariZoneProto::TPVEGameResult>& results) {
    std::string text;
    // The longest record is three ints of 11 characters, two 64-bit numbers of 20 and five
    // separators, 78 in all, so nothing is cut off.
    char piece[128];
    for (const auto& r : results) {
        std::snprintf(piece, sizeof piece, "%d,%d,%d,%lld,%lld|", r.iTag0, r.iTag1, r.iTag2,
                      r.lTag3, r.lTime);
        text += piece;
    }
    return text;
}
