#include "engine/ui/LayoutReader.h"

#include <android/log.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <climits>

#include "engine/FileUtils.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

namespace {

const char* kTag = "engine";

float num(const rapidjson::Value& v, const char* key, float def) {
    auto it = v.FindMember(key);
    return it != v.MemberEnd() && it->value.IsNumber() ? it->value.GetFloat() : def;
}

// Whole numbers are read exactly (a float loses tags above 2^24) and kept within [lo, hi].
int integer(const rapidjson::Value& v, const char* key, int def, int lo = INT_MIN,
            int hi = INT_MAX) {
    auto it = v.FindMember(key);
    if (it == v.MemberEnd() || !it->value.IsNumber()) return def;
    if (it->value.IsInt()) return std::clamp(it->value.GetInt(), lo, hi);
    double d = it->value.GetDouble();
    if (d != d) return def;
    return static_cast<int>(std::clamp(d, static_cast<double>(lo), static_cast<double>(hi)));
}

bool flag(const rapidjson::Value& v, const char* key, bool def) {
    auto it = v.FindMember(key);
    return it != v.MemberEnd() && it->value.IsBool() ? it->value.GetBool() : def;
}

std::string str(const rapidjson::Value& v, const char* key) {
    auto it = v.FindMember(key);
    return it != v.MemberEnd() && it->value.IsString()
               ? std::string(it->value.GetString(), it->value.GetStringLength())
               : std::string();
}

Widget* makeWidget(const std::string& kind) {
    if (kind == "Widget") return Widget::create();
    if (kind == "Panel") return Layout::create();
    if (kind == "ImageView") return ImageView::create();
    if (kind == "Text") return Text::create();
    if (kind == "Button") return Button::create();
    if (kind == "ScrollView") return ScrollView::create();
    if (kind == "ListView") return ListView::create();
    return nullptr;
}

constexpr int kMaxDepth = 64;

Widget* build(const rapidjson::Value& v, int depth, std::string& error) {
    if (!v.IsObject()) {
        error = "a widget is not an object";
        return nullptr;
    }
    if (depth > kMaxDepth) {
        error = "widgets nested too deep";
        return nullptr;
    }
    std::string kind = str(v, "kind");
    Widget* w = makeWidget(kind);
    if (!w) {
        error = "unknown widget kind \"" + kind + "\"";
        return nullptr;
    }
    w->setName(str(v, "name"));
    w->setTag(integer(v, "tag", Node::INVALID_TAG));
    w->setAnchorPoint(
        Vec2(num(v, "anchorX", w->getAnchorPoint().x), num(v, "anchorY", w->getAnchorPoint().y)));
    w->setContentSize(Size(num(v, "width", 0), num(v, "height", 0)));
    w->setPosition(Vec2(num(v, "x", 0), num(v, "y", 0)));
    w->setScaleX(num(v, "scaleX", num(v, "scale", 1)));
    w->setScaleY(num(v, "scaleY", num(v, "scale", 1)));
    w->setRotation(num(v, "rotation", 0));
    w->setVisible(flag(v, "visible", true));
    w->setLocalZOrder(integer(v, "zOrder", 0));
    w->setOpacity(static_cast<uint8_t>(integer(v, "opacity", 255, 0, 255)));
    w->setTouchEnabled(flag(v, "touchEnabled", w->isTouchEnabled()));
    w->setClippingEnabled(flag(v, "clipping", w->isClippingEnabled()));

    if (auto* img = dynamic_cast<ImageView*>(w)) img->loadTexture(str(v, "image"));
    if (auto* text = dynamic_cast<Text*>(w)) {
        text->setString(str(v, "text"));
        text->setFontName(str(v, "fontName"));
        text->setFontSize(num(v, "fontSize", text->getFontSize()));
    }
    if (auto* btn = dynamic_cast<Button*>(w)) {
        btn->loadTextures(str(v, "normal"), str(v, "pressed"), str(v, "disabled"));
        btn->setTitleText(str(v, "title"));
    }
    if (auto* panel = dynamic_cast<Layout*>(w)) panel->setBackGroundImage(str(v, "image"));
    auto* scroll = dynamic_cast<ScrollView*>(w);
    if (scroll) {
        scroll->setDirection(str(v, "direction") == "horizontal" ? ScrollView::Direction::HORIZONTAL
                                                                 : ScrollView::Direction::VERTICAL);
        scroll->setInnerContainerSize(Size(num(v, "innerWidth", 0), num(v, "innerHeight", 0)));
    }
    auto* list = dynamic_cast<ListView*>(w);
    if (list) list->setItemsMargin(num(v, "itemsMargin", 0));

    auto kids = v.FindMember("children");
    if (kids != v.MemberEnd()) {
        if (!kids->value.IsArray()) {
            error = "\"children\" is not an array";
            return nullptr;
        }
        for (const auto& c : kids->value.GetArray()) {
            Widget* child = build(c, depth + 1, error);
            if (!child) return nullptr;
            if (list)
                list->pushBackCustomItem(child);
            else
                w->addChild(child, child->getLocalZOrder());
        }
    }
    return w;
}

}  // namespace

Widget* LayoutReader::widgetFromJsonString(const std::string& json) {
    rapidjson::Document doc;
    // Iterative: a file nested deeper than the stack would otherwise crash the parser itself.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    if (doc.HasParseError()) {
        __android_log_print(ANDROID_LOG_ERROR, kTag, "layout: JSON error at %zu: %s",
                            doc.GetErrorOffset(), rapidjson::GetParseError_En(doc.GetParseError()));
        return nullptr;
    }
    if (!doc.IsObject() || !doc.HasMember("root")) {
        __android_log_print(ANDROID_LOG_ERROR, kTag, "layout: no \"root\" widget");
        return nullptr;
    }
    std::string error;
    Widget* root = build(doc["root"], 0, error);
    if (!root) __android_log_print(ANDROID_LOG_ERROR, kTag, "layout: %s", error.c_str());
    return root;
}

Widget* LayoutReader::widgetFromJsonFile(const std::string& file) {
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(file);
    if (full.empty()) {
        __android_log_print(ANDROID_LOG_ERROR, kTag, "layout: file not found: %s", file.c_str());
        return nullptr;
    }
    return widgetFromJsonString(fu->getStringFromFile(full));
}

}  // namespace engine::ui
