// The HTTP side: documents and pictures from the data folder, uploads and posts into it, and
// nothing outside it.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "gameserver/HttpSide.h"

namespace {

namespace fs = std::filesystem;

class HttpSideTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zoro_http_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        fs::create_directories(root + "/data/head");
        std::ofstream(root + "/data/UpdateGame.xml") << "<Update/>";
        std::ofstream(root + "/data/head/abc.png") << "PNGDATA";
        std::ofstream(root + "/secret.txt") << "outside";
        http = std::make_unique<gameserver::HttpSide>(root + "/data");
        ASSERT_TRUE(http->Start(0));
        client = std::make_unique<httplib::Client>("127.0.0.1", http->Port());
    }
    void TearDown() override {
        client.reset();
        http.reset();
        fs::remove_all(root);
    }
    static std::string read(const fs::path& p) {
        std::ifstream f(p);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }

    std::string root;
    std::unique_ptr<gameserver::HttpSide> http;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(HttpSideTest, ServesTheUpdateDocumentItsMd5AndHeadPictures) {
    auto xml = client->Get("/UpdateGame.xml");
    ASSERT_TRUE(xml);
    EXPECT_EQ(xml->status, 200);
    EXPECT_EQ(xml->body, "<Update/>");
    auto md5 = client->Get("/UpdateGame.md5");
    ASSERT_TRUE(md5);
    EXPECT_EQ(md5->body.size(), 32u);
    auto head = client->Get("/head/abc.png");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->body, "PNGDATA");
    for (const char* path : {"/head/..%2Fsecret.txt", "/head/%2E%2E%2F..%2Fsecret.txt",
                             "/head/.hidden", "/head/missing.png", "/../secret.txt"}) {
        auto r = client->Get(path);
        ASSERT_TRUE(r) << path;
        EXPECT_EQ(r->status, 404) << path;
        EXPECT_EQ(r->body.find("outside"), std::string::npos) << path;
    }
}

TEST_F(HttpSideTest, TakesReplayUploadsFeedbackAndLogsIntoTheDataFolder) {
    const std::string name = "0123456789abcdef0123456789abcdef";
    auto up = client->Post(("/upload?filename=" + name + "&filetype=1").c_str(),
                           "{\"head\":{},\"moves\":[]}", "application/json");
    ASSERT_TRUE(up);
    EXPECT_EQ(up->body, "OK");
    EXPECT_EQ(read(root + "/data/replays/" + name + ".json"), "{\"head\":{},\"moves\":[]}");
    auto share = client->Get(("/share?file=" + name).c_str());
    ASSERT_TRUE(share);
    EXPECT_EQ(share->body, "{\"head\":{},\"moves\":[]}");
    for (const std::string& bad : std::vector<std::string>{"../../secret", "short", name + "x"}) {
        auto r = client->Post(("/upload?filename=" + bad + "&filetype=1").c_str(), "{}",
                              "application/json");
        ASSERT_TRUE(r) << bad;
        EXPECT_EQ(r->status, 400) << bad;
    }
    auto wrongType = client->Post(("/upload?filename=" + name + "&filetype=2").c_str(), "{}",
                                  "application/json");
    ASSERT_TRUE(wrongType);
    EXPECT_EQ(wrongType->status, 400);

    auto fb =
        client->Post("/cgi-bin/addpost", "content=hello", "application/x-www-form-urlencoded");
    ASSERT_TRUE(fb);
    EXPECT_EQ(fb->body, "OK");
    auto log = client->Post("/log", "a log line", "text/plain");
    ASSERT_TRUE(log);
    EXPECT_EQ(log->status, 200);
    size_t posts = 0;
    for (const char* sub : {"/data/feedback", "/data/logs"})
        for (auto& e : fs::directory_iterator(root + sub)) posts += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(posts, 2u);
    // A body past the bound is turned away.
    auto big = client->Post("/log", std::string(2u << 20, 'x'), "text/plain");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);
}

}  // namespace
