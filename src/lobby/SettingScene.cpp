#include "lobby/SettingScene.h"

#include "engine/UserDefault.h"
#include "util/SoundManager.h"

void SettingScene::loadSettingData() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    bgSound = store->getBoolForKey("bgSound", true);
    effectSound = store->getBoolForKey("effectSound", true);
    sound = store->getFloatForKey("sound", 50);
    effect = store->getFloatForKey("cs_effect", 50);
    goTips = store->getBoolForKey("cs_goTips", true);
    showLine = store->getBoolForKey("cs_showLine", true);
    saveData = store->getBoolForKey("cs_saveData", true);
    consultTime = store->getBoolForKey("cs_consultTime", true);
    vibrate = store->getBoolForKey("cs_vibrate", true);
    bgSoundAndEffect = store->getBoolForKey("cs_bgSoundAndEffect", true);

    SetBackgoundMusicVolume(bgSound ? sound : 0);
    SetSoundEffectVolume(effectSound ? effect : 0);
}
