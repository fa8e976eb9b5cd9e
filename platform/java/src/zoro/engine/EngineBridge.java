package zoro.engine;

import zoro.host.HostState;

/** The 2D engine's own Java side: what it asks of the device. */
public final class EngineBridge {
    private EngineBridge() {}

    /** Vibrates the device for ms milliseconds; here the request is recorded. */
    public static void vibrate(int ms) {
        HostState.record("vibrate", ms);
    }
}
