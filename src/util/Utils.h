#pragma once
// Static helpers shared by every screen.
#include <string>

class Utils {
public:
    // --- device, time and rank helpers
    // True when the long side of the frame divided by its short side is below 1.5.
    static bool isiPadAdaptation();

    // --- files, paths and resource lookup
};
