/*
 * Turns a JSON layout description into a tree of widgets. Both public entry points, for text and
 * for a file, end in the same steps: parse the document, find its "root" member, then build that
 * widget and its children recursively. A widget is created from its "kind", given the properties
 * shared by all kinds, then those of its own type, and last its children. An error anywhere gives
 * up the whole tree: the caller gets null, and the reason is logged and kept in one shared string
 * until the next read.
 */
#include "engine/ui/LayoutReader.h"

#include <android/log.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "engine/FileUtils.h"
#include "engine/Json.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextArea.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextField.h"

namespace engine::ui {

namespace {

const char* kTag = "engine";
// Shared by all reads: fromString empties it at the start and fail fills it, so after a successful
// read it is empty.
std::string g_lastError;

float num(const JsonValue& v, const char* key, float def) {
    return static_cast<float>(v.number(key, def));
}

// "#rrggbb" or [r, g, b].
bool colour(const JsonValue& v, const char* key, Color3B& out) {
    // The result is written just before a return of true. On a missing or malformed value the
    // caller's colour is therefore untouched, and the false tells it to leave the widget's colour
    // alone.
    const JsonValue* c = v.find(key);
    if (!c) return false;
    if (c->isString()) {
        const std::string& s = c->asString();
        if (s.size() != 7 || s[0] != '#') return false;
        char* end = nullptr;
        // The hex digits become one number, which the casts below cut into bytes: "#ff8000" gives
        // 0xff8000, so red is 255, green is 0xff80 cut down to 128, and blue is 0.
        unsigned long rgb = std::strtoul(s.c_str() + 1, &end, 16);
        // Parsing that stopped before the end of the string met a character that is not a hex
        // digit, so "#12345g" is refused.
        if (*end) return false;
        out = Color3B(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                      static_cast<uint8_t>(rgb));
        return true;
    }
    if (c->isArray() && c->items().size() == 3) {
        uint8_t rgb[3];
        for (size_t i = 0; i < 3; ++i) {
            const JsonValue& x = c->items()[i];
            if (!x.isNumber()) return false;
            // Clamping comes before the cast because converting an out-of-range double to uint8_t
            // is undefined. Fractions are cut off: 300 gives 255, -5 gives 0 and 127.9 gives 127.
            rgb[i] = static_cast<uint8_t>(std::clamp(x.asDouble(), 0.0, 255.0));
        }
        out = Color3B(rgb[0], rgb[1], rgb[2]);
        return true;
    }
    return false;
}

// [x, y, width, height] of the centre slice, in the picture's pixels from its top left.
Rect capInsets(const JsonValue& v) {
    const JsonValue* c = v.find("capInsets");
    // Any count other than four yields a default Rect, while a non-number among four entries
    // merely counts as 0.
    if (!c || !c->isArray() || c->items().size() != 4) return Rect();
    float f[4];
    for (size_t i = 0; i < 4; ++i)
        f[i] = c->items()[i].isNumber() ? static_cast<float>(c->items()[i].asDouble()) : 0;
    return Rect(f[0], f[1], f[2], f[3]);
}

TextureResType resType(const JsonValue& v) {
    return v.string("imageType") == "plist" ? TextureResType::PLIST : TextureResType::LOCAL;
}

// A missing or unknown word falls through to LEFT, and vAlign falls through to TOP in the same
// way. The match is exact, so "centre" or "Center" counts as unknown.
TextHAlignment hAlign(const JsonValue& v) {
    std::string a = v.string("hAlign");
    if (a == "center") return TextHAlignment::CENTER;
    if (a == "right") return TextHAlignment::RIGHT;
    return TextHAlignment::LEFT;
}

TextVAlignment vAlign(const JsonValue& v) {
    std::string a = v.string("vAlign");
    if (a == "center") return TextVAlignment::CENTER;
    if (a == "bottom") return TextVAlignment::BOTTOM;
    return TextVAlignment::TOP;
}

// The names match the class names except for "Panel", which makes a Layout. An unlisted name gives
// null, which build reports as an error. A new kind needs an entry here, plus a block in readKind
// if it has properties of its own.
Widget* makeWidget(const std::string& kind) {
    if (kind == "Widget") return Widget::create();
    if (kind == "Panel") return Layout::create();
    if (kind == "ImageView") return ImageView::create();
    if (kind == "Text") return Text::create();
    if (kind == "Button") return Button::create();
    if (kind == "CheckBox") return CheckBox::create();
    if (kind == "TextField") return TextField::create();
    if (kind == "TextAtlas") return TextAtlas::create();
    if (kind == "ScrollView") return ScrollView::create();
    if (kind == "ListView") return ListView::create();
    if (kind == "PageView") return PageView::create();
    if (kind == "TextArea") return TextArea::create();
    if (kind == "LoadingBar") return LoadingBar::create();
    return nullptr;
}

// Must run before readKind, which builds on the size set here: LoadingBar::loadTexture, for one,
// takes over the picture's size when the width or height is still 0. Some fallbacks, such as the
// anchor, touch and clipping, are read from the widget itself, so what its class set up stands
// where the JSON is silent.
void readCommon(const JsonValue& v, Widget* w) {
    w->setName(v.string("name"));
    w->setTag(v.integer("tag", Node::INVALID_TAG));
    w->setCallbackName(v.string("userData"));
    w->setAnchorPoint(
        Vec2(num(v, "anchorX", w->getAnchorPoint().x), num(v, "anchorY", w->getAnchorPoint().y)));
    w->setContentSize(Size(num(v, "width", 0), num(v, "height", 0)));
    w->setPosition(Vec2(num(v, "x", 0), num(v, "y", 0)));
    // The plain x and y above are applied in either case. At this point the widget has no parent,
    // which is why build sets the percentages again after attaching it.
    if (v.string("positionType") == "percent") {
        w->setPositionType(Widget::PositionType::PERCENT);
        w->setPositionPercent(Vec2(num(v, "percentX", 0), num(v, "percentY", 0)));
    }
    if (v.string("sizeType") == "percent") {
        w->setSizeType(Widget::SizeType::PERCENT);
        // A missing share counts as 1, the full extent of the parent, not 0, which would make the
        // widget vanish.
        w->setSizePercent(Vec2(num(v, "percentWidth", 1), num(v, "percentHeight", 1)));
    }
    // The per-axis key wins over the common one: "scale" 2 with "scaleX" 3 gives 3 across and 2
    // down, and with neither key both are 1.
    w->setScaleX(num(v, "scaleX", num(v, "scale", 1)));
    w->setScaleY(num(v, "scaleY", num(v, "scale", 1)));
    w->setRotation(num(v, "rotation", 0));
    w->setVisible(v.flag("visible", true));
    w->setLocalZOrder(v.integer("zOrder", 0));
    w->setOpacity(static_cast<uint8_t>(v.integer("opacity", 255, 0, 255)));
    Color3B c;
    if (colour(v, "color", c)) w->setColor(c);
    w->setFlippedX(v.flag("flipX", false));
    w->setFlippedY(v.flag("flipY", false));
    w->setTouchEnabled(v.flag("touchEnabled", w->isTouchEnabled()));
    w->setSwallowTouches(v.flag("swallowTouches", true));
    w->setClippingEnabled(v.flag("clipping", w->isClippingEnabled()));
    w->setEnabled(v.flag("enabled", true));
    w->setBright(v.flag("bright", true));
    // Called just when the key is present, because even a call with false would replace the mode
    // the widget's class chose for itself.
    if (v.find("ignoreSize")) w->ignoreContentAdaptWithSize(v.flag("ignoreSize", false));
}

// The blocks are separate ifs, not an else chain, so a widget whose class derives from several of
// these types passes through each block that fits. Where such blocks read the same key, the later
// one has the last word.
void readKind(const JsonValue& v, Widget* w) {
    // Scratch colour reused by the blocks below. It holds a meaningful value only after colour has
    // returned true.
    Color3B c;
    if (auto* scroll = dynamic_cast<ScrollView*>(w)) {
        std::string d = v.string("direction");
        scroll->setDirection(d == "horizontal" ? ScrollView::Direction::HORIZONTAL
                             : d == "both"     ? ScrollView::Direction::BOTH
                                               : ScrollView::Direction::VERTICAL);
        scroll->setInnerContainerSize(Size(num(v, "innerWidth", 0), num(v, "innerHeight", 0)));
        scroll->setInertiaScrollEnabled(v.flag("inertia", false));
        scroll->setBounceEnabled(v.flag("bounce", true));
    }
    if (auto* area = dynamic_cast<TextArea*>(w)) {
        area->setFontName(v.string("fontName"));
        area->setFontSize(num(v, "fontSize", 24));
        area->setMaxParagraphs(static_cast<size_t>(v.integer("maxParagraphs", 200, 1, 100000)));
    }
    if (auto* bar = dynamic_cast<LoadingBar*>(w)) {
        bar->loadTexture(v.string("image"), resType(v));
        bar->setPercent(num(v, "percent", 0));
        bar->setDirection(v.string("direction") == "right" ? LoadingBar::Direction::RIGHT
                                                           : LoadingBar::Direction::LEFT);
        bar->setScale9Enabled(v.flag("scale9", false));
        bar->setCapInsets(capInsets(v));
    }
    if (auto* list = dynamic_cast<ListView*>(w)) {
        list->setItemsMargin(num(v, "itemsMargin", 0));
        static const std::pair<const char*, ListView::Gravity> gravities[] = {
            {"left", ListView::Gravity::LEFT},
            {"right", ListView::Gravity::RIGHT},
            {"centerHorizontal", ListView::Gravity::CENTER_HORIZONTAL},
            {"top", ListView::Gravity::TOP},
            {"bottom", ListView::Gravity::BOTTOM},
            {"centerVertical", ListView::Gravity::CENTER_VERTICAL}};
        std::string g = v.string("gravity");
        // An unknown or missing name matches no entry, so the list keeps the gravity it already
        // has.
        for (const auto& [name, value] : gravities)
            if (g == name) list->setGravity(value);
    }
    if (auto* panel = dynamic_cast<Layout*>(w)) {
        panel->setBackGroundImage(v.string("image"), resType(v));
        panel->setBackGroundImageScale9Enabled(v.flag("scale9", false));
        panel->setBackGroundImageCapInsets(capInsets(v));
        Color3B end;
        // The start colour decides whether there is a colour fill at all: "backgroundEndColor"
        // without a valid "backgroundColor" is not even read. With both the fill is a gradient,
        // with the first alone it is solid.
        if (colour(v, "backgroundColor", c)) {
            bool gradient = colour(v, "backgroundEndColor", end);
            panel->setBackGroundColorType(gradient ? Layout::BackGroundColorType::GRADIENT
                                                   : Layout::BackGroundColorType::SOLID);
            if (gradient)
                panel->setBackGroundColor(c, end);
            else
                panel->setBackGroundColor(c);
        }
        panel->setBackGroundColorOpacity(
            static_cast<uint8_t>(v.integer("backgroundOpacity", 255, 0, 255)));
    }
    if (auto* img = dynamic_cast<ImageView*>(w)) {
        img->loadTexture(v.string("image"), resType(v));
        img->setScale9Enabled(v.flag("scale9", false));
        img->setCapInsets(capInsets(v));
    }
    if (auto* text = dynamic_cast<Text*>(w)) {
        text->setFontName(v.string("fontName"));
        text->setFontSize(num(v, "fontSize", text->getFontSize()));
        if (colour(v, "textColor", c)) text->setTextColor(c);
        text->setTextHorizontalAlignment(hAlign(v));
        text->setTextVerticalAlignment(vAlign(v));
        text->setTextAreaSize(Size(num(v, "areaWidth", 0), num(v, "areaHeight", 0)));
        // A valid "outlineColor" is what switches the outline on; "outlineSize" without it has no
        // effect.
        if (colour(v, "outlineColor", c))
            text->enableOutline(c, v.integer("outlineSize", 1, 0, 16));
        text->setString(v.string("text"));
    }
    if (auto* btn = dynamic_cast<Button*>(w)) {
        btn->loadTextures(v.string("normal"), v.string("pressed"), v.string("disabled"),
                          resType(v));
        btn->setTitleText(v.string("title"));
        btn->setTitleFontName(v.string("titleFontName"));
        btn->setTitleFontSize(num(v, "titleFontSize", btn->getTitleFontSize()));
        if (colour(v, "titleColor", c)) btn->setTitleColor(c);
        btn->setPressedActionEnabled(v.flag("pressedAction", false));
        btn->setScale9Enabled(v.flag("scale9", false));
        btn->setCapInsets(capInsets(v));
    }
    if (auto* box = dynamic_cast<CheckBox*>(w)) {
        box->loadTextures(v.string("background"), v.string("backgroundSelected"), v.string("cross"),
                          v.string("backgroundDisabled"), v.string("crossDisabled"), resType(v));
        box->setSelected(v.flag("selected", false));
    }
    if (auto* field = dynamic_cast<TextField*>(w)) {
        field->setPlaceHolder(v.string("placeholder"));
        field->setFontName(v.string("fontName"));
        field->setFontSize(num(v, "fontSize", field->getFontSize()));
        if (colour(v, "textColor", c)) field->setTextColor(c);
        // The presence of the key turns the limit on, so "maxLength": 0 is a real limit of 0 and
        // leaving the key out means no limit is set. It is in place before the text is set below.
        if (v.find("maxLength")) {
            field->setMaxLengthEnabled(true);
            field->setMaxLength(v.integer("maxLength", 10, 0, 100000));
        }
        field->setPasswordEnabled(v.flag("password", false));
        field->setTextAreaSize(Size(num(v, "areaWidth", 0), num(v, "areaHeight", 0)));
        field->setTextHorizontalAlignment(hAlign(v));
        field->setTextVerticalAlignment(vAlign(v));
        field->setString(v.string("text"));
    }
    if (auto* atlas = dynamic_cast<TextAtlas*>(w)) {
        atlas->setProperty(v.string("text"), v.string("charMap"),
                           v.integer("itemWidth", 0, 0, 4096), v.integer("itemHeight", 0, 0, 4096),
                           v.string("startChar", "0"));
    }
}

// Bounds the recursion of build, which counts no depth itself. The limit works through the nesting
// cap that fromString hands to the parser, 2 * 64 + 2 = 130 levels, so raising it also deepens the
// stack that build may use.
constexpr int kMaxDepth = 64;

// Returns null on failure with the reason in error. The innermost failing call writes it and the
// callers above pass the null on without touching the text, so the message describes the widget
// that was at fault.
Widget* build(const JsonValue& v, std::string& error) {
    if (!v.isObject()) {
        error = "a widget is not an object";
        return nullptr;
    }
    std::string kind = v.string("kind");
    Widget* w = makeWidget(kind);
    if (!w) {
        error = "unknown widget kind \"" + kind + "\"";
        return nullptr;
    }
    readCommon(v, w);
    readKind(v, w);

    // A widget without "children" is a leaf, but a "children" of the wrong type is an error and
    // not treated as empty.
    const JsonValue* kids = v.find("children");
    if (kids) {
        if (!kids->isArray()) {
            error = "\"children\" is not an array";
            return nullptr;
        }
        auto* list = dynamic_cast<ListView*>(w);
        auto* pages = dynamic_cast<PageView*>(w);
        for (const JsonValue& c : kids->items()) {
            // The child comes back with its own subtree complete, so trees are attached from the
            // bottom up.
            Widget* child = build(c, error);
            if (!child) return nullptr;
            auto* page = dynamic_cast<Layout*>(child);
            // Checked before attaching, since addPage below is given the Layout pointer. Any child
            // whose class derives from Layout passes, not just one of kind "Panel".
            if (pages && !page) {
                error = "a page of a PageView is not a Panel";
                return nullptr;
            }
            // List items and pages go in through their container's own call, in the order of the
            // JSON array. The z order from the JSON is handed over only for plain children.
            if (list)
                list->pushBackCustomItem(child);
            else if (pages)
                pages->addPage(page);
            else
                w->addChild(child, child->getLocalZOrder());
            // Shares of the parent's size take effect once the child has its parent.
            if (child->getSizeType() == Widget::SizeType::PERCENT)
                child->setSizePercent(Vec2(num(c, "percentWidth", 1), num(c, "percentHeight", 1)));
            if (child->getPositionType() == Widget::PositionType::PERCENT)
                child->setPositionPercent(Vec2(num(c, "percentX", 0), num(c, "percentY", 0)));
        }
        // Done once after the loop, when the items are all in and their percentage sizes have been
        // applied.
        if (list) list->refreshView();
    }
    return w;
}

// Returns null so that a caller can record the error and leave in one statement.
Widget* fail(const std::string& where, const std::string& error) {
    g_lastError = where + ": " + error;
    // The message goes in as an argument, not as the format, so a percent sign in a file name or
    // kind is printed as it is.
    __android_log_print(ANDROID_LOG_ERROR, kTag, "layout %s", g_lastError.c_str());
    return nullptr;
}

Widget* fromString(const std::string& json, const std::string& where) {
    g_lastError.clear();
    JsonValue doc;
    std::string error;
    // Widgets sit two levels apart (object, children array) below the root member.
    if (!parseJson(json, doc, error, 2 * kMaxDepth + 2)) return fail(where, error);
    const JsonValue* root = doc.find("root");
    if (!root) return fail(where, "no \"root\" widget");
    Widget* w = build(*root, error);
    if (!w) return fail(where, error);
    return w;
}

}  // namespace

Widget* LayoutReader::widgetFromJsonString(const std::string& json) {
    return fromString(json, "(text)");
}

// Errors name the file as the caller gave it, not the resolved path. A file that is not found
// fails before fromString runs, and fail then overwrites whatever error was left from an earlier
// read.
Widget* LayoutReader::widgetFromJsonFile(const std::string& file) {
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(file);
    if (full.empty()) return fail(file, "file not found");
    return fromString(fu->getStringFromFile(full), file);
}

// The reference is to the shared string, so the next read changes its text; copy it to keep it.
const std::string& LayoutReader::getLastError() {
    return g_lastError;
}

}  // namespace engine::ui
