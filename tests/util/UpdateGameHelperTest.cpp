/*
 * Checks how CUpdateGameHelper reads the update document and acts on it. A test writes the XML and
 * its MD5 file into a temporary directory and calls parseXml. It then looks at the UpdateInfo, the
 * heat levels passed to a handler, and the resource pack fetched from a local HTTP server.
 * Downloads finish only while the Director's main loop runs, so settle must come between parse and
 * any check of a download. The helper is one shared object that keeps its last parsed data.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "../support/LocalHttpServer.h"
#include "UtilTestSupport.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "support/JvmEnvironment.h"
#include "util/CUpdateGameHelper.h"
#include "util/MD5Run.h"
#include "util/Utils.h"

using zorotest::HostStub;

namespace {

// Kept outside the fixture so that the free function recordHeat can fill them. The counter tells a
// second call with equal values from no call.
std::string g_heatMin, g_heatMax;
int g_heatCalls = 0;
void recordHeat(const std::string& a, const std::string& b) {
    g_heatMin = a;
    g_heatMax = b;
    ++g_heatCalls;
}

std::string md5Of(const std::string& text) {
    MD5_CTX ctx;
    MD5Init(&ctx);
    MD5Update(&ctx, reinterpret_cast<const unsigned char*>(text.data()),
              static_cast<unsigned int>(text.size()));
    unsigned char d[16];
    MD5Final(d, &ctx);
    return bytesToHexString(d, 16);
}

// Builds a small installation: a package directory with resource version 3, an empty writable
// directory and a server with one good and one failing download.
class UpdateDocument : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Director::destroyInstance();
        HostStub::reset();
        auto* files = engine::FileUtils::getInstance();
        files->setWritablePath(tmp.path());
        files->setSDCardPath("");
        savedSearch = files->getSearchPaths();
        // Only the package directory is searched, so the packaged "Version.txt" is the one written
        // here and not a file of the real game.
        files->setSearchPaths({tmp.path() + "pkg/"});
        std::filesystem::create_directories(tmp.path() + "pkg");
        utiltest::writeText(tmp.path() + "pkg/Version.txt", "3\n");
        // Read after the writable path is set, because the documents have to be written below the
        // new directory.
        root = Utils::getWritableDir();
        helper = CUpdateGameHelper::Get();
        // The flag would otherwise stay set after the test that turns it on, and the configuration
        // step would be skipped in later ones.
        helper->setisForceUpdate(false);
        CUpdateGameHelper::setHeatLevelHandler(&recordHeat);
        g_heatMin = g_heatMax = "";
        g_heatCalls = 0;
        server.server.Get("/res.zip", [this](const httplib::Request&, httplib::Response& res) {
            ++resHits;
            res.set_content("PK\x03\x04 the resource pack", "application/zip");
        });
        // The body looks like a good pack on purpose: only the status 404 tells that it must not
        // be stored.
        server.server.Get("/gone.zip", [this](const httplib::Request&, httplib::Response& res) {
            ++resHits;
            res.status = 404;
            res.set_content("PK\x03\x04 not this", "application/zip");
        });
        ASSERT_TRUE(server.start());
    }
    void TearDown() override {
        CUpdateGameHelper::setHeatLevelHandler(nullptr);
        // The client goes before the server it talks to, and the server stops while the fixture
        // its handlers point to still exists.
        engine::HttpClient::destroyInstance();
        server.stop();
        engine::Director::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths(savedSearch);
        engine::FileUtils::getInstance()->setWritablePath("");
    }

    // Stores the document and its digest as the session does, and parses it.
    bool parse(const std::string& xml, bool goodDigest = true) {
        utiltest::writeText(root + "UpdateGame.xml", xml);
        // The good digest ends with a line break, which the check has to accept. The bad one is
        // well formed but belongs to the text "x", so only the comparison can reject it.
        utiltest::writeText(root + "UpdateGame.md5", goodDigest ? md5Of(xml) + "\n" : md5Of("x"));
        return helper->parseXml((root + "UpdateGame.xml").c_str());
    }

    // Lets a resource download run to its end.
    void settle() {
        // At most 5000 rounds of up to 2 ms, so waiting takes about 10 seconds and a stuck
        // download cannot hang the run.
        for (int i = 0; i < 5000; ++i) {
            engine::Director::getInstance()->mainLoop(1.0f / 60);
            auto* c = engine::HttpClient::peekInstance();
            // No client means that no download was ever started, which is the expected result in
            // several steps.
            if (!c || c->getPendingCount() == 0) return;
            // The worker answers through the engine thread's queue: wait for that, bounded.
            engine::Director::getInstance()->getScheduler()->waitForPendingFunctions(
                std::chrono::milliseconds(2));
        }
    }

    std::string config(const std::string& inner) const {
        return "<xqCommConfigInfo>" + inner + "</xqCommConfigInfo>";
    }

    utiltest::TempDir tmp;
    std::vector<std::string> savedSearch;
    std::string root;
    CUpdateGameHelper* helper = nullptr;
    testsupport::LocalHttpServer server;
    int resHits = 0;
};

TEST_F(UpdateDocument, FillsEveryRowFromItsElements) {
    // One document with the awkward cases together: a patch version given twice, a name repeated
    // outside its section, a heat level given as an attribute, an escaped character and text over
    // two lines.
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MIC>\n"
        "<xqUpdateInfoAndroid>\n"
        "  <MiniVersion>V1.0.0.0</MiniVersion>\n  <CurrVersion>V1.2.0.0</CurrVersion>\n"
        "  <MustVersion>V0.9|V0.8|V0.7</MustVersion>\n"
        "  <UpdateURL>http://a.invalid/full.apk</UpdateURL>\n"
        "  <UpdatePkgSize>1234</UpdatePkgSize>\n"
        "  <PatchURLV1.0.0.0>http://a.invalid/p1</PatchURLV1.0.0.0>\n"
        "  <PatchURLV1.1.0.0>http://a.invalid/p2</PatchURLV1.1.0.0>\n"
        "  <PatchURLV1.0.0.0>http://a.invalid/p1b</PatchURLV1.0.0.0>\n"
        "  <PatchPkgSizeV1.0.0.0>99</PatchPkgSizeV1.0.0.0>\n"
        "  <MustUpdateComment>必须更新\n第二行</MustUpdateComment>\n"
        "  <NormalUpdateComment>可以更新 &amp; 更好</NormalUpdateComment>\n"
        "</xqUpdateInfoAndroid>\n"
        "<MiniVersion>outside</MiniVersion>\n"
        "<x heatMinLevel=\"ignored\"/>\n" +
        config("<heatMinLevel>80</heatMinLevel><heatMaxLevel>200</heatMaxLevel>") + "</MIC>";
    ASSERT_TRUE(parse(xml));
    UpdateInfo* info = helper->getUpdateInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(helper->getisLoadingXmlFinished());
    EXPECT_EQ(info->miniVersion, "V1.0.0.0");  // the one outside the section is not taken
    EXPECT_EQ(info->currVersion, "V1.2.0.0");
    EXPECT_EQ(info->mustVersions, (std::vector<std::string>{"V0.9", "V0.8", "V0.7"}));
    EXPECT_EQ(info->updateUrls.at("UpdateURL"), "http://a.invalid/full.apk");
    EXPECT_EQ(info->updatePkgSizes.at("UpdatePkgSize"), "1234");
    EXPECT_EQ(info->patchVersions, (std::vector<std::string>{"V1.0.0.0", "V1.1.0.0"}));
    EXPECT_EQ(info->patchUrls,
              (std::vector<std::string>{"http://a.invalid/p1b", "http://a.invalid/p2"}));
    EXPECT_EQ(info->patchPkgSizes.at("PatchPkgSizeV1.0.0.0"), "99");
    // Text over several lines arrives whole.
    EXPECT_EQ(info->mustUpdateComment, "必须更新\n第二行");
    EXPECT_EQ(info->normalUpdateComment, "可以更新 & 更好");
    // Both levels arrive in one call, and the attribute "ignored" does not count as a level.
    EXPECT_EQ(g_heatCalls, 1);
    EXPECT_EQ(g_heatMin, "80");
    EXPECT_EQ(g_heatMax, "200");
}

// Unlike StringHelper::split, this list keeps empty pieces at both ends: "a|b|" gives three. Each
// new document replaces the list, so no pieces of the case before remain.
TEST_F(UpdateDocument, MandatoryVersionsKeepEmptyPieces) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"a|b|", {"a", "b", ""}},
        {"|a", {"", "a"}},
        {"a", {"a"}},
    };
    for (const auto& [text, want] : cases) {
        ASSERT_TRUE(parse(std::string("<MIC><xqUpdateInfoAndroid><MustVersion>") + text +
                          "</MustVersion></xqUpdateInfoAndroid></MIC>"));
        EXPECT_EQ(helper->getUpdateInfo()->mustVersions, want) << text;
    }
}

TEST_F(UpdateDocument, TheChannelsOwnPackageOverridesTheCommonOne) {
    ASSERT_TRUE(
        parse("<MIC><xqUpdateInfoAndroid><UpdateURL>common</UpdateURL>"
              "<UpdateURL10023>channel</UpdateURL10023></xqUpdateInfoAndroid></MIC>"));
    // The channel is asked for on each call and not at parse time: 10023 finds "UpdateURL10023",
    // while 10024 has no entry of its own and gets the common address.
    HostStub::set("XoGetChannelId", "10023");
    EXPECT_EQ(helper->getUpdateUrl(), "channel");
    HostStub::set("XoGetChannelId", "10024");
    EXPECT_EQ(helper->getUpdateUrl(), "common");
}

TEST_F(UpdateDocument, HeatLevelsOutsideTheUpdateSectionAreTaken) {
    ASSERT_TRUE(parse("<MIC><heatMinLevel>5</heatMinLevel><xqUpdateInfoAndroid/>" +
                      config("<heatMaxLevel>9</heatMaxLevel>") + "</MIC>"));
    EXPECT_EQ(g_heatMin, "5");
    EXPECT_EQ(g_heatMax, "9");
    // Force update skips the configuration step.
    helper->setisForceUpdate(true);
    ASSERT_TRUE(parse("<MIC>" + config("<heatMinLevel>6</heatMinLevel>") + "</MIC>"));
    // The parse succeeds, but the handler is not called again, so the count stays at 1.
    EXPECT_EQ(g_heatCalls, 1);
}

TEST_F(UpdateDocument, TheResourcePackIsFetchedOnlyWhenNewer) {
    const std::string url = server.url("/res.zip");
    // Builds a document that offers a resource version and the address of its pack.
    auto doc = [&](const std::string& version, const std::string& link) {
        return "<MIC>" +
               config("<ResUpdateVersion>" + version + "</ResUpdateVersion><ResUpdateUrl>" + link +
                      "</ResUpdateUrl>") +
               "</MIC>";
    };
    // Not above the packaged "Version.txt" (3): nothing.
    ASSERT_TRUE(parse(doc("3", url)));
    settle();
    EXPECT_EQ(resHits, 0);
    // A failed download leaves no file.
    ASSERT_TRUE(parse(doc("4", server.url("/gone.zip"))));
    settle();
    EXPECT_EQ(resHits, 1);
    EXPECT_FALSE(utiltest::exists(root + "ResUpdate.zip"));
    // Newer: stored.
    ASSERT_TRUE(parse(doc("4", url)));
    settle();
    EXPECT_EQ(resHits, 2);
    EXPECT_EQ(utiltest::readText(root + "ResUpdate.zip"), "PK\x03\x04 the resource pack");
    // Once it is there, nothing more is fetched.
    ASSERT_TRUE(parse(doc("5", url)));
    settle();
    EXPECT_EQ(resHits, 2);
    // The entries named for this version win over the common ones; a downloaded
    // "Version.txt" is read before the packaged one.
    std::filesystem::remove(root + "ResUpdate.zip");
    std::filesystem::create_directories(root + "Resources");
    utiltest::writeText(root + "Resources/Version.txt", "7");
    const std::string v = Utils::getVersionName();
    ASSERT_TRUE(parse("<MIC>" +
                      config("<ResUpdateVersion>9</ResUpdateVersion><ResUpdateUrl>" +
                             server.url("/gone.zip") + "</ResUpdateUrl><ResUpdateVersion" + v +
                             ">6</ResUpdateVersion" + v + "><ResUpdateUrl" + v + ">" + url +
                             "</ResUpdateUrl" + v + ">") +
                      "</MIC>"));
    settle();
    // The count shows both rules at once. Taking the common 9 would have asked for "/gone.zip",
    // and comparing 6 with the packaged 3 would have fetched the pack, so either would make it 3.
    EXPECT_EQ(resHits, 2);  // 6 is not above 7
}

TEST_F(UpdateDocument, ADocumentThatDoesNotMatchItsDigestIsNotRead) {
    ASSERT_TRUE(
        parse("<MIC><xqUpdateInfoAndroid><CurrVersion>V2</CurrVersion>"
              "</xqUpdateInfoAndroid></MIC>"));
    EXPECT_FALSE(
        parse("<MIC><xqUpdateInfoAndroid><CurrVersion>V3</CurrVersion>"
              "</xqUpdateInfoAndroid></MIC>",
              false));
    // The rejected document leaves the result of the last good one in place.
    EXPECT_EQ(helper->getUpdateInfo()->currVersion, "V2");
    std::filesystem::remove(root + "UpdateGame.md5");
    // A missing digest file counts as a mismatch. A null path and a missing document also return
    // false.
    EXPECT_FALSE(helper->parseXml((root + "UpdateGame.xml").c_str()));
    EXPECT_FALSE(helper->parseXml(nullptr));
    EXPECT_FALSE(helper->parseXml("nothing.xml"));
    // A broken document keeps what no new "MIC" replaced.
    EXPECT_FALSE(parse("<MIC><xqUpdateInfoAndroid><CurrVersion>V4</CurrVersion>"));
    // Without a "MIC" element nothing is reset and V5 is not taken, so V4 is still there.
    EXPECT_FALSE(parse("<notmic><CurrVersion>V5</CurrVersion>"));
    EXPECT_EQ(helper->getUpdateInfo()->currVersion, "V4");
}

}  // namespace
