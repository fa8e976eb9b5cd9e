#pragma once
// The user settings as the running program holds them; loaded once at start-up. The values
// themselves live low (SettingValues) so that sound and board code read them downward.
#include "env/SettingValues.h"

class SettingScene : public SettingValues {
  public:
    // Reads the stored settings into the statics and applies the two volumes.
    static void loadSettingData();
};
