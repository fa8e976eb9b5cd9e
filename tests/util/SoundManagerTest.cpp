/*
 * Checks sound, vibration and the stored sound settings through the state and history that the
 * shared AudioService keeps, so nothing has to be heard. SoundManager calls and the free sound
 * functions go in at one end, and the tests read back the files, volumes and pause states at the
 * other. SettingScene's static switches decide whether effects are played, and loadSettingData
 * fills them from UserDefault. All of these outlive a single test, so the two fixtures reset what
 * their tests change.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "UtilTestSupport.h"
#include "android/JniHelper.h"
#include "engine/AudioService.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "lobby/SettingScene.h"
#include "util/HostVibrate.h"
#include "util/SoundManager.h"

namespace {

engine::AudioService* audio() {
    return engine::AudioService::getInstance();
}

// Starts with an empty history and effects switched on, and collects vibration requests in place
// of a host.
class Sound : public ::testing::Test {
  protected:
    void SetUp() override {
        audio()->clearHistory();
        SettingScene::effectSound = true;
        // The sender captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        SetHostVibrateSender([this](int ms) { vibrations.push_back(ms); });
    }
    void TearDown() override {
        SetHostVibrateSender(nullptr);
        SettingScene::effectSound = true;
        audio()->stopBackgroundMusic();
        audio()->resumeAllEffects();
        audio()->clearHistory();
    }
    std::vector<int> vibrations;
};

// Pairs a SoundManager call with the file it must play. The lambdas capture nothing, so they
// convert to plain function pointers.
struct EffectCase {
    void (*play)(SoundManager*);
    const char* file;
};
const EffectCase kEffects[] = {
    {[](SoundManager* s) { s->playGo(); }, "go.wav"},
    {[](SoundManager* s) { s->playEat(); }, "eat.wav"},
    {[](SoundManager* s) { s->playGoError(); }, "goerror.wav"},
    {[](SoundManager* s) { s->playManJiangJun(); }, "Man_jiangjun.wav"},
    {[](SoundManager* s) { s->playWomanJiangJun(); }, "Woman_jiangjun.wav"},
    {[](SoundManager* s) { s->playGameWin(); }, "gamewin.wav"},
    {[](SoundManager* s) { s->playGameLose(); }, "gamelose.wav"},
    {[](SoundManager* s) { s->playSelect(); }, "select.wav"},
    {[](SoundManager* s) { s->playAlarm(); }, "alarm.wav"},
    {[](SoundManager* s) { s->playNormalText("Female_003.mp3"); }, "Female_003.mp3"},
};

TEST_F(Sound, EffectsPlayOnceAtNormalPitch) {
    for (const EffectCase& c : kEffects) {
        // Without this the count would grow with each row, and entry 0 would stay the first row's
        // effect.
        audio()->clearHistory();
        c.play(SoundManager::getInstance());
        ASSERT_EQ(audio()->getPlayedEffects().size(), 1u) << c.file;
        const auto& e = audio()->getPlayedEffects()[0];
        EXPECT_EQ(e.file, c.file);
        EXPECT_FALSE(e.loop);
        EXPECT_EQ(e.pitch, 1.0f);
        EXPECT_EQ(e.pan, 0.0f);
        EXPECT_EQ(e.gain, 1.0f);
    }
}

TEST_F(Sound, EffectsSettingOffSilencesEffectsOnly) {
    SettingScene::effectSound = false;
    for (const EffectCase& c : kEffects) c.play(SoundManager::getInstance());
    EXPECT_TRUE(audio()->getPlayedEffects().empty());

    // Music and vibration do not look at effectSound, so both still work while it is false.
    SoundManager::getInstance()->playBackgroundMusic();
    EXPECT_EQ(audio()->getBackgroundMusic(), "bg.mp3");
    EXPECT_TRUE(audio()->isBackgroundMusicLooping());
    SoundManager::getInstance()->vibrate(2);
    EXPECT_EQ(vibrations, std::vector<int>{2});
}

TEST_F(Sound, VibrationWithoutHostDoesNothing) {
    // This executable has no Java VM: without a sender the request goes to the bridge, which
    // finds no host.
    ASSERT_EQ(androidjni::JniHelper::getJavaVM(), nullptr);
    SoundManager::getInstance()->vibrate(10);
    ASSERT_EQ(vibrations, std::vector<int>{10});  // the sender sees what vibrate sends
    SetHostVibrateSender(nullptr);
    SoundManager::getInstance()->vibrate(30);
    EXPECT_EQ(vibrations, std::vector<int>{10});  // nothing reaches the removed sender
    // The same request sent straight to the bridge reports failure by its return value instead of
    // crashing when there is no VM.
    EXPECT_FALSE(androidjni::JniHelper::callStaticVoidMethod("zoro/engine/EngineBridge", "vibrate",
                                                             "(I)V", 30));
}

TEST_F(Sound, BackgroundAndForeground) {
    SoundManager* s = SoundManager::getInstance();
    s->playBackgroundMusic();
    // A looping effect does not end by itself, so its handle is still valid for the pause and
    // resume checks below.
    unsigned loop = PlaySoundEffect("alarm.wav", true);
    s->PauseBackgroundMusic();
    s->PauseAllSoundEffect();
    EXPECT_TRUE(audio()->isBackgroundMusicPaused());
    EXPECT_TRUE(audio()->areAllEffectsPaused());
    EXPECT_TRUE(audio()->isEffectPaused(loop));
    // Paused music does not count as playing here.
    EXPECT_FALSE(iPodIsPlaying());
    s->ResumeBackgroundMusic();
    s->ResumeAllSoundEffect();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio()->isEffectPlaying(loop));
    s->StopBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // The loop would otherwise go on into later tests, as TearDown stops only the music.
    StopSoundEffect(loop);
}

// The setters take 0 to 100 while the service and the getters work with 0 to 1, so 50 is read back
// as 0.5.
TEST_F(Sound, VolumesAreHundredths) {
    SetSoundEffectVolume(50);
    SetBackgoundMusicVolume(50);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.5f);
    SetBackgoundMusicVolume(0);
    EXPECT_FLOAT_EQ(GetBackgoundMusicVolume(), 0.0f);
    SetSoundEffectVolume(100);
    EXPECT_FLOAT_EQ(GetSoundEffectVolume(), 1.0f);
}

TEST_F(Sound, NullMusicFileIsIgnored) {
    PlayBackgroundMusic("bg.mp3", false);
    // A null name must neither reach the played list nor replace the track that was started before
    // it.
    PlayBackgroundMusic(nullptr, true);
    EXPECT_EQ(audio()->getPlayedMusic(), std::vector<std::string>{"bg.mp3"});
}

TEST_F(Sound, UnloadAllCoversEffectsAndVoices) {
    SoundManager::getInstance()->initSoundRes();
    EXPECT_EQ(audio()->getLoadedEffects().size(), 35u);
    SoundManager::getInstance()->UnloadAllSoundEffect();
    // Unloading must name the same 35 files that initSoundRes loaded. The names below are samples
    // from both the effects and the spoken lines.
    const auto& gone = audio()->getUnloadedEffects();
    EXPECT_EQ(gone.size(), 35u);
    for (const char* f :
         {"go.wav", "Woman_jiangjun.wav", "Female_001.mp3", "Male_0013.mp3", "Female_0010.mp3"})
        EXPECT_NE(std::find(gone.begin(), gone.end(), f), gone.end()) << f;
    EXPECT_TRUE(audio()->getLoadedEffects().empty());
}

// Gives loadSettingData an empty store in a temporary directory, so results do not depend on
// values saved by other tests.
class Settings : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setWritablePath(tmp.path());
        // UserDefault is dropped after the path changes, so that the next getInstance starts from
        // the temporary directory. TearDown drops it again before the path is reset.
        engine::UserDefault::destroyInstance();
    }
    void TearDown() override {
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath("");
        SettingScene::effectSound = true;
        SettingScene::vibrate = false;
        SettingScene::goTips = true;
    }
    utiltest::TempDir tmp;
};

TEST_F(Settings, DefaultsWhenNothingIsStored) {
    SettingScene::loadSettingData();
    EXPECT_TRUE(SettingScene::effectSound);
    EXPECT_TRUE(SettingScene::goTips);
    EXPECT_TRUE(SettingScene::vibrate);
    // With nothing stored both volumes start at 50 of 100.
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.5f);
}

TEST_F(Settings, StoredValuesSetTheVolumes) {
    auto* ud = engine::UserDefault::getInstance();
    // "sound" is the music volume and "cs_effect" the effects volume: 80 becomes 0.8 and 30
    // becomes 0.3.
    ud->setFloatForKey("sound", 80);
    ud->setFloatForKey("cs_effect", 30);
    ud->setBoolForKey("cs_vibrate", false);
    ud->setBoolForKey("cs_goTips", false);
    SettingScene::loadSettingData();
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.3f);
    EXPECT_FALSE(SettingScene::vibrate);
    EXPECT_FALSE(SettingScene::goTips);

    // The stored 80 and 30 are still there, but a switch that is off forces its volume to 0.
    ud->setBoolForKey("bgSound", false);
    ud->setBoolForKey("effectSound", false);
    SettingScene::loadSettingData();
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.0f);
    EXPECT_FALSE(SettingScene::effectSound);
    audio()->clearHistory();
    // The loaded switch also stops the effect from being played at all, not just from being heard.
    SoundManager::getInstance()->playGo();
    EXPECT_TRUE(audio()->getPlayedEffects().empty());
}

}  // namespace
