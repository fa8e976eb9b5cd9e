/*
 * Forwards the game's sound and music calls to the one audio engine that audio() returns.
 * SoundManager plays effects behind the effects setting, while the free functions pass their
 * arguments on without looking at it. Both groups act on the same engine, so pausing or stopping
 * through one also affects what the other started. Vibration takes a separate path through
 * HostVibrate, which prefers an installed sender to the Java bridge.
 */
#include "util/SoundManager.h"

#include <android/JniHelper.h>
#include <android/log.h>

#include <string>

#include "engine/AudioService.h"
#include "env/SettingValues.h"
#include "util/HostVibrate.h"

namespace {
engine::AudioService* audio() {
    return engine::AudioService::getInstance();
}

const char* const kEffects[] = {"go.wav",           "eat.wav",     "goerror.wav",
                                "Man_jiangjun.wav", "gamewin.wav", "gamelose.wav",
                                "select.wav",       "alarm.wav",   "Woman_jiangjun.wav"};

// One list for preloading and unloading, so the two cannot drift apart. The voice number is
// appended unpadded, giving Female_001.mp3 for 1 but Female_0010.mp3 for 10, and the asset names
// must match. With kEffects that makes 35 calls; bg.mp3 is not among them.
template <typename Fn>
void forEachGameSound(Fn fn) {
    for (const char* file : kEffects) fn(std::string(file));
    for (int n = 1; n <= 13; ++n) {
        fn("Female_00" + std::to_string(n) + ".mp3");
        fn("Male_00" + std::to_string(n) + ".mp3");
    }
}

// A function-local static is built on first use, so a sender can be installed even during static
// initialisation of another source file.
std::function<void(int)>& vibrateSender() {
    static std::function<void(int)> sender;
    return sender;
}
}  // namespace

void HostVibrate(int ms) {
    if (vibrateSender()) {
        vibrateSender()(ms);
        return;
    }
    // The engine's Java bridge; without a Java VM nothing happens.
    androidjni::JniHelper::callStaticVoidMethod("zoro/engine/EngineBridge", "vibrate", "(I)V", ms);
}

// An empty function removes the sender, and HostVibrate goes back to the Java bridge.
void SetHostVibrateSender(std::function<void(int ms)> sender) {
    vibrateSender() = std::move(sender);
}

SoundManager* SoundManager::getInstance() {
    static SoundManager instance;
    return &instance;
}

// The audio engine is made first, so that it outlives this object at process exit.
SoundManager::SoundManager() {
    audio();
}

// Unloading comes first because it still needs a running engine; end() has to be the last call.
SoundManager::~SoundManager() {
    UnloadAllSoundEffect();
    audio()->end();
}

// The setting is read on each call, so switching it off silences later effects but does not stop
// one already playing.
void SoundManager::playEffect(const char* file) {
    if (!SettingValues::effectSound) return;
    audio()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void SoundManager::playGo() {
    playEffect("go.wav");
}
void SoundManager::playEat() {
    playEffect("eat.wav");
}
void SoundManager::playGoError() {
    playEffect("goerror.wav");
}
void SoundManager::playManJiangJun() {
    playEffect("Man_jiangjun.wav");
}
void SoundManager::playWomanJiangJun() {
    playEffect("Woman_jiangjun.wav");
}
void SoundManager::playGameWin() {
    playEffect("gamewin.wav");
}
void SoundManager::playGameLose() {
    playEffect("gamelose.wav");
}
void SoundManager::playSelect() {
    playEffect("select.wav");
}
void SoundManager::playAlarm() {
    playEffect("alarm.wav");
}
void SoundManager::playNormalText(const char* file) {
    // Null is turned away before it reaches the %s of the log, and the setting is tested here too
    // so that a muted clip is not logged as played.
    if (!SettingValues::effectSound || !file) return;
    __android_log_print(ANDROID_LOG_INFO, "SoundManager", "clip played: %s", file);
    playEffect(file);
}

void SoundManager::playBackgroundMusic() {
    audio()->playBackgroundMusic("bg.mp3", true);
}
void SoundManager::PauseBackgroundMusic() {
    audio()->pauseBackgroundMusic();
}
void SoundManager::ResumeBackgroundMusic() {
    audio()->resumeBackgroundMusic();
}
void SoundManager::StopBackgroundMusic() {
    audio()->stopBackgroundMusic();
}
void SoundManager::PauseAllSoundEffect() {
    audio()->pauseAllEffects();
}
void SoundManager::ResumeAllSoundEffect() {
    audio()->resumeAllEffects();
}

void SoundManager::vibrate(int ms) {
    HostVibrate(ms);
}

void SoundManager::UnloadSoundEffect(const char* file) {
    audio()->unloadEffect(file);
}

void SoundManager::UnloadAllSoundEffect() {
    forEachGameSound([](const std::string& f) { audio()->unloadEffect(f.c_str()); });
}

void SoundManager::initSoundRes() {
    forEachGameSound([](const std::string& f) { audio()->preloadEffect(f.c_str()); });
}

// Scales 0..100 to 0..1: 50 becomes 0.5. Nothing is clamped here, so callers keep to the range.
void SetSoundEffectVolume(float volume) {
    audio()->setEffectsVolume(volume / 100.0f);
}
void SetBackgoundMusicVolume(float volume) {
    audio()->setBackgroundMusicVolume(volume / 100.0f);
}
float GetSoundEffectVolume() {
    return audio()->getEffectsVolume();
}
float GetBackgoundMusicVolume() {
    return audio()->getBackgroundMusicVolume();
}

void PlayBackgroundMusic(const char* file, bool loop) {
    if (file) audio()->playBackgroundMusic(file, loop);
}
void PauseBackgroundMusic() {
    audio()->pauseBackgroundMusic();
}
void ResumeBackgroundMusic() {
    audio()->resumeBackgroundMusic();
}
void StopBackgroundMusic() {
    audio()->stopBackgroundMusic();
}
// Despite the name, this reports on the engine's background music.
bool iPodIsPlaying() {
    return audio()->isBackgroundMusicPlaying();
}
void LoadSoundEffect(const char* file) {
    audio()->preloadEffect(file);
}
void UnloadSoundEffect(const char* file) {
    audio()->unloadEffect(file);
}
// The returned id is what pauseSoundEffect and StopSoundEffect take.
unsigned int PlaySoundEffect(const char* file, bool loop) {
    return audio()->playEffect(file, loop);
}
void pauseSoundEffect(unsigned int id) {
    audio()->pauseEffect(id);
}
void StopSoundEffect(unsigned int id) {
    audio()->stopEffect(id);
}
void StopAllSoundEffect() {
    audio()->stopAllEffects();
}
void PauseAllSoundEffect() {
    audio()->pauseAllEffects();
}
void ResumeAllSoundEffect() {
    audio()->resumeAllEffects();
}
void UnloadAllSoundEffect() {}
void StopSoundEffects() {}
