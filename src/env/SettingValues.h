#pragma once
// The user settings as the running program holds them. They live here, below every reader
// (sound, board scenes, the settings screen); SettingScene derives from this class, so that
// SettingScene::effectSound and the others name these values.

class SettingValues {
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
};
