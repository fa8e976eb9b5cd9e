package com.corvane.zidovaz.util;

import zoro.host.HostState;

/** Device queries and host panels that the native side asks for. */
public final class GameJNI {
    private GameJNI() {}

    public static void showWebView(String url, int x, int y, int width, int height) {
        HostState.record("showWebView", url, x, y, width, height);
    }

    public static void cleanWebView() {
        HostState.record("cleanWebView");
    }

    public static int GetDeviceWidth() {
        HostState.record("GetDeviceWidth");
        return HostState.getInt("GetDeviceWidth", 1920);
    }

    public static int GetDeviceHeight() {
        HostState.record("GetDeviceHeight");
        return HostState.getInt("GetDeviceHeight", 1080);
    }

    public static String getDeviceName() {
        HostState.record("getDeviceName");
        return HostState.get("getDeviceName", "desktop");
    }

    /** The current network as a single bit value (8 is wifi), -1 without a network. */
    public static int GetAPNType() {
        HostState.record("GetAPNType");
        return HostState.getInt("GetAPNType", 8);
    }

    public static boolean isInstallApp(String packageName) {
        HostState.record("isInstallApp", packageName);
        return HostState.getBool("isInstallApp:" + packageName, false);
    }

    public static void startApp(String packageName, String url) {
        HostState.record("startApp", packageName, url);
    }

    public static void downloadPkgByUrl(String url, boolean mandatory) {
        HostState.record("downloadPkgByUrl", url, mandatory);
    }

    public static void delLoading() {
        HostState.record("delLoading");
    }
}
