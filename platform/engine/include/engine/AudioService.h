#pragma once
// The engine's audio: background music and sound effects, played through SDL2_mixer (on SDL's
// dummy driver when there is no audio device). It also keeps what plays, what is loaded, the
// volumes and the paused state, so that callers can be checked.
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class AudioMixer;

class AudioService {
  public:
    struct EffectPlay {
        unsigned int id;
        std::string file;
        bool loop;
        float pitch, pan, gain;
    };

    static AudioService* getInstance();
    ~AudioService();
    // Drops every record (tests start afresh with it).
    static void destroyInstance();
    // Stops and unloads everything; the service keeps its records.
    void end();
    bool isEnded() const { return m_ended; }

    // Music. A null or empty file plays nothing.
    void preloadBackgroundMusic(const char* file);
    void playBackgroundMusic(const char* file, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool willPlayBackgroundMusic() const { return true; }
    bool isBackgroundMusicPlaying() const { return !m_music.empty() && !m_musicPaused; }
    const std::string& getBackgroundMusic() const { return m_music; }
    bool isBackgroundMusicLooping() const { return m_musicLoop; }
    bool isBackgroundMusicPaused() const { return m_musicPaused; }
    // Volumes are clamped to 0..1.
    float getBackgroundMusicVolume() const { return m_musicVolume; }
    void setBackgroundMusicVolume(float volume);

    // Effects. Playing loads the file when needed; the result is 0 for a null or empty file.
    unsigned int playEffect(const char* file, bool loop = false, float pitch = 1.0f,
                            float pan = 0.0f, float gain = 1.0f);
    void pauseEffect(unsigned int id);
    void pauseAllEffects();
    void resumeEffect(unsigned int id);
    void resumeAllEffects();
    void stopEffect(unsigned int id);
    void stopAllEffects();
    void preloadEffect(const char* file);
    void unloadEffect(const char* file);
    float getEffectsVolume() const { return m_effectsVolume; }
    void setEffectsVolume(float volume);

    // What was played, in order; playing effects (not stopped) and paused ones by id.
    const std::vector<EffectPlay>& getPlayedEffects() const { return m_played; }
    const std::vector<std::string>& getPlayedMusic() const { return m_musicHistory; }
    const std::set<std::string>& getLoadedEffects() const { return m_loaded; }
    const std::vector<std::string>& getUnloadedEffects() const { return m_unloadHistory; }
    bool isEffectPlaying(unsigned int id) const {
        return m_playing.count(id) && !m_paused.count(id);
    }
    bool isEffectPaused(unsigned int id) const { return m_paused.count(id) > 0; }
    // Between pauseAllEffects() and resumeAllEffects().
    bool areAllEffectsPaused() const { return m_allEffectsPaused; }
    void clearHistory();
    // The SDL audio driver sound goes to ("" until a file that exists has been played).
    std::string getAudioDriver() const;
    // Whether the mixer has the effect or the music loaded and playing (files that exist only).
    bool isMixerPlayingMusic() const;

  private:
    AudioService();
    // The mixer, when the file exists; null otherwise (the record is kept either way).
    AudioMixer* mixerFor(const char* file, std::string& fullPath);
    std::unique_ptr<AudioMixer> m_mixer;
    std::string m_music;
    bool m_musicLoop = false;
    bool m_musicPaused = false;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    unsigned int m_nextId = 1;
    bool m_ended = false;
    bool m_allEffectsPaused = false;
    std::vector<EffectPlay> m_played;
    std::vector<std::string> m_musicHistory;
    std::vector<std::string> m_unloadHistory;
    std::set<std::string> m_loaded;
    std::set<unsigned int> m_playing;
    std::set<unsigned int> m_paused;
};

}  // namespace engine
