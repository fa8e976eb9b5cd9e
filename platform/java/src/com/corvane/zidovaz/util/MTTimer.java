package com.corvane.zidovaz.util;

import java.util.HashMap;
import java.util.Map;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.ScheduledFuture;
import java.util.concurrent.ScheduledThreadPoolExecutor;
import java.util.concurrent.TimeUnit;

import zoro.host.HostState;

/** Periodic timers by id: each calls nativeOnTimer(id) every interval until killed. */
public final class MTTimer {
    private static final class Entry {
        final int id;
        ScheduledFuture<?> future;
        boolean killed;

        Entry(int id) {
            this.id = id;
        }
    }

    private static final ScheduledExecutorService executor = makeExecutor();
    private static final Map<Integer, Entry> timers = new HashMap<>();
    private static final Map<Integer, Long> tickCounts = new HashMap<>();

    private MTTimer() {}

    private static ScheduledExecutorService makeExecutor() {
        ScheduledThreadPoolExecutor e = new ScheduledThreadPoolExecutor(1, r -> {
            Thread t = new Thread(r, "MTTimer");
            t.setDaemon(true);
            return t;
        });
        e.setRemoveOnCancelPolicy(true);
        return e;
    }

    public static native void nativeOnTimer(int id);

    public static void SetTimer(int id, int interval) {
        HostState.record("SetTimer", id, interval);
        stop(id);
        long period = Math.max(1, interval);
        Entry e = new Entry(id);
        synchronized (MTTimer.class) {
            timers.put(id, e);
            e.future = executor.scheduleAtFixedRate(() -> tick(e), period, period, TimeUnit.MILLISECONDS);
        }
    }

    public static void KillTimer(int id) {
        HostState.record("KillTimer", id);
        stop(id);
    }

    private static void stop(int id) {
        Entry e;
        synchronized (MTTimer.class) {
            e = timers.remove(id);
        }
        if (e != null) kill(e);
    }

    private static void tick(Entry e) {
        // Held across the native call, so that once kill() returns no further tick reaches it.
        synchronized (e) {
            if (e.killed) return;
            nativeOnTimer(e.id);
        }
        synchronized (MTTimer.class) {
            tickCounts.merge(e.id, 1L, Long::sum);
            MTTimer.class.notifyAll();
        }
    }

    private static void kill(Entry e) {
        e.future.cancel(false);
        // Waits for a tick in progress on the timer thread (monitors are reentrant, so a
        // kill from inside a tick does not wait for itself).
        synchronized (e) {
            e.killed = true;
        }
    }

    /** Stops every timer; no tick reaches the native side after it returns. */
    public static void killAll() {
        Entry[] all;
        synchronized (MTTimer.class) {
            all = timers.values().toArray(new Entry[0]);
            timers.clear();
            tickCounts.clear();
        }
        for (Entry e : all) kill(e);
    }

    public static synchronized boolean isRunning(int id) {
        return timers.containsKey(id);
    }

    /** Ticks delivered to the native side for id since the last killAll. */
    public static synchronized long tickCount(int id) {
        return tickCounts.getOrDefault(id, 0L);
    }

    /** Waits until at least count ticks of id have been delivered; false on time-out. */
    public static synchronized boolean awaitTicks(int id, long count, long timeoutMs) {
        long deadline = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(timeoutMs);
        while (tickCounts.getOrDefault(id, 0L) < count) {
            long left = TimeUnit.NANOSECONDS.toMillis(deadline - System.nanoTime());
            if (left <= 0) return false;
            try {
                MTTimer.class.wait(left);
            } catch (InterruptedException ex) {
                Thread.currentThread().interrupt();
                return false;
            }
        }
        return true;
    }
}
