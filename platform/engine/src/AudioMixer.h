#pragma once
// What AudioService plays for real, through SDL2_mixer: the system's audio device where there
// is one, SDL's dummy driver otherwise (headless runs). Opened on the first file that exists.
#include <map>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class AudioMixer {
  public:
    AudioMixer() = default;
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // False when neither a device nor the dummy driver opens.
    bool open();
    bool isOpen() const { return m_open; }
    const std::string& driver() const { return m_driver; }

    bool playMusic(const std::string& fullPath, bool loop, float volume);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    void rewindMusic();
    void setMusicVolume(float volume);

    bool preloadEffect(const std::string& fullPath);
    // The id is the caller's; false when the file does not load or no channel is free.
    bool playEffect(unsigned id, const std::string& fullPath, bool loop, float volume);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopEffect(unsigned id);
    // Every channel, playing ones included.
    void setEffectsVolume(float volume);
    void pauseAll();
    void resumeAll();
    void stopAll();
    void unloadEffect(const std::string& fullPath);
    void unloadAll();

  private:
    int channelOf(unsigned id) const;
    bool m_open = false;
    std::string m_driver;
    Mix_Music* m_music = nullptr;
    std::string m_musicPath;
    std::map<std::string, Mix_Chunk*> m_chunks;
    std::map<unsigned, std::pair<int, Mix_Chunk*>> m_effects;  // id -> channel, chunk
};

}  // namespace engine
