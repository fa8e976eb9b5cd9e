/*
 * Drives the update prompt inside a running scene and checks its texts, its buttons and keys, and
 * the package downloads it asks of the host. Each test first settles what CUpdateGameHelper holds,
 * either nothing or a small document written to a temporary folder and parsed, and then creates
 * the prompt as optional or mandatory. Input goes straight to the prompt's own handlers, and the
 * results are read from its parent, its widgets and the calls HostStub recorded. The helper and
 * the file utilities are singletons, so the order of set-up matters.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameTestSupport.h"
#include "engine/FileUtils.h"
#include "engine/ui/Widget.h"
#include "frame/UpdateScene.h"
#include "support/JvmEnvironment.h"
#include "util/CUpdateGameHelper.h"
#include "util/MD5Run.h"
#include "util/Utils.h"

using engine::ui::Widget;
using zorotest::HostStub;

namespace {

class UpdatePrompt : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        HostStub::reset();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir =
            std::filesystem::temp_directory_path() / ("zoro_update_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({std::string(ZORO_SOURCE_DIR) + "/resources/"});
        files->setWritablePath(dir.string() + "/");
        files->setSDCardPath("");
        screen = RecordingScene::make("screen", nullptr);
        director()->runWithScene(screen);
        frame();
    }
    // The file utilities outlive the test, so their paths are cleared before the folder they point
    // to is removed.
    void TearDown() override {
        FrameTest::TearDown();
        engine::FileUtils::getInstance()->setSearchPaths({});
        engine::FileUtils::getInstance()->setWritablePath("");
        std::filesystem::remove_all(dir);
    }

    // The document as the session stores and parses it.
    void loadDocument(const std::string& inner) {
        const std::string xml =
            "<MIC><xqUpdateInfoAndroid>" + inner + "</xqUpdateInfoAndroid></MIC>";
        const std::string root = Utils::getWritableDir();
        // The temporary stream closes at the end of the statement, so the whole document is on
        // disk before parseXml opens it.
        std::ofstream(root + "UpdateGame.xml") << xml;
        // The digest covers the same string that was written, so the stored pair matches.
        MD5_CTX ctx;
        MD5Init(&ctx);
        MD5Update(&ctx, reinterpret_cast<const unsigned char*>(xml.data()),
                  static_cast<unsigned int>(xml.size()));
        unsigned char d[16];
        MD5Final(d, &ctx);
        std::ofstream(root + "UpdateGame.md5") << bytesToHexString(d, 16);
        ASSERT_TRUE(CUpdateGameHelper::Get()->parseXml((root + "UpdateGame.xml").c_str()));
    }

    UpdateScene* show(bool isMust) {
        UpdateScene* s = UpdateScene::create(isMust);
        if (s) screen->addChild(s, 100);
        return s;
    }
    // Calls the handler directly, with no hit test or visibility check, so even a hidden widget
    // can be pressed. A null widget fails the assertion and never reaches the handler.
    static void press(UpdateScene* s, Widget* w) {
        ASSERT_NE(w, nullptr);
        s->onBtnEventCallBack(w, Widget::TouchEventType::ENDED);
    }
    bool shown(UpdateScene* s) const { return s->getParent() == screen; }
    // The package downloads asked of the host.
    static std::vector<std::string> downloads() {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the start, so this keeps just the
        // calls that begin with the name.
        for (const std::string& c : HostStub::calls())
            if (c.rfind("downloadPkgByUrl", 0) == 0) out.push_back(c);
        return out;
    }

    std::filesystem::path dir;
    RecordingScene* screen = nullptr;
};

// Before any document (each test runs in a process of its own under CTest).
TEST_F(UpdatePrompt, WithoutADocumentTheDefaultTextsShowAndUpdateDoesNothing) {
    // SetUp does not clear a parsed document from the helper, so the default texts can be tested
    // only when none was loaded earlier in the process.
    if (CUpdateGameHelper::Get()->getUpdateInfo()) GTEST_SKIP() << "a document was parsed before";
    UpdateScene* optional = show(false);
    ASSERT_NE(optional, nullptr);
    EXPECT_EQ(optional->getTextLabel()->getString(), "发现游戏新版本，是否立即更新？");
    // The optional text is 660 wide, against 640 for the mandatory one below.
    EXPECT_FLOAT_EQ(optional->getTextLabel()->getContentSize().width, 640 + 20);
    for (const char* name : {"comm_label2", "comm_label3"})
        EXPECT_FALSE(optional->getNodeByName(name)->isVisible()) << name;
    press(optional, optional->getUpdateButton());
    EXPECT_TRUE(downloads().empty());
    EXPECT_TRUE(shown(optional));

    UpdateScene* must = show(true);
    ASSERT_NE(must, nullptr);
    EXPECT_EQ(must->getTextLabel()->getString(), "您的版本过久，请立即更新");
    EXPECT_FLOAT_EQ(must->getTextLabel()->getContentSize().width, 640);
}

TEST_F(UpdatePrompt, OptionalPromptOffersThePackageAndIsDismissed) {
    loadDocument(
        "<UpdateURL>http://dl.invalid/full.apk</UpdateURL>"
        "<NormalUpdateComment>新版本来了</NormalUpdateComment>"
        "<MustUpdateComment>必须更新</MustUpdateComment>");
    // Set beforehand so that the false read after the dismissal shows the prompt cleared it.
    CUpdateGameHelper::Get()->setisDecidingUpdate(true);
    UpdateScene* s = show(false);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTextLabel()->getString(), "新版本来了");
    press(s, s->getUpdateButton());
    EXPECT_EQ(downloads(),
              (std::vector<std::string>{"downloadPkgByUrl(http://dl.invalid/full.apk,false)"}));
    EXPECT_TRUE(shown(s));  // the prompt stays
    press(s, s->getOtherButton());
    EXPECT_FALSE(shown(s));
    EXPECT_FALSE(CUpdateGameHelper::Get()->getisDecidingUpdate());
    frame();

    // By keys: right, OK updates; back dismisses.
    HostStub::clearCalls();
    s = show(false);
    s->receiveKeyCode(22);
    EXPECT_EQ(s->getFocus(), 2);
    EXPECT_TRUE(s->getNodeByName("comm_select2")->isVisible());
    EXPECT_FALSE(s->getNodeByName("comm_select1")->isVisible());
    s->receiveKeyCode(23);
    EXPECT_EQ(downloads().size(), 1u);
    s->receiveKeyCode(4);
    EXPECT_FALSE(shown(s));

    // The close widget dismisses the optional prompt too.
    s = show(false);
    ASSERT_NE(s->getCloseButton(), nullptr);
    EXPECT_TRUE(s->getCloseButton()->isVisible());
    press(s, s->getCloseButton());
    EXPECT_FALSE(shown(s));
}

TEST_F(UpdatePrompt, MandatoryPromptTakesThePatchForThisVersionAndExits) {
    // The document offers a full package, a patch for another version and one whose element name
    // ends in this version; only the last may be downloaded.
    const std::string v = Utils::getVersionName();
    loadDocument(
        "<UpdateURL>http://dl.invalid/full.apk</UpdateURL>"
        "<PatchURLV0.9>http://dl.invalid/old.patch</PatchURLV0.9>"
        "<PatchURL" +
        v + ">http://dl.invalid/mine.patch</PatchURL" + v +
        ">"
        "<MustUpdateComment>必须更新</MustUpdateComment>");
    UpdateScene* s = show(true);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTextLabel()->getString(), "必须更新");
    ASSERT_NE(s->getCloseButton(), nullptr);
    EXPECT_FALSE(s->getCloseButton()->isVisible());
    // The press reaches the handler although the button is hidden, so the handler itself has to
    // refuse to close.
    press(s, s->getCloseButton());
    EXPECT_TRUE(shown(s));
    s->receiveKeyCode(4);  // the back key does not take it away
    EXPECT_TRUE(shown(s));
    ASSERT_NE(s->getUpdateButton(), nullptr);
    s->receiveKeyCode(22);
    s->receiveKeyCode(66);
    // Comparing the whole list also shows that the close press and the back key asked for no
    // download. The second argument is true here and false for the optional prompt.
    EXPECT_EQ(downloads(),
              (std::vector<std::string>{"downloadPkgByUrl(http://dl.invalid/mine.patch,true)"}));
    EXPECT_TRUE(shown(s));
    s->receiveKeyCode(21);
    // On the optional prompt this button only dismisses; here it ends the director, which is
    // checked after one more frame.
    press(s, s->getOtherButton());
    frame();
    EXPECT_TRUE(director()->isEnded());
}

}  // namespace
