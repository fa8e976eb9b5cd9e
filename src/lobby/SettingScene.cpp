#include "lobby/SettingScene.h"

#include "engine/UserDefault.h"
#include "engine/ui/Widget.h"
#include "util/SoundManager.h"

bool SettingScene::isCanchangePim = false;

void SettingScene::applyVolumes() {
    SetBackgoundMusicVolume(bgSound ? sound : 0);
    SetSoundEffectVolume(effectSound ? effect : 0);
}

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
    applyVolumes();
}

void SettingScene::saveSettingData() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setBoolForKey("bgSound", bgSound);
    store->setBoolForKey("effectSound", effectSound);
    store->setFloatForKey("sound", sound);
    store->setFloatForKey("cs_effect", effect);
    store->setBoolForKey("cs_goTips", goTips);
    store->setBoolForKey("cs_showLine", showLine);
    store->setBoolForKey("cs_saveData", saveData);
    store->setBoolForKey("cs_consultTime", consultTime);
    store->setBoolForKey("cs_vibrate", vibrate);
    store->setBoolForKey("cs_bgSoundAndEffect", bgSoundAndEffect);
    applyVolumes();
    store->flush();
}

void SettingScene::setBgSoundAndEffect(bool on) {
    bgSound = on;
    effectSound = on;
    bgSoundAndEffect = on;
    applyVolumes();
    saveSettingData();
}

void SettingScene::updateSoundSet(engine::ui::Button* on, engine::ui::Button* off, bool bg,
                                  bool effects) {
    bgSoundAndEffect = bg && effects;
    if (on) on->setVisible(bgSoundAndEffect);
    if (off) off->setVisible(!bgSoundAndEffect);
    saveSettingData();
}
