/*
 * Plays one music track and many short effects through SDL_mixer. The device opens on the first
 * play or preload. Effects are decoded once per path into m_chunks, and m_effects ties each
 * caller's id to a channel and chunk, which channelOf checks again before an id is acted on.
 */
#include "AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <android/log.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
const char* kTag = "engine";

// Maps 0 to 1 onto the mixer's 0 to 128, so 0.5 gives 64; values outside are clamped.
int mixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
    // Undoes the init, so that a second attempt starts the subsystem afresh and picks up a changed
    // driver setting.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}
}  // namespace

AudioMixer::~AudioMixer() {
    if (!m_open) return;
    // Sounds stop and their data is freed while the device is still open; closing comes last.
    stopAll();
    stopMusic();
    unloadAll();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioMixer::open() {
    if (m_open) return true;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // No device (a server, a test): SDL's dummy driver takes the sound and plays it nowhere.
    if (!openDevice()) {
        // If the dummy driver was already asked for, a second try would be the same, so it fails
        // at once.
        const char* was = SDL_getenv("SDL_AUDIODRIVER");
        if (!was || std::string(was) != "dummy") {
            SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (!openDevice()) {
                __android_log_print(ANDROID_LOG_ERROR, kTag, "audio: cannot open: %s",
                                    Mix_GetError());
                return false;
            }
        } else {
            __android_log_print(ANDROID_LOG_ERROR, kTag, "audio: cannot open: %s", Mix_GetError());
            return false;
        }
    }
    m_open = true;
    const char* d = SDL_GetCurrentAudioDriver();
    m_driver = d ? d : "";
    Mix_AllocateChannels(32);
    return true;
}

bool AudioMixer::playMusic(const std::string& path, bool loop, float volume) {
    if (!open()) return false;
    // The old track goes before the new one loads, so a failed load leaves silence.
    stopMusic();
    m_music = Mix_LoadMUS(path.c_str());
    if (!m_music) {
        __android_log_print(ANDROID_LOG_ERROR, kTag, "audio: cannot load %s: %s", path.c_str(),
                            Mix_GetError());
        return false;
    }
    m_musicPath = path;
    Mix_VolumeMusic(mixVolume(volume));
    // Music takes a number of plays, but Mix_PlayChannel takes a number of repeats, so 1 here and
    // 0 there both mean once.
    return Mix_PlayMusic(m_music, loop ? -1 : 1) == 0;
}

void AudioMixer::stopMusic() {
    if (!m_open) return;
    Mix_HaltMusic();
    if (m_music) Mix_FreeMusic(m_music);
    m_music = nullptr;
    m_musicPath.clear();
}

void AudioMixer::pauseMusic() {
    if (m_open) Mix_PauseMusic();
}

void AudioMixer::resumeMusic() {
    if (m_open) Mix_ResumeMusic();
}

void AudioMixer::rewindMusic() {
    if (m_open && m_music) Mix_RewindMusic();
}

void AudioMixer::setMusicVolume(float volume) {
    if (m_open) Mix_VolumeMusic(mixVolume(volume));
}

bool AudioMixer::preloadEffect(const std::string& path) {
    // A path already loaded keeps its chunk, which all effects of that path share.
    if (m_chunks.count(path)) return true;
    if (!open()) return false;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
        __android_log_print(ANDROID_LOG_ERROR, kTag, "audio: cannot load %s: %s", path.c_str(),
                            Mix_GetError());
        return false;
    }
    m_chunks[path] = c;
    return true;
}

// Gives -1 once the effect is over. The chunk alone is not enough, since a channel still reports
// its last chunk after finishing.
int AudioMixer::channelOf(unsigned id) const {
    auto it = m_effects.find(id);
    if (it == m_effects.end()) return -1;
    // The channel may have finished and gone on to another effect.
    return Mix_GetChunk(it->second.first) == it->second.second &&
                   (Mix_Playing(it->second.first) || Mix_Paused(it->second.first))
               ? it->second.first
               : -1;
}

bool AudioMixer::playEffect(unsigned id, const std::string& path, bool loop, float volume) {
    if (!preloadEffect(path)) return false;
    Mix_Chunk* c = m_chunks[path];
    // Takes a free channel, and fails when all 32 are busy.
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) return false;
    Mix_Volume(channel, mixVolume(volume));
    // Ids of effects that have finished on a channel now reused are forgotten.
    for (auto it = m_effects.begin(); it != m_effects.end();)
        it = it->second.first == channel ? m_effects.erase(it) : std::next(it);
    // Without the clean-up above, an old id could pass channelOf when the same file plays again on
    // its channel: stopping finished effect 3 would then halt effect 9.
    m_effects[id] = {channel, c};
    return true;
}

void AudioMixer::pauseEffect(unsigned id) {
    int ch = channelOf(id);
    if (ch >= 0) Mix_Pause(ch);
}

void AudioMixer::resumeEffect(unsigned id) {
    int ch = channelOf(id);
    if (ch >= 0) Mix_Resume(ch);
}

void AudioMixer::stopEffect(unsigned id) {
    int ch = channelOf(id);
    if (ch >= 0) Mix_HaltChannel(ch);
    m_effects.erase(id);
}

void AudioMixer::setEffectsVolume(float volume) {
    // Sets the channels as they are now; the next playEffect gives its channel its own volume.
    if (m_open) Mix_Volume(-1, mixVolume(volume));
}

void AudioMixer::pauseAll() {
    if (m_open) Mix_Pause(-1);
}

void AudioMixer::resumeAll() {
    if (m_open) Mix_Resume(-1);
}

void AudioMixer::stopAll() {
    if (m_open) Mix_HaltChannel(-1);
    m_effects.clear();
}

// Mix_AllocateChannels(-1) changes nothing and returns the number of channels.
void AudioMixer::unloadEffect(const std::string& path) {
    auto it = m_chunks.find(path);
    if (it == m_chunks.end()) return;
    // A chunk still on a channel must stop before it is freed.
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
        if (Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
    Mix_FreeChunk(it->second);
    m_chunks.erase(it);
}

// Channels halt before their chunks are freed, and m_effects is cleared because it holds pointers
// to them.
void AudioMixer::unloadAll() {
    if (m_open) Mix_HaltChannel(-1);
    for (auto& [path, c] : m_chunks) Mix_FreeChunk(c);
    m_chunks.clear();
    m_effects.clear();
}

}  // namespace engine
