// The desktop host's display, as the engine's Java glue reaches it (zoro/engine/EngineBridge):
// a window with an accelerated renderer, or an off-screen target when headless; window events
// become the host's key codes, touches, typed text and lifecycle notices; scripted taps and
// typed text; screenshots of drawn frames.
#include <SDL.h>
#include <android/JniHelper.h>
#include <android/log.h>
#include <jni.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/ui/TextField.h"

using engine::Director;

namespace {

SDL_Window* g_window = nullptr;
bool g_mouseDown = false;
std::atomic<int> g_shotsPending{0};
std::atomic<int> g_shotsFailed{0};

// What nativePollEvents reports besides key codes.
constexpr jint kEventClose = -1;
constexpr jint kEventPause = -2;
constexpr jint kEventResume = -3;

// Keyboard keys as the remote control's Android key codes; 0 for other keys.
jint remoteKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP:
            return 19;
        case SDLK_DOWN:
            return 20;
        case SDLK_LEFT:
            return 21;
        case SDLK_RIGHT:
            return 22;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            return 23;
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return 4;
        default:
            return 0;
    }
}

void touch(engine::EventTouch::EventCode code, int x, int y) {
    engine::GLView* view = Director::getInstance()->getOpenGLView();
    if (!view || !g_window) return;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(g_window, &w, &h);
    if (SDL_Renderer* r = SDL_GetRenderer(g_window)) SDL_GetRendererOutputSize(r, &pw, &ph);
    // Window points to frame pixels (high-density displays have more pixels than points).
    float sx = w > 0 && pw > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
    float sy = h > 0 && ph > 0 ? static_cast<float>(ph) / static_cast<float>(h) : 1.0f;
    engine::Vec2 design = view->convertFramePointToDesign(
        engine::Vec2(static_cast<float>(x) * sx, static_cast<float>(y) * sy));
    view->handleTouch(code, 0, design);
}

// Typed text for the field the input method is attached to, in the next frame (after the keys
// and touches handed over before it), as the box's input method delivers it.
void typeText(std::string text, bool logDropped) {
    Director::getInstance()->runOnEngineThread([text = std::move(text), logDropped] {
        if (engine::ui::TextField* field = engine::ui::TextField::getAttachedField()) {
            field->insertText(text);
        } else if (logDropped) {
            __android_log_print(ANDROID_LOG_WARN, "host", "text dropped: no field attached");
        }
    });
}

}  // namespace

extern "C" {

// Opens the window (or the off-screen target) of width x height pixels; false when SDL
// cannot. The view takes the size as its frame size.
JNIEXPORT jboolean JNICALL Java_zoro_engine_EngineBridge_nativeOpenDisplay(JNIEnv*, jclass,
                                                                           jint width, jint height,
                                                                           jboolean headless) {
    Director* d = Director::getInstance();
    if (engine::GLView* view = d->getOpenGLView())
        view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    if (headless == JNI_TRUE)
        return d->startOffscreenRendering(width, height) ? JNI_TRUE : JNI_FALSE;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return JNI_FALSE;
    g_window = SDL_CreateWindow("ZorOdari", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!g_window) return JNI_FALSE;
    std::unique_ptr<engine::Renderer> r = engine::Renderer::createForWindow(g_window);
    if (!r) return JNI_FALSE;
    d->setRenderer(std::move(r));
    return JNI_TRUE;
}

JNIEXPORT void JNICALL Java_zoro_engine_EngineBridge_nativeCloseDisplay(JNIEnv*, jclass) {
    if (Director* d = Director::peekInstance()) d->setRenderer(nullptr);
    if (g_window) SDL_DestroyWindow(g_window);
    g_window = nullptr;
}

// Window events since the last call: remote key codes of pressed keys, and kEventClose,
// kEventPause, kEventResume; mouse buttons become touches on the spot. Gives the count written.
JNIEXPORT jint JNICALL Java_zoro_engine_EngineBridge_nativePollEvents(JNIEnv* env, jclass,
                                                                      jintArray out) {
    if (!g_window || !out) return 0;
    jsize room = env->GetArrayLength(out);
    std::vector<jint> events;
    SDL_Event e;
    while (static_cast<jsize>(events.size()) < room && SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                events.push_back(kEventClose);
                break;
            case SDL_KEYDOWN:
                if (jint k = remoteKey(e.key.keysym.sym)) events.push_back(k);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) events.push_back(kEventPause);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) events.push_back(kEventResume);
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    if (engine::GLView* view = Director::getInstance()->getOpenGLView()) {
                        int pw = 0, ph = 0;
                        if (SDL_Renderer* r = SDL_GetRenderer(g_window))
                            SDL_GetRendererOutputSize(r, &pw, &ph);
                        if (pw > 0 && ph > 0)
                            view->setFrameSize(static_cast<float>(pw), static_cast<float>(ph));
                    }
                }
                break;
            case SDL_TEXTINPUT:
                // Keys typed into the attached field; without one they are only keys.
                typeText(e.text.text, false);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    g_mouseDown = true;
                    touch(engine::EventTouch::EventCode::BEGAN, e.button.x, e.button.y);
                }
                break;
            case SDL_MOUSEMOTION:
                if (g_mouseDown)
                    touch(engine::EventTouch::EventCode::MOVED, e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && g_mouseDown) {
                    g_mouseDown = false;
                    touch(engine::EventTouch::EventCode::ENDED, e.button.x, e.button.y);
                }
                break;
            default:
                break;
        }
    }
    if (!events.empty())
        env->SetIntArrayRegion(out, 0, static_cast<jsize>(events.size()), events.data());
    return static_cast<jint>(events.size());
}

// A finger's tap at a design point (y up, from the bottom left): a touch began and ended in the
// next frame, after the keys handed over before it.
JNIEXPORT void JNICALL Java_zoro_engine_EngineBridge_nativeTap(JNIEnv*, jclass, jfloat x,
                                                               jfloat y) {
    const engine::Vec2 at(x, y);
    Director::getInstance()->runOnEngineThread([at] {
        engine::GLView* view = Director::getInstance()->getOpenGLView();
        if (!view) return;
        view->handleTouch(engine::EventTouch::EventCode::BEGAN, 0, at);
        view->handleTouch(engine::EventTouch::EventCode::ENDED, 0, at);
    });
}

// Typed text (UTF-8) for the attached field; logged and dropped when no field is attached.
JNIEXPORT void JNICALL Java_zoro_engine_EngineBridge_nativeTypeText(JNIEnv* env, jclass,
                                                                    jstring text) {
    typeText(androidjni::JniHelper::jstring2string(env, text), true);
}

// The next drawn frame saved under the path (PNG for ".png", else JPEG).
JNIEXPORT void JNICALL Java_zoro_engine_EngineBridge_nativeRequestScreenshot(JNIEnv* env, jclass,
                                                                             jstring path) {
    std::string file = androidjni::JniHelper::jstring2string(env, path);
    ++g_shotsPending;
    Director::getInstance()->captureScreen(
        [](const std::string& saved) {
            if (saved.empty()) ++g_shotsFailed;
            --g_shotsPending;
        },
        file);
}

// The host's web view as drawn by the host: width x height ARGB pixels (rows from the top),
// stretched over the target rectangle (x, y, w, h) on every frame until cleared.
JNIEXPORT jboolean JNICALL Java_zoro_engine_EngineBridge_nativeSetOverlay(
    JNIEnv* env, jclass, jintArray argb, jint width, jint height, jint x, jint y, jint w, jint h) {
    if (!argb || width <= 0 || height <= 0 || width > engine::kMaxPictureSide ||
        height > engine::kMaxPictureSide ||
        static_cast<long>(width) * height > engine::kMaxPicturePixels ||
        env->GetArrayLength(argb) != width * height || w <= 0 || h <= 0)
        return JNI_FALSE;
    std::vector<jint> src(static_cast<size_t>(width) * static_cast<size_t>(height));
    env->GetIntArrayRegion(argb, 0, static_cast<jsize>(src.size()), src.data());
    engine::PixelData pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.rgba.resize(src.size() * 4);
    for (size_t i = 0; i < src.size(); ++i) {
        const auto p = static_cast<uint32_t>(src[i]);
        pixels.rgba[i * 4] = static_cast<uint8_t>(p >> 16);
        pixels.rgba[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
        pixels.rgba[i * 4 + 2] = static_cast<uint8_t>(p);
        pixels.rgba[i * 4 + 3] = static_cast<uint8_t>(p >> 24);
    }
    const engine::Rect rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                            static_cast<float>(h));
    return Director::getInstance()->setHostOverlay(std::move(pixels), rect) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_zoro_engine_EngineBridge_nativeClearOverlay(JNIEnv*, jclass) {
    if (Director* d = Director::peekInstance()) d->clearHostOverlay();
}

JNIEXPORT jint JNICALL Java_zoro_engine_EngineBridge_nativeScreenshotsPending(JNIEnv*, jclass) {
    return g_shotsPending.load();
}

JNIEXPORT jint JNICALL Java_zoro_engine_EngineBridge_nativeScreenshotsFailed(JNIEnv*, jclass) {
    return g_shotsFailed.load();
}

}  // extern "C"
