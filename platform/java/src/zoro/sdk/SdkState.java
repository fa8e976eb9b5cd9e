package zoro.sdk;

import java.nio.charset.StandardCharsets;
import java.security.MessageDigest;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Vector;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;

import com.corvane.tovik.api.KVPair;
import com.corvane.tovik.api.LoginRet;
import com.corvane.tovik.api.PersonInfo;
import com.corvane.tovik.api.TokenRet;
import com.corvane.tovik.api.WakeupRet;
import com.corvane.tovik.api.XoPlatformObserverForSO;

/**
 * What the platform SDK stand-in answers and what it was asked, set by the desktop host or a
 * test. Logins answer with the configured open id and the token the local game server accepts
 * (lowercase hex MD5 of openid + ":" + secret); every answer reaches the game through the
 * observer natives on the SDK's own thread, as on a device.
 */
public final class SdkState {
    public static final String DEFAULT_SECRET = "zorodari-local-sdk";
    /** Token types of the two messengers. */
    public static final int TOKEN_PIM_ACCESS = 1;
    public static final int TOKEN_PIM_PAY = 2;
    public static final int TOKEN_SARVO_ACCESS = 3;
    public static final int TOKEN_SARVO_REFRESH = 5;
    /** Flags the stand-in answers with. */
    public static final int FLAG_SUCCESS = 0;
    public static final int FLAG_NOT_LOGGED_IN = 1002;
    public static final int FLAG_TOKEN_RENEWED = 2005;
    public static final int FLAG_REFRESH_FAILED = 2006;

    private static final Map<String, String> values = new HashMap<>();
    private static final List<String> calls = new ArrayList<>();
    private static final List<PersonInfo> friends = new ArrayList<>();
    private static LoginRet stored;
    private static String lastCrashMessage = "";
    private static int shareCount;
    private static final XoPlatformObserverForSO observer = new XoPlatformObserverForSO();

    private static final ExecutorService sdkThread = Executors.newSingleThreadExecutor(r -> {
        Thread t = new Thread(r, "sdk-main");
        t.setDaemon(true);
        return t;
    });

    private SdkState() {}

    // --- configuration

    /**
     * Keys: "openId", "secret", "loginFlag" (flag of a login answer, 0 success),
     * "refreshFlag" (flag of a token refresh, 2005), "shareFlag" (0), "installed:1" and
     * "installed:2" ("true"), "shareFolder" (where shared pictures go), "channelId",
     * "tokenLifetime" (seconds, 7200), "longitude", "latitude".
     */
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

    public static double getDouble(String key, double fallback) {
        String v = get(key, null);
        if (v == null) return fallback;
        try {
            return Double.parseDouble(v.trim());
        } catch (NumberFormatException e) {
            return fallback;
        }
    }

    public static boolean getBool(String key, boolean fallback) {
        String v = get(key, null);
        return v == null ? fallback : v.equals("true") || v.equals("1");
    }

    public static String openId() {
        return get("openId", "zoro-player-1");
    }

    public static String secret() {
        return get("secret", DEFAULT_SECRET);
    }

    /** The token the local game server accepts for an open id. */
    public static String tokenFor(String openId, String secret) {
        try {
            MessageDigest md5 = MessageDigest.getInstance("MD5");
            byte[] digest = md5.digest((openId + ":" + secret).getBytes(StandardCharsets.UTF_8));
            StringBuilder b = new StringBuilder();
            for (byte d : digest) b.append(String.format("%02x", d & 0xff));
            return b.toString();
        } catch (Exception e) {
            return "";
        }
    }

    /** A friend that friend queries answer with. */
    public static synchronized void addFriend(String openId, String nickName, float distance) {
        PersonInfo p = new PersonInfo();
        p.openId = openId;
        p.nickName = nickName;
        p.isFriend = true;
        p.distance = distance;
        friends.add(p);
    }

    public static synchronized Vector<PersonInfo> friends() {
        return new Vector<>(friends);
    }

    /** A login that the SDK has stored, as after an earlier session. */
    public static synchronized void storeLogin(int platform, int flag) {
        stored = newLogin(platform, flag);
    }

    public static synchronized void clearStoredLogin() {
        stored = null;
    }

    public static synchronized LoginRet storedLogin() {
        return stored;
    }

    static synchronized void setStoredLogin(LoginRet ret) {
        stored = ret;
    }

    /** Forgets answers, calls, friends and the stored login. */
    public static void reset() {
        awaitSdkThread(5000);
        synchronized (SdkState.class) {
            values.clear();
            calls.clear();
            friends.clear();
            stored = null;
            lastCrashMessage = "";
            shareCount = 0;
        }
    }

    // --- what was asked

    /** Records a call; a call whose "throw:<method>" key is set throws, as a faulty SDK would. */
    public static void record(String method, Object... args) {
        if (getBool("throw:" + method, false)) {
            throw new IllegalStateException(method + " fails");
        }
        StringBuilder b = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) b.append(',');
            b.append(String.valueOf(args[i]));
        }
        b.append(')');
        synchronized (SdkState.class) {
            calls.add(b.toString());
        }
    }

    /** Every recorded call, one a line, oldest first. */
    public static synchronized String calls() {
        return String.join("\n", calls);
    }

    public static synchronized void clearCalls() {
        calls.clear();
    }

    public static synchronized int nextShareNumber() {
        return ++shareCount;
    }

    // --- answers, on the SDK's thread

    /** A login record of the configured account for a messenger. */
    public static LoginRet newLogin(int platform, int flag) {
        LoginRet ret = new LoginRet();
        ret.flag = flag;
        ret.platform = platform;
        ret.desc = flag == FLAG_SUCCESS ? "success" : "failed";
        if (flag == FLAG_SUCCESS || flag == FLAG_TOKEN_RENEWED) {
            String openId = openId();
            String token = tokenFor(openId, secret());
            long expiration = System.currentTimeMillis() / 1000 + getInt("tokenLifetime", 7200);
            ret.open_id = openId;
            ret.user_id = openId;
            ret.pf = "desktop_m_" + platform;
            ret.pf_key = tokenFor("pf:" + openId, secret());
            if (platform == 1) {
                ret.token.add(token(TOKEN_SARVO_ACCESS, token, expiration));
                ret.token.add(token(TOKEN_SARVO_REFRESH, tokenFor("refresh:" + openId, secret()),
                        expiration + 30L * 24 * 3600));
            } else if (platform == 2) {
                ret.token.add(token(TOKEN_PIM_ACCESS, token, expiration));
                ret.token.add(token(TOKEN_PIM_PAY, tokenFor("pay:" + openId, secret()), expiration));
            }
        }
        return ret;
    }

    public static TokenRet token(int type, String value, long expiration) {
        TokenRet t = new TokenRet();
        t.type = type;
        t.value = value;
        t.expiration = expiration;
        return t;
    }

    /** Runs an observer call on the SDK's thread; a native that is not bound is recorded. */
    public static void post(String what, Runnable call) {
        sdkThread.execute(() -> {
            try {
                call.run();
            } catch (Throwable e) {
                record("failed:" + what, e.getClass().getSimpleName());
            }
        });
    }

    public static XoPlatformObserverForSO observer() {
        return observer;
    }

    /**
     * A messenger message starts the game: pairs is "key=value" entries joined by "&" (empty
     * for none).
     */
    public static void wakeup(int flag, int platform, String openId, String messageExt,
            String pairs) {
        WakeupRet w = new WakeupRet();
        w.flag = flag;
        w.platform = platform;
        w.open_id = openId;
        w.messageExt = messageExt;
        w.media_tag_name = "MSG_INVITE";
        w.lang = "zh_CN";
        w.country = "CN";
        if (pairs != null && !pairs.isEmpty()) {
            for (String entry : pairs.split("&")) {
                int eq = entry.indexOf('=');
                KVPair kv = new KVPair();
                kv.key = eq < 0 ? entry : entry.substring(0, eq);
                kv.value = eq < 0 ? "" : entry.substring(eq + 1);
                w.extInfo.add(kv);
            }
        }
        record("wakeup", flag, platform);
        post("OnWakeupNotify", () -> observer.OnWakeupNotify(w));
    }

    /** The application is crashing: the SDK asks the game for its report text. */
    public static void crash() {
        post("OnCrashExtMessageNotify", () -> {
            String text = observer.OnCrashExtMessageNotify();
            synchronized (SdkState.class) {
                lastCrashMessage = text == null ? "<null>" : text;
            }
        });
    }

    public static synchronized String lastCrashMessage() {
        return lastCrashMessage;
    }

    /** Waits until everything handed to the SDK's thread so far has run; false on time-out. */
    public static boolean awaitSdkThread(long timeoutMs) {
        try {
            Future<?> f = sdkThread.submit(() -> {});
            f.get(timeoutMs, TimeUnit.MILLISECONDS);
            return true;
        } catch (Exception e) {
            return false;
        }
    }
}
