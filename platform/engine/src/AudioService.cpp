/*
 * Keeps the game's view of its audio (current music, looping and paused effects, loaded names,
 * play history) and passes the same requests to an AudioMixer for real sound. The two run side by
 * side: the records are updated even when a file is not found or the mixer does not open, so a
 * headless run reports the same state. The mixer is created by the first play or preload whose
 * file resolves; until then the other calls change the records alone.
 */
#include "engine/AudioService.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <memory>

#include "AudioMixer.h"
#include "engine/FileUtils.h"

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

AudioService::AudioService() = default;
// Defined here, where AudioMixer is a complete type, as deleting the mixer through its unique_ptr
// requires.
AudioService::~AudioService() = default;

// Fills fullPath and gives an open mixer, or null when the file does not resolve or nothing opens.
// Callers treat null as silence and carry on with their records.
AudioMixer* AudioService::mixerFor(const char* file, std::string& fullPath) {
    fullPath = FileUtils::getInstance()->fullPathForFilename(file);
    if (fullPath.empty()) return nullptr;
    if (!m_mixer) m_mixer = std::make_unique<AudioMixer>();
    return m_mixer->open() ? m_mixer.get() : nullptr;
}

std::string AudioService::getAudioDriver() const {
    return m_mixer && m_mixer->isOpen() ? m_mixer->driver() : std::string();
}

bool AudioService::isMixerPlayingMusic() const {
    // Mix_PlayingMusic stays true for paused music, hence the second test.
    return m_mixer && m_mixer->isOpen() && Mix_PlayingMusic() && !Mix_PausedMusic();
}

// Drops music, effects and loaded names but keeps the mixer object, the volumes and the histories.
// The next playBackgroundMusic or playEffect with a file name clears m_ended again.
void AudioService::end() {
    if (m_mixer) {
        m_mixer->stopMusic();
        m_mixer->unloadAll();
    }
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
    std::string full;
    if (AudioMixer* m = mixerFor(file, full)) m->playMusic(full, loop, m_musicVolume);
    m_music = file;
    m_musicLoop = loop;
    m_musicPaused = false;
    m_ended = false;
    m_musicHistory.push_back(m_music);
}

void AudioService::stopBackgroundMusic(bool) {
    if (m_mixer) m_mixer->stopMusic();
    m_music.clear();
    m_musicPaused = false;
}

void AudioService::pauseBackgroundMusic() {
    if (m_mixer) m_mixer->pauseMusic();
    if (!m_music.empty()) m_musicPaused = true;
}

void AudioService::resumeBackgroundMusic() {
    if (m_mixer) m_mixer->resumeMusic();
    m_musicPaused = false;
}

void AudioService::rewindBackgroundMusic() {
    if (m_mixer) m_mixer->rewindMusic();
}

void AudioService::setBackgroundMusicVolume(float volume) {
    // NaN is the one value unequal to itself, and clamp would let it through; it becomes 0 here. A
    // volume of 1.7 becomes 1.
    m_musicVolume = std::clamp(volume == volume ? volume : 0.0f, 0.0f, 1.0f);
    if (m_mixer) m_mixer->setMusicVolume(m_musicVolume);
}

void AudioService::setEffectsVolume(float volume) {
    m_effectsVolume = std::clamp(volume == volume ? volume : 0.0f, 0.0f, 1.0f);
    if (m_mixer) m_mixer->setEffectsVolume(m_effectsVolume);
}

// Gives an id even when no sound could start; 0 is returned for a null or empty name. The mixer
// gets gain times effects volume (gain 0.5 at volume 0.4 plays at 0.2), while the history keeps
// pitch, pan and gain as passed.
unsigned int AudioService::playEffect(const char* file, bool loop, float pitch, float pan,
                                      float gain) {
    if (empty(file)) return 0;
    unsigned int id = m_nextId++;
    std::string full;
    if (AudioMixer* m = mixerFor(file, full))
        m->playEffect(id, full, loop, std::clamp(gain, 0.0f, 1.0f) * m_effectsVolume);
    m_loaded.insert(file);
    m_played.push_back({id, file, loop, pitch, pan, gain});
    // A one-shot effect is over at once in a headless engine; a looping one runs until stopped.
    if (loop) m_playing.insert(id);
    m_ended = false;
    return id;
}

void AudioService::pauseEffect(unsigned int id) {
    if (m_mixer) m_mixer->pauseEffect(id);
    // One-shot effects are not in m_playing, so pausing one reaches the mixer but leaves no mark
    // in m_paused.
    if (m_playing.count(id)) m_paused.insert(id);
}

void AudioService::pauseAllEffects() {
    if (m_mixer) m_mixer->pauseAll();
    m_paused.insert(m_playing.begin(), m_playing.end());
    m_allEffectsPaused = true;
}

void AudioService::resumeEffect(unsigned int id) {
    if (m_mixer) m_mixer->resumeEffect(id);
    m_paused.erase(id);
}

void AudioService::resumeAllEffects() {
    if (m_mixer) m_mixer->resumeAll();
    m_paused.clear();
    m_allEffectsPaused = false;
}

void AudioService::stopEffect(unsigned int id) {
    if (m_mixer) m_mixer->stopEffect(id);
    m_playing.erase(id);
    m_paused.erase(id);
}

void AudioService::stopAllEffects() {
    if (m_mixer) m_mixer->stopAll();
    m_playing.clear();
    m_paused.clear();
}

void AudioService::preloadEffect(const char* file) {
    if (empty(file)) return;
    std::string full;
    if (AudioMixer* m = mixerFor(file, full)) m->preloadEffect(full);
    m_loaded.insert(file);
}

void AudioService::unloadEffect(const char* file) {
    if (empty(file)) return;
    // The mixer knows the chunk by full path, m_loaded by the name as passed, so unload with the
    // same spelling used to load.
    if (m_mixer) m_mixer->unloadEffect(FileUtils::getInstance()->fullPathForFilename(file));
    m_loaded.erase(file);
    m_unloadHistory.push_back(file);
}

void AudioService::clearHistory() {
    m_played.clear();
    m_musicHistory.clear();
    m_unloadHistory.clear();
}

}  // namespace engine
