/*
 * Plain calculations for the campaign map, with no state beyond the focus grid's cells. A
 * chapter's state decides its image and cover; FocusGrid numbers its cells in the constructor, and
 * position() and cellOf() convert between cell and level both ways.
 */
#include "campaign/CampaignMapRules.h"

#include <cstdio>

namespace campaignmap {

ChapterState chapterState(int levelSum, unsigned first, unsigned current) {
    // Tested first because last would otherwise be first - 1, which wraps round when first is 0.
    if (levelSum <= 0) return ChapterState::NotOnline;
    const unsigned last = first + static_cast<unsigned>(levelSum) - 1;
    // With first 30 and 30 levels last is 59: current 59 is in progress, 60 passed.
    if (current > last) return ChapterState::Passed;
    if (current < first) return ChapterState::Locked;
    return ChapterState::InProgress;
}

const char* chapterStateImage(ChapterState state) {
    switch (state) {
        case ChapterState::Passed:
            return "map_chapter_Lpass.png";
        case ChapterState::InProgress:
            return "map_chapter_Ling.png";
        case ChapterState::Locked:
            return "map_chapter_Llocked.png";
        case ChapterState::NotOnline:
            break;
    }
    return "map_chapter_lnyet.png";
}

bool chapterCovered(ChapterState state) {
    return state == ChapterState::Locked || state == ChapterState::NotOnline;
}

int starsForSteps(int steps) {
    if (steps <= 0) return 0;
    if (steps <= 30) return 3;
    if (steps <= 60) return 2;
    return 1;
}

std::string timeToStr(unsigned long long seconds) {
    // 3725 seconds give 1:02:05, 125 give 02:05.
    const unsigned long long hours = seconds / 3600;
    const unsigned minutes = static_cast<unsigned>(seconds % 3600 / 60);
    const unsigned secs = static_cast<unsigned>(seconds % 60);
    char text[48];
    if (hours > 0)
        std::snprintf(text, sizeof text, "%llu:%02u:%02u", hours, minutes, secs);
    else
        std::snprintf(text, sizeof text, "%02u:%02u", minutes, secs);
    return text;
}

std::string flagAnimationKey(unsigned uin, int platformType) {
    char text[96];
    std::snprintf(text, sizeof text, "%u|%d|%s", uin, platformType, "PVE_SHOW_FLAG_ANIMATION");
    return text;
}

FocusGrid::FocusGrid(int levelCount) : m_count(levelCount < 0 ? 0 : levelCount) {
    // Rows are rounded up and filled whole: 7 levels make 3 rows whose cells read 0 1 2, 5 4 3, 6
    // 7 8.
    m_rows = m_count / 3 + (m_count % 3 ? 1 : 0);
    m_cells.resize(static_cast<size_t>(m_rows) * 3);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < 3; ++c) m_cells[r * 3 + c] = r % 2 == 0 ? 3 * r + c : 3 * r + 2 - c;
}

int FocusGrid::position(int row, int column) const {
    if (row < 0 || row >= m_rows || column < 0 || column > 2) return -1;
    int p = m_cells[row * 3 + column];
    // With 7 levels, row 2 column 1 holds 7, past the last level, and gives -1.
    return p < m_count ? p : -1;
}

bool FocusGrid::cellOf(int position, int& row, int& column) const {
    if (position < 0 || position >= m_count) return false;
    row = position / 3;
    int k = position % 3;
    // Position 3 is row 1 with k 0, so column 2, mirrored as in the constructor.
    column = row % 2 == 0 ? k : 2 - k;
    return true;
}

}  // namespace campaignmap
