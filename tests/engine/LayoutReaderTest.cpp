/*
 * Feeds JSON layouts to LayoutReader, as strings and as files, and checks the widget tree that
 * comes back. Good layouts are examined by looking widgets up by name and casting them to the
 * expected class. Bad ones must give null together with a reason in the log or in getLastError().
 * Search paths are shared through the FileUtils singleton, so the test that adds one clears them
 * at its end.
 */
#include <android/LogCapture.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "EngineTestSupport.h"
#include "engine/FileUtils.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UI.h"

using namespace engine;
using engine::ui::LayoutReader;

namespace {

// Used both as a string and as the content of a file. It leaves some keys out on purpose of the
// checks below: btn_ok has no anchor, for example, so its anchor shows the default.
const char* kLayout = R"({
  "root": { "kind": "Panel", "name": "root", "width": 1400, "height": 800,
    "children": [
      { "kind": "Button", "name": "btn_ok", "tag": 7, "x": 80, "y": 720, "width": 120, "height": 60,
        "normal": "ok.png", "title": "OK" },
      { "kind": "Panel", "name": "panel", "visible": false, "children": [
        { "kind": "ImageView", "name": "img_deep", "image": "deep.png", "anchorX": 0, "anchorY": 1 },
        { "kind": "Text", "name": "txt", "text": "你好", "fontSize": 30 } ] },
      { "kind": "ListView", "name": "list", "width": 200, "height": 100, "itemsMargin": 5, "children": [
        { "kind": "Widget", "name": "item0", "width": 200, "height": 40 },
        { "kind": "Widget", "name": "item1", "width": 200, "height": 40 } ] }
    ] } })";

}  // namespace

using LayoutReaderTest = EngineTest;

TEST_F(LayoutReaderTest, BuildsTheTreeWithKindsNamesAndGeometry) {
    ui::Widget* root = LayoutReader::widgetFromJsonString(kLayout);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getDescription(), "Panel");
    EXPECT_EQ(root->getContentSize(), Size(1400, 800));

    auto* ok = dynamic_cast<ui::Button*>(ui::seekWidgetByName(root, "btn_ok"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getTag(), 7);
    EXPECT_EQ(ok->getPosition(), Vec2(80, 720));
    // The layout gives btn_ok no anchor and no touch key, so this and the next check pin the
    // defaults: a centred anchor and touch enabled.
    EXPECT_EQ(ok->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(ok->isTouchEnabled());
    EXPECT_EQ(ok->getNormalTexture(), "ok.png");

    auto* deep = dynamic_cast<ui::ImageView*>(ui::seekWidgetByName(root, "img_deep"));
    ASSERT_NE(deep, nullptr);  // found two levels down
    EXPECT_EQ(deep->getTextureFile(), "deep.png");
    EXPECT_EQ(deep->getAnchorPoint(), Vec2(0, 1));
    EXPECT_FALSE(ui::seekWidgetByName(root, "panel")->isVisible());
    EXPECT_EQ(dynamic_cast<ui::Text*>(ui::seekWidgetByName(root, "txt"))->getString(), "你好");

    auto* list = dynamic_cast<ui::ListView*>(ui::seekWidgetByName(root, "list"));
    ASSERT_NE(list, nullptr);
    // Stops the test unless there are two items, because getItem(1) is dereferenced below.
    ASSERT_EQ(list->getItems().size(), 2u);
    // The items need 40 + 5 + 40 = 85, which is less than the view height of 100, so the larger
    // value wins.
    EXPECT_EQ(list->getInnerContainerSize().height, 100);  // 85 of items, at least the view
    EXPECT_EQ(list->getItem(1)->getName(), "item1");
    // The search by name must also reach the items of a list and return the same object that the
    // list hands out.
    EXPECT_EQ(ui::seekWidgetByName(root, "item1"), list->getItem(1));
    EXPECT_EQ(ui::seekWidgetByName(root, "nothing"), nullptr);
}

TEST_F(LayoutReaderTest, WholeNumbersAreReadExactlyAndKeptInRange) {
    struct Case {
        const char* fields;
        int tag, zOrder, opacity;
    };
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold, so reading it through a
    // float would give 16777216. Values out of range stop at the limits, 1e12 at 2147483647 and
    // opacity 300 at 255, and 2.75 loses its fraction. The smallest int is written as a
    // subtraction because 2147483648 does not fit an int.
    const Case cases[] = {
        {R"("tag": 16777217, "zOrder": -3, "opacity": 128)", 16777217, -3, 128},
        {R"("tag": 2147483647, "zOrder": 1e12, "opacity": 300)", 2147483647, 2147483647, 255},
        {R"("tag": -5e12, "zOrder": 2.75, "opacity": -1)", -2147483647 - 1, 2, 0},
    };
    for (const Case& c : cases) {
        // Each case holds only the fields, which are completed here into a layout with a single
        // widget as its root.
        std::string json = std::string(R"({"root": {"kind": "Widget", )") + c.fields + "}}";
        ui::Widget* w = LayoutReader::widgetFromJsonString(json);
        ASSERT_NE(w, nullptr) << json;
        EXPECT_EQ(w->getTag(), c.tag) << json;
        EXPECT_EQ(w->getLocalZOrder(), c.zOrder) << json;
        EXPECT_EQ(w->getOpacity(), c.opacity) << json;
    }
}

TEST_F(LayoutReaderTest, BadLayoutsLoadNothingAndSayWhy) {
    struct Case {
        const char* json;
        const char* logged;
    };
    // Builds 70 widgets nested in each other around one innermost widget. All brackets are closed
    // again, so the text is valid JSON and only its depth can be the reason for refusing it.
    std::string deep = R"({"root":)";
    for (int i = 0; i < 70; ++i) deep += R"({"kind":"Widget","children":[)";
    deep += R"({"kind":"Widget"})";
    for (int i = 0; i < 70; ++i) deep += "]}";
    deep += "}";
    // Far deeper than the parser's stack would allow if it recursed.
    std::string arrays = R"({"root":)" + std::string(300000, '[') + std::string(300000, ']') + "}";
    // The last two entries point into the strings built above, which must stay alive and unchanged
    // until the loop ends.
    const Case cases[] = {
        {"{ not json", "JSON error"},
        {R"({"widgets": []})", "no \"root\""},
        {R"({"root": {"kind": "Gizmo"}})", "unknown widget kind"},
        {R"({"root": {"kind": "Panel", "children": 3}})", "not an array"},
        {R"({"root": {"kind": "Panel", "children": [1]}})", "not an object"},
        {deep.c_str(), "nested too deep"},
        {arrays.c_str(), "nested too deep"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps a message logged by an earlier layout from satisfying
        // the check.
        androidlog::ScopedCapture log;
        EXPECT_EQ(LayoutReader::widgetFromJsonString(c.json), nullptr) << c.json;
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
    }
    frame();  // partly built trees go with the pool
}

TEST_F(LayoutReaderTest, FilesAreFoundThroughTheSearchPaths) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    std::string dir = ::testing::TempDir() + "layout_test_" + std::to_string(::getpid());
    std::string cmd = "mkdir -p " + dir;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    {
        FILE* f = std::fopen((dir + "/ok.ExportJson").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(kLayout, f);
        // The text may still sit in the stream's buffer until the file is closed, so this has to
        // come before the reader opens it.
        std::fclose(f);
    }
    // From here on the bare file name is enough, as the load below gives no folder.
    FileUtils::getInstance()->addSearchPath(dir);
    EXPECT_NE(LayoutReader::widgetFromJsonFile("ok.ExportJson"), nullptr);
    androidlog::ScopedCapture log;
    EXPECT_EQ(LayoutReader::widgetFromJsonFile("missing.ExportJson"), nullptr);
    EXPECT_TRUE(log.contains("missing.ExportJson"));
    // The search paths outlive this test, so they are emptied to keep this folder from affecting
    // later lookups.
    FileUtils::getInstance()->setSearchPaths({});
}

TEST_F(LayoutReaderTest, ReadsEveryKindWithItsOwnKeys) {
    const char* json = R"({ "root": { "kind": "Panel", "name": "root", "width": 1000, "height": 500,
      "backgroundColor": "#102030", "backgroundOpacity": 128, "children": [
        { "kind": "CheckBox", "name": "box", "background": "b.png", "cross": "c.png",
          "selected": true },
        { "kind": "TextField", "name": "field", "placeholder": "名字", "maxLength": 45,
          "fontSize": 28, "hAlign": "center", "vAlign": "center" },
        { "kind": "TextAtlas", "name": "num", "text": "12", "charMap": "n.png",
          "itemWidth": 22, "itemHeight": 32, "startChar": "0" },
        { "kind": "Text", "name": "label", "text": "你好", "textColor": [255, 0, 0],
          "areaWidth": 300, "areaHeight": 40, "hAlign": "right" },
        { "kind": "Button", "name": "btn", "normal": "n.png", "imageType": "plist",
          "title": "确定", "titleFontSize": 30, "bright": false },
        { "kind": "Widget", "name": "pct", "positionType": "percent", "percentX": 0.5,
          "percentY": 0.2 },
        { "kind": "ListView", "name": "list", "width": 300, "height": 100, "gravity": "right",
          "inertia": true, "children": [ { "kind": "Widget", "width": 100, "height": 30 } ] }
      ] } })";
    ui::Widget* root = LayoutReader::widgetFromJsonString(json);
    ASSERT_NE(root, nullptr) << LayoutReader::getLastError();
    auto* panel = dynamic_cast<ui::Layout*>(root);
    // The colour text is read as three hexadecimal pairs in the order red, green, blue: 10, 20 and
    // 30.
    EXPECT_EQ(panel->getBackGroundColor(), Color3B(0x10, 0x20, 0x30));
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 128);
    auto* box = dynamic_cast<ui::CheckBox*>(ui::seekWidgetByName(root, "box"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isSelected());
    auto* field = dynamic_cast<ui::TextField*>(ui::seekWidgetByName(root, "field"));
    ASSERT_NE(field, nullptr);
    // The layout has only a maxLength key, so giving a length must also switch the limit on.
    EXPECT_TRUE(field->isMaxLengthEnabled());
    EXPECT_EQ(field->getMaxLength(), 45);
    auto* num = dynamic_cast<ui::TextAtlas*>(ui::seekWidgetByName(root, "num"));
    ASSERT_NE(num, nullptr);
    // Two characters in cells 22 wide and 32 high make 44 x 32.
    EXPECT_EQ(num->getContentSize(), Size(44, 32));
    auto* label = dynamic_cast<ui::Text*>(ui::seekWidgetByName(root, "label"));
    EXPECT_EQ(label->getTextColor(), Color3B(255, 0, 0));
    EXPECT_EQ(label->getTextHorizontalAlignment(), TextHAlignment::RIGHT);
    auto* btn = dynamic_cast<ui::Button*>(ui::seekWidgetByName(root, "btn"));
    EXPECT_EQ(btn->getTextureResType(), ui::TextureResType::PLIST);
    EXPECT_FALSE(btn->isBright());
    // Percent positions are fractions of the parent's size: 0.5 * 1000 = 500 and 0.2 * 500 = 100.
    EXPECT_EQ(ui::seekWidgetByName(root, "pct")->getPosition(), Vec2(500, 100));
    auto* list = dynamic_cast<ui::ListView*>(ui::seekWidgetByName(root, "list"));
    EXPECT_TRUE(list->isInertiaScrollEnabled());
    // An item 100 wide at the right of a 300 wide list spans 200 to 300, and its anchor lies in
    // the middle, at 250.
    EXPECT_EQ(list->getItem(0)->getPositionX(), 250);  // right gravity, anchor 0.5
    EXPECT_TRUE(LayoutReader::getLastError().empty());
}

TEST_F(LayoutReaderTest, AnUnknownKindNamesTheFile) {
    std::string dir = ::testing::TempDir() + "layout_kind_" + std::to_string(::getpid());
    ASSERT_EQ(std::system(("mkdir -p " + dir).c_str()), 0);
    FILE* f = std::fopen((dir + "/odd.ExportJson").c_str(), "w");
    ASSERT_NE(f, nullptr);
    // The unknown kind sits below a valid Panel, so one bad child must make the whole layout fail.
    std::fputs(R"({"root": {"kind": "Panel", "children": [{"kind": "PageTurner"}]}})", f);
    std::fclose(f);
    // The name carries its folder, so this load needs no search path.
    EXPECT_EQ(LayoutReader::widgetFromJsonFile(dir + "/odd.ExportJson"), nullptr);
    EXPECT_NE(LayoutReader::getLastError().find("odd.ExportJson"), std::string::npos);
    EXPECT_NE(LayoutReader::getLastError().find("unknown widget kind \"PageTurner\""),
              std::string::npos);
    frame();
}
