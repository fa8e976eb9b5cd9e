package zoro.host;

import java.io.BufferedReader;
import java.io.File;
import java.io.IOException;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.locks.LockSupport;

import com.corvane.zidovaz.xq.tv.ActivityMain;
import zoro.engine.EngineBridge;
import zoro.sdk.SdkState;

/**
 * The desktop host: plays the device's part around the game library. It loads the library as
 * the activity does, starts the engine, runs the frame loop at 60 Hz, turns keyboard keys and
 * scripted keys into remote keys, and ends the game when the window closes or the script is over.
 */
public final class DesktopHost {
    private DesktopHost() {}

    static final float FRAME = 1.0f / 60;
    // An untimed scripted key follows the one before it after this many seconds.
    static final double KEY_GAP = 0.25;
    static final double FIRST_KEY = 0.5;

    /** The game-server environment of the library: null host, port 0 or below and zone
     * Integer.MIN_VALUE keep the built-in value. */
    public static native void nativeSetServerEnv(String host, int port, int zone);

    /** A scripted key: a remote key code at a time in seconds. */
    static final class Key {
        final int code;
        final double at;

        Key(int code, double at) {
            this.code = code;
            this.at = at;
        }
    }

    static final class Options {
        String library;
        boolean headless;
        long frames = -1;
        double seconds = -1;
        List<Key> keys = new ArrayList<>();
        String screenshot;
        double screenshotEvery = -1;
        String screenshotDir;
        String host;
        int port = -1;
        int zone = Integer.MIN_VALUE;
        String data;
        List<String> resources = new ArrayList<>();
        int width = 1400;
        int height = 800;
        boolean commandsFromStdin;
    }

    static final String USAGE = String.join("\n",
            "usage: zorodari-desktop [options]",
            "  --headless             no window: draw off screen, no sound device",
            "  --frames N             stop after N frames",
            "  --seconds S            stop after S seconds of game time",
            "  --keys LIST            remote keys to send, e.g. \"22,22,23@2.0\" (code[@seconds];",
            "                         an untimed key follows the one before by 0.25 s, the first at 0.5 s)",
            "  --screenshot FILE      save the last frame (PNG for .png, else JPEG)",
            "  --screenshot-every S DIR  save a frame every S seconds into DIR",
            "  --host NAME            game server host (default: the built-in one)",
            "  --port N               game server port (default 8080)",
            "  --zone N               server zone (default 0)",
            "  --data DIR             writable folder (default $XDG_DATA_HOME/zorodari",
            "                         or ~/.local/share/zorodari)",
            "  --size WxH             window size in pixels (default 1400x800)",
            "  --open-id ID           the account the platform login stand-in logs in with",
            "  --stdin                commands from standard input as they come, one a line:",
            "                         a key code, \"shot FILE\", \"wakeup FLAG PLATFORM OPENID [TEXT]\"",
            "                         (a messenger message starts the game), \"tap X Y\" (a touch",
            "                         at design point X, Y of the 1400 x 800 design, from the",
            "                         bottom left, y up), \"text STRING\" (the rest of the line,",
            "                         typed into the text field that has the keyboard) or",
            "                         \"quit\"; frames paced at 60 Hz",
            "keys: arrows move, Enter or Space confirm, Escape or Backspace back; the left mouse",
            "button touches; typed text goes to the text field that has the keyboard");

    /** "FLAG PLATFORM OPENID [TEXT]": the platform SDK stand-in wakes the game up, as a
     * messenger message does on the box (TEXT is the message's extension, the invitation). */
    static void wakeup(String args) {
        String[] w = args.split(" ", 4);
        try {
            if (w.length < 3) throw new IllegalArgumentException("wakeup needs FLAG PLATFORM OPENID");
            SdkState.wakeup(Integer.parseInt(w[0]), Integer.parseInt(w[1]), w[2],
                    w.length > 3 ? w[3] : "", "");
        } catch (IllegalArgumentException e) {
            System.err.println("zorodari-desktop: bad wakeup " + args + ": " + e.getMessage());
        }
    }

    /** "X Y": a tap at that design point (y up, from the bottom left). */
    static void tap(String args) {
        String[] xy = args.trim().split("\\s+");
        try {
            if (xy.length != 2) throw new NumberFormatException("tap needs X Y");
            float x = Float.parseFloat(xy[0]);
            float y = Float.parseFloat(xy[1]);
            if (!Float.isFinite(x) || !Float.isFinite(y)) throw new NumberFormatException("not finite");
            EngineBridge.nativeTap(x, y);
        } catch (NumberFormatException e) {
            System.err.println("zorodari-desktop: bad tap " + args + ": " + e.getMessage());
        }
    }

    static List<Key> parseKeys(String list) {
        List<Key> keys = new ArrayList<>();
        double last = FIRST_KEY - KEY_GAP;
        for (String part : list.split(",")) {
            String p = part.trim();
            if (p.isEmpty()) continue;
            int at = p.indexOf('@');
            int code = Integer.parseInt(at < 0 ? p : p.substring(0, at).trim());
            double time = at < 0 ? last + KEY_GAP : Double.parseDouble(p.substring(at + 1).trim());
            if (time < 0 || Double.isNaN(time) || Double.isInfinite(time))
                throw new IllegalArgumentException("bad key time: " + p);
            keys.add(new Key(code, time));
            last = time;
        }
        keys.sort((a, b) -> Double.compare(a.at, b.at));
        return keys;
    }

    static Options parse(String[] args) {
        Options o = new Options();
        for (int i = 0; i < args.length; i++) {
            String a = args[i];
            switch (a) {
                case "--lib": o.library = args[++i]; break;
                case "--resources": o.resources.add(args[++i]); break;
                case "--headless": o.headless = true; break;
                case "--frames": o.frames = Long.parseLong(args[++i]); break;
                case "--seconds": o.seconds = Double.parseDouble(args[++i]); break;
                case "--keys": o.keys = parseKeys(args[++i]); break;
                case "--screenshot": o.screenshot = args[++i]; break;
                case "--screenshot-every":
                    o.screenshotEvery = Double.parseDouble(args[++i]);
                    o.screenshotDir = args[++i];
                    if (!(o.screenshotEvery > 0)) throw new IllegalArgumentException("bad interval");
                    break;
                case "--host": o.host = args[++i]; break;
                case "--port":
                    o.port = Integer.parseInt(args[++i]);
                    if (o.port <= 0 || o.port > 65535) throw new IllegalArgumentException("bad port");
                    break;
                case "--zone": o.zone = Integer.parseInt(args[++i]); break;
                case "--data": o.data = args[++i]; break;
                case "--open-id": SdkState.set("openId", args[++i]); break;
                case "--stdin": o.commandsFromStdin = true; break;
                case "--size": {
                    String[] wh = args[++i].toLowerCase(Locale.ROOT).split("x");
                    o.width = Integer.parseInt(wh[0]);
                    o.height = Integer.parseInt(wh[1]);
                    if (o.width <= 0 || o.height <= 0) throw new IllegalArgumentException("bad size");
                    break;
                }
                default: throw new IllegalArgumentException("unknown option " + a);
            }
        }
        if (o.library == null) throw new IllegalArgumentException("no library given");
        return o;
    }

    static String defaultDataDir() {
        String xdg = System.getenv("XDG_DATA_HOME");
        if (xdg != null && !xdg.isEmpty()) return new File(xdg, "zorodari").getPath();
        return new File(System.getProperty("user.home"), ".local/share/zorodari").getPath();
    }

    static boolean hasDisplay() {
        String x = System.getenv("DISPLAY");
        String w = System.getenv("WAYLAND_DISPLAY");
        return (x != null && !x.isEmpty()) || (w != null && !w.isEmpty());
    }

    /** Runs the game; the process's exit status (0 when the game ended without an error). */
    public static int run(String[] args) {
        Options o;
        try {
            o = parse(args);
        } catch (RuntimeException e) {
            System.err.println("zorodari-desktop: " + e.getMessage());
            System.err.println(USAGE);
            return 2;
        }
        if (!o.headless && !hasDisplay()) {
            System.err.println("zorodari-desktop: no display. Run it headless, for example:");
            System.err.println("  zorodari-desktop --headless --seconds 5 --screenshot shot.png");
            return 2;
        }
        File data = new File(o.data != null ? o.data : defaultDataDir());
        if (!data.isDirectory() && !data.mkdirs()) {
            System.err.println("zorodari-desktop: cannot make the data folder " + data);
            return 1;
        }
        try {
            return loop(o, data);
        } catch (Throwable t) {
            System.err.println("zorodari-desktop: " + t);
            return 1;
        }
    }

    static int loop(Options o, File data) {
        // The device the game asks about is this window.
        HostState.set("GetDeviceWidth", Integer.toString(o.width));
        HostState.set("GetDeviceHeight", Integer.toString(o.height));
        ActivityMain.onCreate(o.library);
        // The packaged pages of the web view, in the folders of packaged files.
        HostState.set(WebView.ASSET_ROOTS, String.join(File.pathSeparator, o.resources));
        WebView.setSink(new WebView.Sink() {
            @Override
            public void show(int[] argb, int width, int height, int x, int y, int w, int h) {
                EngineBridge.nativeSetOverlay(argb, width, height, x, y, w, h);
            }

            @Override
            public void clear() {
                EngineBridge.nativeClearOverlay();
            }
        });
        EngineBridge.nativeSetWritablePath(data.getAbsolutePath());
        for (String dir : o.resources) EngineBridge.nativeAddSearchPath(dir);
        if (o.host != null || o.port > 0 || o.zone != Integer.MIN_VALUE) {
            nativeSetServerEnv(o.host, o.port, o.zone);
        }
        if (!ActivityMain.onSurfaceCreated()) {
            System.err.println("zorodari-desktop: the game did not start");
            return 1;
        }
        if (!EngineBridge.nativeOpenDisplay(o.width, o.height, o.headless)) {
            System.err.println("zorodari-desktop: cannot open the display");
            return 1;
        }
        if (o.screenshotDir != null) new File(o.screenshotDir).mkdirs();

        // Commands read as they come; the end of the input is the end of the run.
        ConcurrentLinkedQueue<String> commands = new ConcurrentLinkedQueue<>();
        if (o.commandsFromStdin) {
            Thread reader = new Thread(() -> {
                try (BufferedReader in = new BufferedReader(
                        new InputStreamReader(System.in, StandardCharsets.UTF_8))) {
                    String line;
                    // Typed text keeps its spaces; every other command is trimmed.
                    while ((line = in.readLine()) != null)
                        commands.add(line.startsWith("text ") ? line : line.trim());
                } catch (IOException e) {
                    System.err.println("zorodari-desktop: standard input: " + e.getMessage());
                }
                commands.add("quit");
            }, "host-commands");
            reader.setDaemon(true);
            reader.start();
        }
        List<String> shotsAsked = new ArrayList<>();
        boolean paced = !o.headless || o.commandsFromStdin;

        int[] events = new int[64];
        int nextKey = 0;
        int shots = 0;
        double nextShot = o.screenshotEvery > 0 ? o.screenshotEvery : Double.POSITIVE_INFINITY;
        long start = System.nanoTime();
        long frame = 0;
        boolean ended = false;
        boolean paused = false;
        while (!ended) {
            double t = frame * (double) FRAME;
            if (o.frames >= 0 && frame >= o.frames) break;
            if (o.seconds >= 0 && t >= o.seconds - 1e-9) break;
            boolean closed = false;
            int n = EngineBridge.nativePollEvents(events);
            for (int i = 0; i < n; i++) {
                int e = events[i];
                if (e == EngineBridge.EVENT_CLOSE) closed = true;
                else if (e == EngineBridge.EVENT_PAUSE && !paused) {
                    paused = true;
                    ActivityMain.onPause();
                } else if (e == EngineBridge.EVENT_RESUME && paused) {
                    paused = false;
                    ActivityMain.onResume();
                } else if (e > 0) ActivityMain.onKeyDown(e);
            }
            if (closed) break;
            while (nextKey < o.keys.size() && o.keys.get(nextKey).at <= t + 1e-9) {
                ActivityMain.onKeyDown(o.keys.get(nextKey++).code);
            }
            boolean quit = false;
            for (String c; !quit && (c = commands.poll()) != null; ) {
                if (c.isEmpty()) continue;
                if (c.equals("quit")) {
                    quit = true;
                } else if (c.startsWith("shot ")) {
                    String path = new File(c.substring(5).trim()).getAbsolutePath();
                    EngineBridge.nativeRequestScreenshot(path);
                    shotsAsked.add(path);
                } else if (c.startsWith("wakeup ")) {
                    wakeup(c.substring(7).trim());
                } else if (c.startsWith("tap ")) {
                    tap(c.substring(4));
                } else if (c.startsWith("text ")) {
                    EngineBridge.nativeTypeText(c.substring(5));
                } else {
                    try {
                        ActivityMain.onKeyDown(Integer.parseInt(c));
                    } catch (NumberFormatException e) {
                        System.err.println("zorodari-desktop: unknown command " + c);
                    }
                }
            }
            if (quit) break;
            if (!shotsAsked.isEmpty() && EngineBridge.nativeScreenshotsPending() == 0) {
                for (String path : shotsAsked) System.err.println("zorodari-desktop: shot saved " + path);
                shotsAsked.clear();
            }
            if (t + 1e-9 >= nextShot) {
                String name = String.format(Locale.ROOT, "shot-%04d.png", ++shots);
                EngineBridge.nativeRequestScreenshot(new File(o.screenshotDir, name).getAbsolutePath());
                nextShot += o.screenshotEvery;
            }
            ended = EngineBridge.nativeStep(FRAME);
            frame++;
            if (paced) {
                long due = start + (long) (frame * 1e9 / 60);
                long wait = due - System.nanoTime();
                if (wait > 0) LockSupport.parkNanos(wait);
                else if (wait < -250_000_000L) start = System.nanoTime() - (long) (frame * 1e9 / 60);
            }
        }
        if (o.screenshot != null && !ended) {
            File f = new File(o.screenshot).getAbsoluteFile();
            if (f.getParentFile() != null) f.getParentFile().mkdirs();
            EngineBridge.nativeRequestScreenshot(f.getPath());
        }
        // Frames until every screenshot asked for is written.
        for (int i = 0; i < 10 && !ended && EngineBridge.nativeScreenshotsPending() > 0; i++) {
            ended = EngineBridge.nativeStep(FRAME);
        }
        // The host's exit: the activity goes, the game ends its engine on the next frames.
        if (!ended) ActivityMain.onDestroy();
        for (int i = 0; i < 10 && !ended; i++) ended = EngineBridge.nativeStep(FRAME);
        int failed = EngineBridge.nativeScreenshotsFailed();
        boolean pending = EngineBridge.nativeScreenshotsPending() > 0;
        EngineBridge.nativeCloseDisplay();
        if (failed > 0 || pending) {
            System.err.println("zorodari-desktop: a screenshot could not be saved");
            return 1;
        }
        if (!ended) {
            System.err.println("zorodari-desktop: the game did not end");
            return 1;
        }
        return 0;
    }
}
