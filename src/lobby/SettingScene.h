#pragma once
// The user settings as the running program holds them; loaded once at start-up. The values
// themselves live low (SettingValues) so that sound and board code read them downward.
#include "env/SettingValues.h"

namespace engine::ui {
class Button;
}

class SettingScene : public SettingValues {
  public:
    // Enables the settings dialog's switch-account button; false until the dialog exists.
    static bool isCanchangePim;

    // Reads the stored settings into the statics and applies the two volumes.
    static void loadSettingData();
    // Writes every static under its key, applies the volumes and flushes the store.
    static void saveSettingData();
    // Music and effects together.
    static void setBgSoundAndEffect(bool on);
    // Shows the "on" or the "off" button by the combined flag, then saves.
    static void updateSoundSet(engine::ui::Button* on, engine::ui::Button* off, bool bg,
                               bool effects);

  private:
    static void applyVolumes();
};
