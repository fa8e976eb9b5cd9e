#include "engine/AudioService.h"

#include <algorithm>
#include <memory>

namespace engine {

namespace {
std::unique_ptr<AudioService>& slot() {
    static std::unique_ptr<AudioService> instance;
    return instance;
}
bool empty(const char* file) {
    return !file || !*file;
}
}  // namespace

AudioService* AudioService::getInstance() {
    if (!slot()) slot().reset(new AudioService());
    return slot().get();
}

void AudioService::destroyInstance() {
    slot().reset();
}

void AudioService::end() {
    m_music.clear();
    m_musicPaused = false;
    m_playing.clear();
    m_paused.clear();
    m_loaded.clear();
    m_allEffectsPaused = false;
    m_ended = true;
}

void AudioService::preloadBackgroundMusic(const char*) {}

void AudioService::playBackgroundMusic(const char* file, bool loop) {
    if (empty(file)) return;
    m_music = file;
    m_musicLoop = loop;
    m_musicPaused = false;
    m_ended = false;
    m_musicHistory.push_back(m_music);
}

void AudioService::stopBackgroundMusic(bool) {
    m_music.clear();
    m_musicPaused = false;
}

void AudioService::pauseBackgroundMusic() {
    if (!m_music.empty()) m_musicPaused = true;
}

void AudioService::resumeBackgroundMusic() {
    m_musicPaused = false;
}

void AudioService::rewindBackgroundMusic() {}

void AudioService::setBackgroundMusicVolume(float volume) {
    m_musicVolume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioService::setEffectsVolume(float volume) {
    m_effectsVolume = std::clamp(volume, 0.0f, 1.0f);
}

unsigned int AudioService::playEffect(const char* file, bool loop, float pitch, float pan,
                                      float gain) {
    if (empty(file)) return 0;
    unsigned int id = m_nextId++;
    m_loaded.insert(file);
    m_played.push_back({id, file, loop, pitch, pan, gain});
    // A one-shot effect is over at once in a headless engine; a looping one runs until stopped.
    if (loop) m_playing.insert(id);
    m_ended = false;
    return id;
}

void AudioService::pauseEffect(unsigned int id) {
    if (m_playing.count(id)) m_paused.insert(id);
}

void AudioService::pauseAllEffects() {
    m_paused.insert(m_playing.begin(), m_playing.end());
    m_allEffectsPaused = true;
}

void AudioService::resumeEffect(unsigned int id) {
    m_paused.erase(id);
}

void AudioService::resumeAllEffects() {
    m_paused.clear();
    m_allEffectsPaused = false;
}

void AudioService::stopEffect(unsigned int id) {
    m_playing.erase(id);
    m_paused.erase(id);
}

void AudioService::stopAllEffects() {
    m_playing.clear();
    m_paused.clear();
}

void AudioService::preloadEffect(const char* file) {
    if (!empty(file)) m_loaded.insert(file);
}

void AudioService::unloadEffect(const char* file) {
    if (empty(file)) return;
    m_loaded.erase(file);
    m_unloadHistory.push_back(file);
}

void AudioService::clearHistory() {
    m_played.clear();
    m_musicHistory.clear();
    m_unloadHistory.clear();
}

}  // namespace engine
