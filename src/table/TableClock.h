#pragma once
// The stages of the time ring round a player's head, as data: each sweeps from one share of
// the ring to another over its seconds, in its colour, blinking or not.
#include <cstdint>
#include <vector>

namespace tableclock {

enum class Colour { Green, Yellow, Red };

struct Stage {
    int fromPercent;
    int toPercent;
    int seconds;
    bool blink;
    Colour colour;
    bool operator==(const Stage&) const = default;
};

// Zones 1, 4, 6 and 7 show game time; the others step time and the per-move countdown.
bool isGameTimeZone(int zone);

// The ring of one side. Game-time zones: from the side's total and used game time (no stage
// when the total is not positive). Other zones: from the seconds of step time (countdown
// false, of 180) or of the per-move countdown (countdown true, of 60); no stage below 0 s.
std::vector<Stage> ringStages(bool gameTime, bool countdown, int64_t total, int64_t used,
                              int64_t seconds);

// The ring picture of a colour.
const char* picture(Colour colour);

}  // namespace tableclock
