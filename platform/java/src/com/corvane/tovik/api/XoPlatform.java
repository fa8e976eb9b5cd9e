package com.corvane.tovik.api;

import zoro.host.HostState;

/** The platform SDK's entry class (the part the device helpers ask: the channel id). */
public final class XoPlatform {
    private XoPlatform() {}

    public static String XoGetChannelId() {
        HostState.record("XoGetChannelId");
        return HostState.get("XoGetChannelId", "");
    }
}
