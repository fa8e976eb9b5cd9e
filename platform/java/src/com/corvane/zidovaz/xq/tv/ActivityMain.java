package com.corvane.zidovaz.xq.tv;

import java.net.InetAddress;

import com.corvane.tovik.api.XoPlatform;
import com.corvane.tovik.consts.EPlatform;

import zoro.engine.EngineBridge;
import zoro.host.HostState;
import zoro.host.WebView;

/** The game activity: what the native side asks of it, and the natives it calls. */
public final class ActivityMain {
    private static ActivityMain activity;
    private static boolean loaded;

    private ActivityMain() {}

    /** The activity is created: loads the game library as the device does. */
    public static synchronized void onCreate(String libraryPath) {
        if (loaded) return;
        System.load(libraryPath);
        loaded = true;
        activity = new ActivityMain();
    }

    /** The surface exists: the engine's start and launch hooks; false when the launch failed. */
    public static boolean onSurfaceCreated() {
        return EngineBridge.nativeInit(activity);
    }

    /**
     * A key of the remote control. The web view has it first while it holds the focus; the
     * back key is the engine's own key event (the game walks its open panels with it); every
     * other key goes to the game's key entry.
     */
    public static void onKeyDown(int keyCode) {
        HostState.record("onKeyDown", keyCode);
        // The web view, while it has the focus, takes the keys first.
        if (WebView.takeKey(keyCode)) return;
        if (keyCode == 4) {
            EngineBridge.nativeKeyEvent(EngineBridge.KEY_BACK, true);
            EngineBridge.nativeKeyEvent(EngineBridge.KEY_BACK, false);
        } else {
            nativeTVReceiveKeyCode(keyCode);
        }
    }

    public static void onPause() {
        EngineBridge.nativeOnPause();
    }

    public static void onResume() {
        EngineBridge.nativeOnResume();
    }

    /** The activity goes: the game ends its engine. */
    public static void onDestroy() {
        nativeEnd();
    }

    public static native void nativeTVReceiveKeyCode(int keyCode);
    public static native int nativeGetChannel();
    public static native void nativeEnd();
    public static native void nativeOnVideoFinish();
    public static native void nativeOnLoginNotify(Object ret);
    public static native void nativeOnShareNotify(Object ret);
    public static native void nativeChangeNetworkInfo(int type);

    public static void TVInitGameHall() {
        HostState.record("TVInitGameHall");
    }

    /** The authorisation the game asks for: 1 the second messenger, 2 the first. */
    public static void TVLogin(int kind) {
        HostState.record("TVLogin", kind);
        EPlatform platform = kind == 1 ? EPlatform.ePlatform_Sarvo
                : kind == 2 ? EPlatform.ePlatform_Pim : EPlatform.ePlatform_None;
        XoPlatform.XoLogin(platform);
    }

    public static void TVLoginReport(int kind, String token, String extra) {
        HostState.record("TVLoginReport", kind, token, extra);
    }

    public static void TVLogoutReport(int kind) {
        HostState.record("TVLogoutReport", kind);
    }

    public static void TVLogReport(int what) {
        HostState.record("TVLogReport", what);
    }

    public static int getAppVersion(String packageName) {
        HostState.record("getAppVersion", packageName);
        return HostState.getInt("getAppVersion:" + packageName, 0);
    }

    public static void getUpdate() {
        HostState.record("getUpdate");
    }

    public static int getButtonPosition() {
        HostState.record("getButtonPosition");
        return HostState.getInt("getButtonPosition", 1);
    }

    public static void showExitDialog() {
        HostState.record("showExitDialog");
    }

    public static void setWebViewFocus() {
        HostState.record("setWebViewFocus");
        WebView.focus();
    }

    /** The address text of a host name; a configured answer first, else the resolver. */
    public static String GetHostByName(String host) {
        HostState.record("GetHostByName", host);
        String configured = HostState.get("GetHostByName:" + host, null);
        if (configured != null) return configured;
        if (host == null || host.isEmpty()) return "";
        try {
            return InetAddress.getByName(host).getHostAddress();
        } catch (Exception e) {
            return "";
        }
    }

    public static void registerConnChangeBroadcast() {
        HostState.record("registerConnChangeBroadcast");
        HostState.setConnBroadcast(true);
    }

    public static void unregisterConnChangeBroadcast() {
        HostState.record("unregisterConnChangeBroadcast");
        HostState.setConnBroadcast(false);
    }
}
