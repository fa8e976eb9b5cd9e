/*
 * Turns level numbers, names and step counts into the captions, picture paths and link texts of
 * the single-player share screens. Levels and chapters arrive counted from 0 and are written from
 * 1. Nothing is kept between calls, and puzzleLink takes the opening of its text from chapterPart.
 */
#include "single/SingleShareTexts.h"

#include "sdkbridge/ShareManager.h"

namespace SingleShareTexts {

int starsForSteps(int steps) {
    if (steps <= 29) return 3;
    if (steps <= 59) return 2;
    return 1;
}

std::string levelTitle(int level, const std::string& levelName) {
    // Cuts at the first blank only: "A B C" gives "B C".
    const size_t blank = levelName.find(' ');
    const std::string name = blank == std::string::npos ? levelName : levelName.substr(blank + 1);
    return "第" + std::to_string(level + 1) + "关：" + name;
}

std::string rolePicture(int level) {
    return "chess_gameover_common/RO_lv" + std::to_string(level + 1) + ".png";
}

std::string chapterPart(const std::string& chapterName, int chapter) {
    if (!chapterName.empty()) return chapterName;
    return "第" + std::to_string(chapter + 1) + "章";
}

std::string puzzleTitle(const std::string& chapterName, int chapter, int level) {
    if (!chapterName.empty()) return chapterName + "-第" + std::to_string(level + 1) + "关【红先】";
    return "残局第" + std::to_string(chapter + 1) + "章第" + std::to_string(level + 1) +
           "关【红先】";
}

Link puzzleLink(int target, bool help, const std::string& base, int levelId,
                const std::string& chapterName, int chapter, int level, int steps) {
    static const int kScenes[] = {0, 1, 2, 1};
    Link link;
    // Targets 2 and 4 share scene 1; a target outside 1 to 4 gets scene 0 instead of reading past
    // the table.
    link.scene = target >= 1 && target <= 4 ? kScenes[target - 1] : 0;
    link.url = base + "level_id=" + ShareManager::percentEncode(std::to_string(levelId));
    const std::string head = chapterPart(chapterName, chapter) + "-第" + std::to_string(level + 1);
    if (help) {
        link.title = "残局求破";
        link.desc = head + "关，我百思不得其解，求大神破局！";
    } else {
        link.title = "独孤求败";
        link.desc = head + "关，我用了" + std::to_string(steps) + "步就过了，你能吗？";
    }
    // Must follow both branches above, since it joins the finished title and description.
    if (target == 4) link.title = "【" + link.title + "】" + link.desc;
    return link;
}

}  // namespace SingleShareTexts
