#pragma once
// What the single-player share screens write and send, as pure functions: stars, titles, the
// puzzle help and boast links and the notice of a share result.
#include <string>

namespace SingleShareTexts {

// Full stars of a won level on the share screen: 3 up to 29 steps, 2 up to 59, else 1. (The
// result screens draw their bands differently.)
int starsForSteps(int steps);
// "第" level + 1 "关：" and the level name after its first blank (the whole name without one).
std::string levelTitle(int level, const std::string& levelName);
// "chess_gameover_common/RO_lv<level + 1>.png".
std::string rolePicture(int level);
// The chapter part of a puzzle text: its name, else "第" chapter + 1 "章".
std::string chapterPart(const std::string& chapterName, int chapter);
// The puzzle title: the chapter name "-第" level + 1 "关【红先】", else "残局第" chapter + 1
// "章第" level + 1 "关【红先】".
std::string puzzleTitle(const std::string& chapterName, int chapter, int level);

struct Link {
    int scene = 0;
    std::string url;
    std::string title;
    std::string desc;
};
// The puzzle's help (help set) or boast link for share target 1 to 4 (the timeline's title
// carries the description); the address is the setting followed by "level_id=" and the
// level id, percent-encoded.
Link puzzleLink(int target, bool help, const std::string& base, int levelId,
                const std::string& chapterName, int chapter, int level, int steps);

}  // namespace SingleShareTexts
