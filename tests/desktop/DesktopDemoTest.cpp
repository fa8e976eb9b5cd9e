/*
 * Checks how the desktop host turns keyboard keys into remote-control codes, those codes into
 * engine keys, and a command line into options. The tests call the functions directly and start no
 * host.
 */
#include <gtest/gtest.h>

#include "DesktopHost.h"
#include "RemoteKeys.h"

namespace {

TEST(DesktopKeys, MapToTheRemoteControlCodes) {
    // Several keys may share a code, as Escape and Backspace do with 4, and a key without a
    // meaning gives 0.
    struct Case {
        SDL_Keycode key;
        int code;
    } cases[] = {{SDLK_UP, 19},    {SDLK_DOWN, 20},     {SDLK_LEFT, 21},
                 {SDLK_RIGHT, 22}, {SDLK_KP_ENTER, 23}, {SDLK_RETURN, 66},
                 {SDLK_ESCAPE, 4}, {SDLK_BACKSPACE, 4}, {SDLK_a, 0}};
    for (const Case& c : cases) EXPECT_EQ(desktop::remoteKeyCode(c.key), c.code) << c.key;
    using K = engine::EventKeyboard::KeyCode;
    EXPECT_EQ(desktop::engineKeyCode(4), K::KEY_BACK);
    EXPECT_EQ(desktop::engineKeyCode(23), K::KEY_DPAD_CENTER);
    EXPECT_EQ(desktop::engineKeyCode(66), K::KEY_ENTER);
    EXPECT_EQ(desktop::engineKeyCode(21), K::KEY_LEFT_ARROW);
    EXPECT_EQ(desktop::engineKeyCode(99), K::KEY_NONE);
}

TEST(DesktopOptions, ReadTheCommandLine) {
    const char* good[] = {"x",     "--headless", "--demo",   "--frames", "3", "--screenshot",
                          "a.png", "--size",     "1920x1080"};
    desktop::Options o;
    std::string error;
    // The count includes the program's name and must match the array.
    ASSERT_TRUE(desktop::parseOptions(9, const_cast<char**>(good), o, error)) << error;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.demo);
    EXPECT_EQ(o.frames, 3);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.width, 1920);
    EXPECT_EQ(o.height, 1080);
    // In turn: a missing value, zero frames, trailing characters after a number, too small a size
    // and an unknown option.
    for (std::vector<const char*> bad : {std::vector<const char*>{"x", "--frames"},
                                         {"x", "--frames", "0"},
                                         {"x", "--frames", "3x"},
                                         {"x", "--size", "10x10"},
                                         {"x", "--what"}}) {
        desktop::Options b;
        EXPECT_FALSE(desktop::parseOptions(static_cast<int>(bad.size()),
                                           const_cast<char**>(bad.data()), b, error))
            << bad.back();
    }
}

}  // namespace
