package zoro.engine;

import zoro.host.HostState;

/** The 2D engine's own Java side: what it asks of the device, and the natives that drive it. */
public final class EngineBridge {
    private EngineBridge() {}

    /** The application's start hook when there is no application yet, then its launch hook. */
    public static native boolean nativeInit(Object activity);

    /** One frame of dt seconds; true once the engine has ended. */
    public static native boolean nativeStep(float dt);

    /** The application goes to the background. */
    public static native void nativeOnPause();

    /** The application comes back to the foreground. */
    public static native void nativeOnResume();

    /** A key of the engine's keyboard events (its key code), pressed or released. */
    public static native void nativeKeyEvent(int key, boolean pressed);

    /** A folder of packaged files, searched in the order added. */
    public static native void nativeAddSearchPath(String path);

    /** The folder the engine's file services write to. */
    public static native void nativeSetWritablePath(String path);

    /** The engine's key code of the host's back key. */
    public static final int KEY_BACK = 1;

    /** What nativePollEvents reports besides remote key codes. */
    public static final int EVENT_CLOSE = -1;
    public static final int EVENT_PAUSE = -2;
    public static final int EVENT_RESUME = -3;

    /** The desktop's window of width x height pixels, or an off-screen target; false on failure. */
    public static native boolean nativeOpenDisplay(int width, int height, boolean headless);

    public static native void nativeCloseDisplay();

    /** Window events since the last call into out: remote key codes and EVENT_ values. */
    public static native int nativePollEvents(int[] out);

    /** A finger's tap at design point (x, y), y up from the bottom left: a touch began and
     * ended through the view's touch entry in the next frame. */
    public static native void nativeTap(float x, float y);

    /** Typed text handed to the text field attached to the input method (insertText) in the
     * next frame, as the device's input method does; logged and dropped when none is. */
    public static native void nativeTypeText(String text);

    /** The next drawn frame saved under path (PNG for ".png", else JPEG). */
    public static native void nativeRequestScreenshot(String path);

    public static native int nativeScreenshotsPending();

    public static native int nativeScreenshotsFailed();

    /** The host's web view over every frame: width x height ARGB pixels stretched over the
     * device rectangle (x, y, w, h); false when refused. */
    public static native boolean nativeSetOverlay(int[] argb, int width, int height, int x, int y,
            int w, int h);

    public static native void nativeClearOverlay();

    /** Vibrates the device for ms milliseconds; here the request is recorded. */
    public static void vibrate(int ms) {
        HostState.record("vibrate", ms);
    }
}
