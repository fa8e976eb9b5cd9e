package zoro.host;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;

import com.corvane.zidovaz.util.MTTimer;
import com.corvane.zidovaz.xq.tv.ActivityMain;

/**
 * What the host classes answer and what they were asked, shared by the desktop host and the
 * tests. Answers are kept as text by key (usually the method name, or "method:argument");
 * every host call is recorded as "method(arg,arg)".
 */
public final class HostState {
    private static final Map<String, String> values = new HashMap<>();
    private static final List<String> calls = new ArrayList<>();
    private static final List<String> notes = new ArrayList<>();
    private static boolean connBroadcast;

    // Connectivity notices come from a thread of the host's own, as on a device.
    private static final ExecutorService hostThread = Executors.newSingleThreadExecutor(r -> {
        Thread t = new Thread(r, "host-main");
        t.setDaemon(true);
        return t;
    });

    private HostState() {}

    public static synchronized void set(String key, String value) {
        if (value == null) values.remove(key);
        else values.put(key, value);
    }

    public static synchronized String get(String key, String fallback) {
        String v = values.get(key);
        return v != null ? v : fallback;
    }

    public static int getInt(String key, int fallback) {
        String v = get(key, null);
        if (v == null) return fallback;
        try {
            return Integer.parseInt(v.trim());
        } catch (NumberFormatException e) {
            return fallback;
        }
    }

    public static boolean getBool(String key, boolean fallback) {
        String v = get(key, null);
        return v == null ? fallback : v.equals("true") || v.equals("1");
    }

    public static void record(String method, Object... args) {
        StringBuilder b = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) b.append(',');
            b.append(String.valueOf(args[i]));
        }
        b.append(')');
        synchronized (HostState.class) {
            calls.add(b.toString());
        }
    }

    /**
     * What the host itself decided (a page shown or refused, the web view's focus and scroll, a
     * package started or refused), "what(arg,arg)", kept apart from the calls it was asked.
     */
    public static void note(String what, Object... args) {
        StringBuilder b = new StringBuilder(what).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) b.append(',');
            b.append(String.valueOf(args[i]));
        }
        b.append(')');
        synchronized (HostState.class) {
            notes.add(b.toString());
        }
    }

    /** Every note, one a line, oldest first. */
    public static synchronized String notes() {
        return String.join("\n", notes);
    }

    /** Every recorded call, one a line, oldest first. */
    public static synchronized String calls() {
        return String.join("\n", calls);
    }

    public static synchronized void clearCalls() {
        calls.clear();
        notes.clear();
    }

    /** Forgets answers, calls and the connectivity registration and stops every timer. */
    public static void reset() {
        MTTimer.killAll();
        awaitHostThread(5000);
        WebView.clean();
        synchronized (HostState.class) {
            values.clear();
            calls.clear();
            notes.clear();
            connBroadcast = false;
        }
    }

    public static synchronized void setConnBroadcast(boolean on) {
        connBroadcast = on;
    }

    public static synchronized boolean isConnBroadcast() {
        return connBroadcast;
    }

    /**
     * The device's network changes to the host value given (what GameJNI.GetAPNType answers);
     * while the broadcast is registered the activity's native hears of it from the host thread.
     */
    public static void setApnType(int value) {
        set("GetAPNType", Integer.toString(value));
        if (isConnBroadcast()) {
            hostThread.execute(() -> ActivityMain.nativeChangeNetworkInfo(value));
        }
    }

    /** Waits until everything handed to the host thread so far has run; false on time-out. */
    public static boolean awaitHostThread(long timeoutMs) {
        try {
            Future<?> f = hostThread.submit(() -> {});
            f.get(timeoutMs, TimeUnit.MILLISECONDS);
            return true;
        } catch (Exception e) {
            return false;
        }
    }
}
