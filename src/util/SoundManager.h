#pragma once
// The game's sound effects, its background music and the device's vibration. Effects play only
// while the effects setting is on; music and vibration never look at a setting.

class SoundManager {
  public:
    static SoundManager* getInstance();
    // Unloads every effect of the game and ends the audio engine.
    ~SoundManager();

    void playGo();
    void playEat();
    void playGoError();
    void playManJiangJun();
    void playWomanJiangJun();
    void playGameWin();
    void playGameLose();
    void playSelect();
    void playAlarm();
    void playNormalText(const char* file);

    void playBackgroundMusic();
    void PauseBackgroundMusic();
    void ResumeBackgroundMusic();
    void StopBackgroundMusic();
    void PauseAllSoundEffect();
    void ResumeAllSoundEffect();

    void vibrate(int ms);

    void UnloadSoundEffect(const char* file);
    // The nine effects and the 26 voice files.
    void UnloadAllSoundEffect();
    // Loads the same set ahead of the first play.
    void initSoundRes();

  private:
    SoundManager();
    void playEffect(const char* file);
};

// Thin wrappers over the audio engine for the settings screen. Volumes are 0..100.
void SetSoundEffectVolume(float volume);
void SetBackgoundMusicVolume(float volume);
float GetSoundEffectVolume();
float GetBackgoundMusicVolume();
void PlayBackgroundMusic(const char* file, bool loop);
void PauseBackgroundMusic();
void ResumeBackgroundMusic();
void StopBackgroundMusic();
bool iPodIsPlaying();
void LoadSoundEffect(const char* file);
void UnloadSoundEffect(const char* file);
unsigned int PlaySoundEffect(const char* file, bool loop);
void pauseSoundEffect(unsigned int id);
void StopSoundEffect(unsigned int id);
void StopAllSoundEffect();
void PauseAllSoundEffect();
void ResumeAllSoundEffect();
void UnloadAllSoundEffect();
void StopSoundEffects();
