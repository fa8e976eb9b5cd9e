#pragma once
// The user settings as the running program holds them; loaded once at start-up.

class SettingScene {
  public:
    // Values before the first load.
    static bool bgSound;
    static bool effectSound;
    static bool goTips;
    static bool bgSoundAndEffect;
    static bool showLine;
    static bool saveData;
    static bool consultTime;
    static bool vibrate;
    static float sound;
    static float effect;

    // Reads the stored settings into the statics and applies the two volumes.
    static void loadSettingData();
};
