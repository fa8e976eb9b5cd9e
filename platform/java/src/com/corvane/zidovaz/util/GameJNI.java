package com.corvane.zidovaz.util;

import zoro.host.HostState;
import zoro.host.WebView;

/** Device queries and host panels that the native side asks for. */
public final class GameJNI {
    private GameJNI() {}

    public static void showWebView(String url, int x, int y, int width, int height) {
        HostState.record("showWebView", url, x, y, width, height);
        WebView.show(url, x, y, width, height);
    }

    public static void cleanWebView() {
        HostState.record("cleanWebView");
        WebView.clean();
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

    /**
     * Starts the installed app, or fetches its package. A package is only started once its
     * digest is checked, and this call gives none: the download is recorded and nothing starts.
     */
    public static void startApp(String packageName, String url) {
        HostState.record("startApp", packageName, url);
        if (HostState.getBool("isInstallApp:" + packageName, false)) {
            HostState.note("appStarted", packageName);
        } else {
            HostState.note("packageRefused", url, "no digest to verify");
        }
    }

    public static void downloadPkgByUrl(String url, boolean mandatory) {
        HostState.record("downloadPkgByUrl", url, mandatory);
    }

    public static void delLoading() {
        HostState.record("delLoading");
    }
}
