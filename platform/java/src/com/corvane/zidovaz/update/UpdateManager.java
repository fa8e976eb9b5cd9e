package com.corvane.zidovaz.update;

/** The host's updater: tells the native side when a forced update ends the game. */
public final class UpdateManager {
    private UpdateManager() {}

    public static native void nativeExitGameIfForceUpdate();
}
