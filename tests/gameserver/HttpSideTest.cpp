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

// Each test drives a real HTTP server over loopback with an httplib client and checks both the
// replies and the files left on disk. SetUp builds a fresh temporary tree, starts the server on
// its data folder and only then creates the client, because the port is known once Start has
// returned. TearDown goes the other way, so the folder is removed after the server that uses it is
// gone. One test also runs a second server with small limits on a folder of its own.
class HttpSideTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/zoro_http_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        fs::create_directories(root + "/data/head");
        // Each stream is a temporary that closes at the end of its statement, so the contents are
        // on disk before the server starts.
        std::ofstream(root + "/data/UpdateGame.xml") << "<Update/>";
        std::ofstream(root + "/data/head/abc.png") << "PNGDATA";
        // This lies one level above the served folder, so a reply containing its text would prove
        // that a path had climbed out.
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
    // A file that cannot be opened reads as an empty string, so a missing file shows up as a
    // failed comparison in the caller.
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
    // SetUp writes no such file, so the server has to derive this reply. 32 characters is the
    // length of an MD5 in hex.
    auto md5 = client->Get("/UpdateGame.md5");
    ASSERT_TRUE(md5);
    EXPECT_EQ(md5->body.size(), 32u);
    auto head = client->Get("/head/abc.png");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->body, "PNGDATA");
    // %2F is an encoded slash and %2E an encoded dot. Decoded, the second path is
    // /head/../../secret.txt, which from the data folder leads to the file SetUp put outside it.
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
    // The last name is 33 characters, one more than the accepted 32. The type stays 1, so only the
    // name can cause the refusal.
    for (const std::string& bad : std::vector<std::string>{"../../secret", "short", name + "x"}) {
        auto r = client->Post(("/upload?filename=" + bad + "&filetype=1").c_str(), "{}",
                              "application/json");
        ASSERT_TRUE(r) << bad;
        EXPECT_EQ(r->status, 400) << bad;
    }
    // This name was accepted above, so the 400 can only come from the type.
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
    // One feedback post and one log post make two files. The iterator throws if a folder is
    // absent, so both posts must have created theirs.
    size_t posts = 0;
    for (const char* sub : {"/data/feedback", "/data/logs"})
        for (auto& e : fs::directory_iterator(root + sub)) posts += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(posts, 2u);
    // A body past the bound is turned away.
    auto big = client->Post("/log", std::string(2u << 20, 'x'), "text/plain");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);
}

TEST_F(HttpSideTest, ChunkedBodiesAreBoundedWhileTheyAreRead) {
    // 4 MiB sent chunked (no length announced) to every route that takes a body: refused on
    // the way in, nothing stored, and the server keeps serving.
    const std::string name = "0123456789abcdef0123456789abcdef";
    // The list needs one element type to be deduced, hence the explicit std::string around the two
    // plain literals.
    for (const std::string& path : {"/upload?filename=" + name + "&filetype=1",
                                    std::string("/cgi-bin/addpost"), std::string("/log")}) {
        // A new client for each route keeps a connection dropped in mid-upload from affecting the
        // next one.
        httplib::Client chunked("127.0.0.1", http->Port());
        const std::string piece(64 * 1024, 'x');
        size_t sent = 0;
        auto r = chunked.Post(
            path.c_str(),
            [&](size_t, httplib::DataSink& sink) {
                // 4 MiB in pieces of 64 KiB takes 64 calls, and the 65th ends the body. A failed
                // write returns false, which stops the upload early.
                if (sent >= (4u << 20)) {
                    sink.done();
                    return true;
                }
                sent += piece.size();
                return sink.write(piece.data(), piece.size());
            },
            "text/plain");
        // Either the refusal arrives or the server drops the rest of the upload.
        if (r) {
            EXPECT_EQ(r->status, 413) << path;
        }
    }
    for (const char* sub : {"/data/replays", "/data/feedback", "/data/logs"}) {
        std::error_code ec;
        // A folder that was never created passes as well as an empty one; only a folder with
        // something in it fails.
        EXPECT_FALSE(fs::exists(root + sub, ec) && !fs::is_empty(root + sub, ec)) << sub;
    }
    auto after = client->Post("/log", "a log line", "text/plain");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
}

TEST_F(HttpSideTest, PostsHaveAQuotaPerAccountAndAFolderCapAndAReplayKeepsItsDocument) {
    gameserver::HttpLimits limits;
    limits.postsPerAccount = 2;
    limits.maxStored = 4;
    // This server is local to the test, so it is destroyed before TearDown removes the tree that
    // holds its folder.
    gameserver::HttpSide capped(root + "/capped", limits);
    ASSERT_TRUE(capped.Start(0));
    httplib::Client c("127.0.0.1", capped.Port());
    // The account travels in the first line of the text field. No reply gives -1, which matches no
    // HTTP status.
    auto feedback = [&](const std::string& account) {
        auto r = c.Post("/cgi-bin/addpost", "json=1&fid=1039&text=" + account + "\n\nContent:\nhi",
                        "application/x-www-form-urlencoded");
        return r ? r->status : -1;
    };
    // The first account stores two posts and its third is refused; the second account stores two
    // more, which makes four. The last account has used none of its own quota, so its refusal
    // comes from the folder cap.
    EXPECT_EQ(feedback("SV:111"), 200);
    EXPECT_EQ(feedback("SV:111"), 200);
    EXPECT_EQ(feedback("SV:111"), 429);   // its quota is used up
    EXPECT_EQ(feedback("PIM:222"), 200);  // another account still posts
    // The account line as the client sends it, percent-encoded, is the same account.
    EXPECT_EQ(feedback("PIM%3A222"), 200);
    EXPECT_EQ(feedback("GUEST:333"), 507);  // the folder holds its cap
    size_t stored = 0;
    // Two accounts with two posts each give four files, so neither refused post left one behind.
    for (auto& e : fs::directory_iterator(root + "/capped/feedback")) stored += e.is_regular_file();
    EXPECT_EQ(stored, 4u);
    // Log posts without an account share their sender's quota.
    auto log = [&] {
        auto r = c.Post("/log", "line", "text/plain");
        return r ? r->status : -1;
    };
    // The feedback folder is already full at this point, so these successes show that the cap is
    // counted for each folder separately.
    EXPECT_EQ(log(), 200);
    EXPECT_EQ(log(), 200);
    EXPECT_EQ(log(), 429);

    const std::string name = "fedcba9876543210fedcba9876543210";
    const std::string path = "/upload?filename=" + name + "&filetype=1";
    auto first = c.Post(path.c_str(), "{\"head\":{\"id\":32}}", "application/json");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->body, "OK");
    // Sending the same document again is answered like the first time, so a client may repeat an
    // upload whose reply it lost.
    auto again = c.Post(path.c_str(), "{\"head\":{\"id\":32}}", "application/json");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->body, "OK");
    auto other = c.Post(path.c_str(), "{\"head\":{\"id\":1}}", "application/json");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 409);
    // The file still holds the document with id 32, so the refused one with id 1 did not overwrite
    // it.
    EXPECT_EQ(read(root + "/capped/replays/" + name + ".json"), "{\"head\":{\"id\":32}}");
}

}  // namespace
