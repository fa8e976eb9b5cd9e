#pragma once
// The campaign map's rules apart from any widget: a chapter's state for my current level (the
// first level I have not passed), the serpentine focus grid of a chapter map, its pages, boss
// and picture levels, stars and the countdown text.
#include <string>
#include <vector>

namespace campaignmap {

enum class ChapterState { Passed, InProgress, Locked, NotOnline };

// first: the chapter's first level position; current: the first level I have not passed.
// Passed once current lies past the chapter's last level, locked while it lies before the
// chapter's first level.
ChapterState chapterState(int levelSum, unsigned first, unsigned current);
// "map_chapter_Lpass.png" and the others of the list's state image.
const char* chapterStateImage(ChapterState state);
// Whether the dark cover lies over the entry.
bool chapterCovered(ChapterState state);
inline bool chapterPlayable(ChapterState state) {
    return state == ChapterState::Passed || state == ChapterState::InProgress;
}

inline constexpr int kPointsPerPage = 6;
inline constexpr float kPageHeight = 800;
inline constexpr int kPointsPerPanel = 30;

inline int pageOf(int position) {
    return position / kPointsPerPage;
}
inline int lastPage(int levelCount) {
    return levelCount / kPointsPerPage - 1;
}
// A boss level: every tenth of the first 120, entered after its animation.
inline bool isBossLevel(int level) {
    return (level + 1) % 10 == 0 && level < 120;
}
// A level whose point shows "guanqia<level + 1>.png" in place of its number.
inline bool showsLevelPicture(int level) {
    return (level + 1) % 5 == 0 && level <= 119;
}
// Stars of a passed level by its best step count: 3 up to 30 steps, 2 up to 60, 1 above.
int starsForSteps(int steps);
// The countdown: "MM:SS", with hours in front ("H:MM:SS") when it holds them.
std::string timeToStr(unsigned long long seconds);
// The stored setting that asks the map for the flag animation once.
std::string flagAnimationKey(unsigned uin, int platformType);

// Rows of three cells laid like the path: left to right in even rows, right to left in odd
// rows, each row above the previous one.
class FocusGrid {
  public:
    explicit FocusGrid(int levelCount = 0);
    int rows() const { return m_rows; }
    // The position of the cell, -1 off the grid or past the last level.
    int position(int row, int column) const;
    // The cell of a position; false when it is not on the grid.
    bool cellOf(int position, int& row, int& column) const;

  private:
    int m_rows = 0;
    int m_count = 0;
    std::vector<int> m_cells;
};

}  // namespace campaignmap
