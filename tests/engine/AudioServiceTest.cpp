/*
 * Drives the audio service through its singleton and checks both what it reports as playing and
 * what it has recorded as asked for. Most of the calls name files that do not exist, so those
 * tests cover state and records alone. The last test writes short wave files to a search directory
 * and checks that the mixer follows the same calls. The fixture destroys the instance after a
 * test, so records and volumes do not carry over to the next.
 */
#include <gtest/gtest.h>

#include "engine/AudioService.h"

using engine::AudioService;

namespace {

class Audio : public ::testing::Test {
  protected:
    void TearDown() override { AudioService::destroyInstance(); }
    // GoogleTest builds a new fixture object for a test, so this initialiser runs again after the
    // previous TearDown and never holds a destroyed instance.
    AudioService* a = AudioService::getInstance();
};

TEST_F(Audio, MusicPlaysPausesAndStops) {
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    a->playBackgroundMusic("bg.mp3", true);
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    EXPECT_TRUE(a->isBackgroundMusicLooping());
    a->pauseBackgroundMusic();
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    EXPECT_TRUE(a->isBackgroundMusicPaused());
    a->resumeBackgroundMusic();
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    a->stopBackgroundMusic();
    // Stopping clears the current name, while the list of played music keeps it.
    EXPECT_EQ(a->getBackgroundMusic(), "");
    // A null or empty name is ignored: the list checked below still holds one entry.
    a->playBackgroundMusic(nullptr, true);
    a->playBackgroundMusic("", true);
    EXPECT_EQ(a->getPlayedMusic(), std::vector<std::string>{"bg.mp3"});
}

TEST_F(Audio, EffectsAreRecordedWithTheirParameters) {
    unsigned id = a->playEffect("go.wav", false, 1.0f, 0.0f, 1.0f);
    EXPECT_NE(id, 0u);
    // Zero is the id of an effect that was not started, and such a call leaves no record.
    EXPECT_EQ(a->playEffect(nullptr), 0u);
    ASSERT_EQ(a->getPlayedEffects().size(), 1u);
    EXPECT_EQ(a->getPlayedEffects()[0].file, "go.wav");
    EXPECT_EQ(a->getPlayedEffects()[0].id, id);
    EXPECT_TRUE(a->getLoadedEffects().count("go.wav"));
    // A one-shot effect is over at once; a loop runs until stopped.
    EXPECT_FALSE(a->isEffectPlaying(id));
    unsigned loop = a->playEffect("alarm.wav", true);
    EXPECT_TRUE(a->isEffectPlaying(loop));
    a->pauseAllEffects();
    EXPECT_TRUE(a->isEffectPaused(loop));
    EXPECT_TRUE(a->areAllEffectsPaused());
    a->resumeAllEffects();
    EXPECT_TRUE(a->isEffectPlaying(loop));
    a->stopEffect(loop);
    EXPECT_FALSE(a->isEffectPlaying(loop));
    a->unloadEffect("go.wav");
    EXPECT_FALSE(a->getLoadedEffects().count("go.wav"));
}

TEST_F(Audio, VolumesAreClamped) {
    a->setEffectsVolume(0.25f);
    EXPECT_FLOAT_EQ(a->getEffectsVolume(), 0.25f);
    // Volumes are held to 0..1, so 3 becomes 1 and, below, -1 becomes 0.
    a->setEffectsVolume(3);
    EXPECT_FLOAT_EQ(a->getEffectsVolume(), 1.0f);
    a->setBackgroundMusicVolume(-1);
    EXPECT_FLOAT_EQ(a->getBackgroundMusicVolume(), 0.0f);
}

TEST_F(Audio, EndStopsEverything) {
    a->playBackgroundMusic("bg.mp3", true);
    unsigned loop = a->playEffect("alarm.wav", true);
    a->end();
    EXPECT_TRUE(a->isEnded());
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    EXPECT_FALSE(a->isEffectPlaying(loop));
    EXPECT_TRUE(a->getLoadedEffects().empty());
}

}  // namespace

#include <cstdint>
#include <fstream>
#include <vector>

#include "../support/ImageFiles.h"

namespace {

// A second of quiet 16-bit mono PCM.
void writeWav(const std::string& path) {
    const uint32_t rate = 22050, samples = rate;
    std::vector<uint8_t> b;
    // Wave files are little-endian, so the low byte goes first: 22050 is 0x5622 and is written 22
    // 56 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8 bytes: 36 header bytes and 44100 of data make 44136 in a
    // file of 44144.
    u32(36 + samples * 2);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The format block is 16 bytes: PCM, one channel, the sample rate, bytes per second, 2 bytes
    // per frame and 16 bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(samples * 2);
    // A sawtooth from 0 to 1960 that repeats after 50 samples, which is 441 Hz at this rate.
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i % 50) * 40));
    zorotest::writeBytes(path, b);
}

TEST_F(Audio, FilesThatExistPlayThroughTheMixerAndKeepTheirRecords) {
    zorotest::ScopedSearchDir dir;
    writeWav(dir.path("bg.wav"));
    writeWav(dir.path("go.wav"));
    a->playBackgroundMusic("bg.wav", true);
    EXPECT_EQ(a->getAudioDriver(), "dummy");  // no device in tests
    EXPECT_TRUE(a->isMixerPlayingMusic());
    a->pauseBackgroundMusic();
    EXPECT_FALSE(a->isMixerPlayingMusic());
    a->resumeBackgroundMusic();
    EXPECT_TRUE(a->isMixerPlayingMusic());
    a->setBackgroundMusicVolume(0.25f);
    unsigned loop = a->playEffect("go.wav", true, 1, 0, 0.5f);
    EXPECT_TRUE(a->isEffectPlaying(loop));
    a->stopEffect(loop);
    a->unloadEffect("go.wav");
    a->stopBackgroundMusic();
    EXPECT_FALSE(a->isMixerPlayingMusic());
    // Pausing and resuming add no second entry.
    EXPECT_EQ(a->getPlayedMusic(), std::vector<std::string>{"bg.wav"});
    EXPECT_EQ(a->getPlayedEffects().size(), 1u);
    // A file that is not there is only recorded.
    a->playBackgroundMusic("none.mp3", false);
    EXPECT_FALSE(a->isMixerPlayingMusic());
    EXPECT_EQ(a->getBackgroundMusic(), "none.mp3");
}

}  // namespace
