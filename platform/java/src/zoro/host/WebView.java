package zoro.host;

import java.awt.Color;
import java.awt.Dimension;
import java.awt.Font;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.io.Reader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;

import javax.swing.JEditorPane;
import javax.swing.text.html.HTMLDocument;
import javax.swing.text.html.HTMLEditorKit;

/**
 * The host's web view: a packaged HTML page drawn by Java's own HTML text component
 * (javax.swing.text.html) and laid over the game at a rectangle of device pixels. The page is
 * laid out in design points (the device's width over 1400 device pixels to a point) and drawn
 * stretched to the rectangle, so it looks the same on every screen.
 *
 * Focus: setWebViewFocus gives the view the remote's keys. Up and down scroll the page; back,
 * or up at the top of the page, hands the keys back to the game (up then reaches the game as
 * well, as focus leaves a view upwards). Removing the view gives them back too: the host never
 * keeps them.
 */
public final class WebView {
    /** Where the drawn page goes; the desktop host's display, none in tests. */
    public interface Sink {
        void show(int[] argb, int width, int height, int x, int y, int w, int h);

        void clear();
    }

    static final String ASSET_PREFIX = "file:///android_asset/";
    /** Design points scrolled by one arrow press. */
    static final int SCROLL_STEP = 48;
    static final int DESIGN_WIDTH = 1400;
    /** The largest side of the view in device pixels (the engine's largest picture). */
    static final int MAX_SIDE = 8192;

    private static Sink sink;
    private static String page;
    private static JEditorPane pane;
    private static int x, y, w, h;
    private static int viewW, viewH, contentH, scroll;
    private static boolean focused;
    private static String fontFamily;

    private WebView() {}

    public static synchronized void setSink(Sink s) {
        sink = s;
    }

    /** The host answer naming the folders of packaged files, each holding "android_asset". */
    public static final String ASSET_ROOTS = "webViewAssetRoots";

    /** The packaged file of an asset address; null for any other address or name. */
    static File resolve(String url) {
        if (url == null || !url.startsWith(ASSET_PREFIX)) return null;
        String name = url.substring(ASSET_PREFIX.length());
        // A plain file name: no folders, nothing hidden.
        if (name.isEmpty() || name.startsWith(".") || !name.matches("[A-Za-z0-9._-]+")) return null;
        String roots = HostState.get(ASSET_ROOTS, "");
        for (String root : roots.split(File.pathSeparator)) {
            if (root.isEmpty()) continue;
            File f = new File(new File(root, "android_asset"), name);
            if (f.isFile()) return f;
        }
        return null;
    }

    /** Shows the page at the rectangle, replacing any page shown; false when it cannot. */
    public static synchronized boolean show(String url, int px, int py, int pw, int ph) {
        clean();
        File file = resolve(url);
        // A rectangle no screen has is refused before a picture of its size is made.
        if (file == null || pw <= 0 || ph <= 0 || pw > MAX_SIDE || ph > MAX_SIDE) {
            HostState.note("webViewRefused", url);
            return false;
        }
        int deviceWidth = HostState.getInt("GetDeviceWidth", DESIGN_WIDTH);
        double perPoint = deviceWidth > 0 ? deviceWidth / (double) DESIGN_WIDTH : 1.0;
        JEditorPane p = load(file);
        if (p == null) {
            HostState.note("webViewRefused", url);
            return false;
        }
        pane = p;
        page = file.getName();
        x = px;
        y = py;
        w = pw;
        h = ph;
        viewW = Math.max(1, Math.min(MAX_SIDE, (int) Math.round(pw / perPoint)));
        viewH = Math.max(1, Math.min(MAX_SIDE, (int) Math.round(ph / perPoint)));
        pane.setSize(new Dimension(viewW, Short.MAX_VALUE));
        contentH = Math.max(viewH, pane.getPreferredSize().height);
        pane.setSize(new Dimension(viewW, contentH));
        scroll = 0;
        HostState.note("webViewShown", page);
        draw();
        return true;
    }

    static JEditorPane load(File file) {
        try {
            JEditorPane p = new JEditorPane();
            HTMLEditorKit kit = new HTMLEditorKit();
            p.setEditorKit(kit);
            p.setEditable(false);
            p.putClientProperty(JEditorPane.HONOR_DISPLAY_PROPERTIES, Boolean.TRUE);
            String family = fontFamily();
            if (family != null) p.setFont(new Font(family, Font.PLAIN, 22));
            HTMLDocument doc = (HTMLDocument) kit.createDefaultDocument();
            doc.setBase(file.getParentFile().toURI().toURL());
            // Pictures load with the page, not on a thread of their own.
            doc.putProperty("load synchronously", Boolean.TRUE);
            try (Reader r = Files.newBufferedReader(file.toPath(), StandardCharsets.UTF_8)) {
                kit.read(r, doc, 0);
            }
            p.setDocument(doc);
            // The page's own background reaches into its margins, as a browser draws it.
            Color bg = doc.getStyleSheet().getBackground(doc.getStyleSheet().getRule("body"));
            if (bg != null) p.setBackground(bg);
            return p;
        } catch (IOException | javax.swing.text.BadLocationException | RuntimeException e) {
            return null;
        }
    }

    /** A font family of the machine that has Chinese characters; null to keep Java's default. */
    static String fontFamily() {
        if (fontFamily != null) return fontFamily.isEmpty() ? null : fontFamily;
        fontFamily = "";
        for (String name : new String[] {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "SansSerif"}) {
            Font f = new Font(name, Font.PLAIN, 22);
            if (f.canDisplay('\u5e2e') && f.canDisplay('\u52a9')) {
                fontFamily = name;
                break;
            }
        }
        return fontFamily.isEmpty() ? null : fontFamily;
    }

    private static void draw() {
        if (pane == null || sink == null) return;
        BufferedImage img = new BufferedImage(viewW, viewH, BufferedImage.TYPE_INT_ARGB);
        Graphics2D g = img.createGraphics();
        try {
            g.setRenderingHint(RenderingHints.KEY_TEXT_ANTIALIASING,
                    RenderingHints.VALUE_TEXT_ANTIALIAS_ON);
            g.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
            g.setColor(pane.getBackground() != null ? pane.getBackground() : Color.WHITE);
            g.fillRect(0, 0, viewW, viewH);
            g.translate(0, -scroll);
            pane.paint(g);
        } finally {
            g.dispose();
        }
        int[] argb = img.getRGB(0, 0, viewW, viewH, null, 0, viewW);
        sink.show(argb, viewW, viewH, x, y, w, h);
    }

    /** Removes the page; the game has the keys again. */
    public static synchronized void clean() {
        if (focused) HostState.note("webViewFocus", false);
        focused = false;
        if (pane == null) return;
        pane = null;
        page = null;
        if (sink != null) sink.clear();
    }

    /** The view takes the remote's keys (nothing without a page). */
    public static synchronized void focus() {
        if (pane == null || focused) return;
        focused = true;
        HostState.note("webViewFocus", true);
    }

    /**
     * A remote key while the view may have the focus: true when the view took it, false when
     * it goes to the game.
     */
    public static synchronized boolean takeKey(int code) {
        if (!focused || pane == null) return false;
        switch (code) {
            case 4: // back: the keys go back to the game
                focused = false;
                HostState.note("webViewFocus", false);
                return true;
            case 19: // up; at the top the focus leaves upwards, to the game
                if (scroll == 0) {
                    focused = false;
                    HostState.note("webViewFocus", false);
                    return false;
                }
                scrollTo(scroll - SCROLL_STEP);
                return true;
            case 20:
                scrollTo(scroll + SCROLL_STEP);
                return true;
            default: // the page has nothing to choose
                return true;
        }
    }

    private static void scrollTo(int to) {
        int next = Math.max(0, Math.min(to, contentH - viewH));
        if (next == scroll) return;
        scroll = next;
        HostState.note("webViewScroll", scroll);
        draw();
    }

    public static synchronized boolean isShown() {
        return pane != null;
    }

    public static synchronized boolean isFocused() {
        return focused;
    }

    public static synchronized String page() {
        return page;
    }

    public static synchronized int scroll() {
        return scroll;
    }

    /** The page's height in design points (at least the view's). */
    public static synchronized int contentHeight() {
        return contentH;
    }
}
