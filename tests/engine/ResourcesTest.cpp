/*
 * Loads the built resources through the engine's own readers and checks the board picture pixel by
 * pixel. The fixture points the shared FileUtils at the resource directory and undoes that
 * afterwards. The loading test walks the tree twice, sprite sheets first and JSON documents
 * second, so the sheets' frames are already cached when layouts and scenes are built.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "EngineTestSupport.h"
#include "engine/Armature.h"
#include "engine/FileUtils.h"
#include "engine/SceneReader.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/ui/LayoutReader.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ResourcesTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // GTEST_SKIP returns from SetUp, so the test body does not run and the search paths stay
        // as they were; TearDown still runs.
        if (!fs::is_directory(ZORO_RESOURCE_DIR)) GTEST_SKIP() << "resources not built";
        FileUtils::getInstance()->setSearchPaths({ZORO_RESOURCE_DIR});
    }
    void TearDown() override {
        FileUtils::getInstance()->setSearchPaths({});
        // These managers are singletons, so what one test loaded would otherwise still be there
        // for the next.
        ArmatureDataManager::destroyInstance();
        SceneReader::destroyInstance();
        EngineTest::TearDown();
    }
};

std::string rel(const fs::path& p) {
    return fs::relative(p, ZORO_RESOURCE_DIR).string();
}

TEST_F(ResourcesTest, EverySheetAndDocumentLoadsThroughTheEngine) {
    int sheets = 0;
    for (const auto& e : fs::recursive_directory_iterator(ZORO_RESOURCE_DIR)) {
        if (e.path().extension() != ".plist") continue;
        std::string text = FileUtils::getInstance()->getStringFromFile(e.path().string());
        // A property list without a frames key is no sprite sheet and is passed over.
        if (text.find("<key>frames</key>") == std::string::npos) continue;
        EXPECT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(rel(e.path())))
            << rel(e.path());
        ++sheets;
    }
    // Without this, a directory holding no sheets at all would pass the loop unnoticed.
    EXPECT_GT(sheets, 0);
    // The board's pieces are frames named by their piece code.
    for (int code : {8, 14, 16, 22})
        EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName(
                      "xq" + std::to_string(code) + ".png"),
                  nullptr);

    for (const auto& e : fs::recursive_directory_iterator(ZORO_RESOURCE_DIR)) {
        std::string ext = e.path().extension().string();
        if (ext != ".json" && ext != ".ExportJson") continue;
        std::string name = rel(e.path());
        std::string text = FileUtils::getInstance()->getStringFromFile(e.path().string());
        // The document's kind is told by the first of these keys found in its text, so the order
        // of the branches counts: a file with "root" is read as a layout whatever else it holds. A
        // file with none of them is passed over.
        if (text.find("\"root\"") != std::string::npos) {
            EXPECT_NE(ui::LayoutReader::widgetFromJsonFile(name), nullptr)
                << ui::LayoutReader::getLastError();
        } else if (text.find("\"scene\"") != std::string::npos) {
            EXPECT_NE(SceneReader::getInstance()->createNodeWithSceneFile(name), nullptr)
                << SceneReader::getInstance()->getLastError();
        } else if (text.find("\"armatures\"") != std::string::npos) {
            std::string error;
            EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureFromJson(text, name, &error))
                << error;
        }
    }
    frame();
}

TEST_F(ResourcesTest, TheBoardPictureHasTheGridTheBoardCodeExpects) {
    Texture2D* board = director()->getTextureCache()->addImage("chess_gamebg_new/chessboard.png");
    ASSERT_NE(board, nullptr);
    // Nine files leave eight gaps of 68 between margins of 47, 638 pixels in all; ten ranks leave
    // nine gaps between margins of 56, 724 pixels.
    EXPECT_EQ(board->getPixelsWide(), 47 * 2 + 68 * 8);
    EXPECT_EQ(board->getPixelsHigh(), 56 * 2 + 68 * 9);
    // Ink on the first point (file 1, rank 1: 47 right, 56 up from the lower left) and on the
    // last, wood half a square away.
    auto ink = [](Color4B c) { return c.r < 120 && c.g < 90; };
    // getPixel counts rows from the top while the board counts from the bottom, hence h - 1 - y:
    // the first point is in row 667, the last in row 55.
    int h = board->getPixelsHigh();
    EXPECT_TRUE(ink(board->getPixel(47, h - 1 - 56)));
    EXPECT_TRUE(ink(board->getPixel(47 + 68 * 8, h - 1 - (56 + 68 * 9))));
    EXPECT_FALSE(ink(board->getPixel(47 + 34, h - 1 - (56 + 34))));
}

}  // namespace
