/*
 * Tests the two picture downloaders against a local HTTP server. DownloadManger queues requests,
 * runs up to four at once and tells a handler; NetDataLoader serves one delegate per call and can
 * answer from its cache. Both send through one shared HttpClient and store a picture under the MD5
 * of its URL, so each must leave the other's requests alone. Answers arrive on the engine thread,
 * so a test has to run frames until they are delivered, and an object that must outlive a frame
 * has to be retained.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../support/LocalHttpServer.h"
#include "UtilTestSupport.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "env/ServerEnv.h"
#include "util/DownloadManger.h"
#include "util/NetDataLoader.h"

using engine::HttpClient;

namespace {

// Records the calls in the order they arrive and copies the path, so a test can look at it after
// the call has ended.
struct Handler : DownloadRespHandler {
    std::vector<std::pair<unsigned, std::string>> calls;
    void onDownloadFinish(unsigned int id, char* path) override { calls.emplace_back(id, path); }
};

struct Delegate : NetDataLoaderDelegate {
    // "null" for a null path.
    std::vector<std::pair<std::string, unsigned>> calls;
    void onNetDataLoader(const char* path, unsigned int tag) override {
        calls.emplace_back(path ? path : "null", tag);
    }
};

class Downloads : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Director::destroyInstance();
        auto* files = engine::FileUtils::getInstance();
        // Each test gets its own directory, so the cache starts empty and no picture stored by
        // another test can answer a request.
        files->setWritablePath(tmp.path());
        files->setSDCardPath("");
        png = utiltest::makePng(3, 2);
        auto count = [this](const httplib::Request& req) {
            // The server's handlers count on its own threads while the test reads from the engine
            // thread, so both sides take this lock.
            std::lock_guard<std::mutex> lock(hitsMutex);
            ++hits[req.path];
        };
        server.server.Get(R"(/pic/.*)",
                          [this, count](const httplib::Request& req, httplib::Response& res) {
                              count(req);
                              res.set_content(png, "image/png");
                          });
        server.server.Get(R"(/slow/.*)",
                          [this, count](const httplib::Request& req, httplib::Response& res) {
                              count(req);
                              // Keeps the request open until the test calls release(), so a test
                              // can act while a download is certain to be in progress.
                              server.hold();
                              res.set_content(png, "image/png");
                          });
        // The body is a real picture, so only the status can make the download fail.
        server.server.Get("/missing", [count](const httplib::Request& req, httplib::Response& res) {
            count(req);
            res.status = 404;
            res.set_content(utiltest::makePng(1, 1), "image/png");
        });
        server.server.Get("/text", [count](const httplib::Request& req, httplib::Response& res) {
            count(req);
            res.set_content("<html>not a picture</html>", "text/html");
        });
        // The header promises a picture but the body is empty, so the content type alone must not
        // decide.
        server.server.Get("/empty", [count](const httplib::Request& req, httplib::Response& res) {
            count(req);
            res.set_content("", "image/png");
        });
        ASSERT_TRUE(server.start());
    }

    // The manager goes before the client: while it lives, losing the client makes it start its
    // waiting requests on a new one, as RunningPlacesComeBackWhenTheClientEnds shows. The server
    // must be stopped here because its handlers use hits and hitsMutex, which are destroyed before
    // the server member.
    void TearDown() override {
        DownloadManger::destroyDownloadManger();
        HttpClient::destroyInstance();
        server.stop();
        engine::Director::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath("");
    }

    int hitCount(const std::string& path) {
        std::lock_guard<std::mutex> lock(hitsMutex);
        // A path that was never requested gives 0, as the map adds a zero entry for it.
        return hits[path];
    }

    static void frame() { engine::Director::getInstance()->mainLoop(1.0f / 60); }
    // Runs a frame first and then asks, so answers already queued are seen at once. With nothing
    // arriving it gives up after 5000 waits of 2 ms, about ten seconds, and returns false so that
    // the test fails instead of hanging.
    static bool pumpUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 5000; ++i) {
            frame();
            if (done()) return true;
            // The worker answers through the engine thread's queue: wait for that, bounded.
            engine::Director::getInstance()->getScheduler()->waitForPendingFunctions(
                std::chrono::milliseconds(2));
        }
        return false;
    }
    // Until every answer the client owes has been delivered.
    static bool settle() {
        // peekInstance does not make a client, so one that is gone counts as settled.
        return pumpUntil([] {
            HttpClient* c = HttpClient::peekInstance();
            return !c || c->getPendingCount() == 0;
        });
    }

    // The request belongs to the autorelease pool: after the next frame it lives on only if
    // something else has retained it.
    DownloadRequestInfo* task(unsigned id, const std::string& url, DownloadRespHandler* handler) {
        DownloadRequestInfo* r = DownloadRequestInfo::create();
        r->id = id;
        r->url = url;
        r->handler = handler;
        return r;
    }

    utiltest::TempDir tmp;
    testsupport::LocalHttpServer server;
    std::string png;
    std::mutex hitsMutex;
    std::map<std::string, int> hits;
};

TEST_F(Downloads, CacheNamesAreTheMd5sumOfTheUrl) {
    const std::string url = server.url("/pic/a.png?size=100");
    // The expected name comes from the md5sum tool, independent of the program's own MD5. printf
    // is used because it adds no newline, which would change the sum, and the quotes keep the
    // shell away from the "?".
    FILE* p = ::popen(("printf %s '" + url + "' | md5sum").c_str(), "r");
    ASSERT_NE(p, nullptr);
    // The 32 digits leave the last byte zero, which ends the string; the rest of md5sum's output
    // is not read.
    char sum[33] = {};
    ASSERT_EQ(std::fread(sum, 1, 32, p), 32u);
    ::pclose(p);
    EXPECT_EQ(NetDataLoader::getCachePath(url), tmp.path() + WRITEABLE_ROOT_DIR + "file/" + sum);

    Handler h;
    DownloadManger::sharedDownloadManger()->addTask(task(7, url, &h));
    ASSERT_TRUE(pumpUntil([&] { return !h.calls.empty(); }));
    EXPECT_EQ(h.calls[0], std::make_pair(7u, NetDataLoader::getCachePath(url)));
    EXPECT_EQ(utiltest::readText(h.calls[0].second), png);
}

TEST_F(Downloads, TheSameRequestTwiceDownloadsOnce) {
    Handler h;
    DownloadManger* m = DownloadManger::sharedDownloadManger();
    DownloadRequestInfo* once = task(1, server.url("/pic/once"), &h);
    m->addTask(once);
    m->addTask(once);
    m->addTask(task(2, server.url("/pic/twice"), &h));
    m->addTask(task(3, server.url("/pic/twice"), &h));
    m->addTask(nullptr);
    // Of the five calls, the repeated object and the null are ignored. Two separate requests for
    // one URL both count, because it is the object that is compared and not its URL.
    EXPECT_EQ(m->getRunningList().size(), 3u);
    ASSERT_TRUE(pumpUntil([&] { return h.calls.size() == 3; }));
    settle();
    EXPECT_EQ(hitCount("/pic/once"), 1);
    // Each of the two requests goes to the server: the manager does not answer the second from the
    // file the first one stores.
    EXPECT_EQ(hitCount("/pic/twice"), 2);
    EXPECT_TRUE(m->getRunningList().empty());
}

TEST_F(Downloads, AtMostFourRunAndTheNextStartsWhenOneEnds) {
    Handler h;
    DownloadManger* m = DownloadManger::sharedDownloadManger();
    std::vector<DownloadRequestInfo*> tasks;
    for (unsigned i = 1; i <= 6; ++i) {
        tasks.push_back(task(i, server.url("/slow/" + std::to_string(i)), &h));
        m->addTask(tasks.back());
    }
    EXPECT_EQ(m->getRunningList().size(), 4u);
    EXPECT_EQ(m->getWaitingList().size(), 2u);
    EXPECT_EQ(m->getRunningList().front(), tasks[0]);
    // Waiting until the server holds four requests gives a fifth the chance to show up, which
    // makes the zero count below mean something.
    ASSERT_TRUE(pumpUntil([&] { return server.heldCount() == 4; }));
    EXPECT_EQ(hitCount("/slow/5"), 0);

    // Cancelling frees the place within the call, so request 5 moves from the waiting list to the
    // end of the running list before any frame runs.
    m->cancelTask(tasks[0]);
    EXPECT_EQ(m->getRunningList().size(), 4u);
    EXPECT_EQ(m->getRunningList().back(), tasks[4]);
    ASSERT_TRUE(pumpUntil([&] { return server.heldCount() == 5; }));

    server.release();
    ASSERT_TRUE(pumpUntil([&] { return h.calls.size() == 5; }));
    // Lets every answer still owed arrive, so a late call for the cancelled request would show in
    // the list.
    settle();
    // The cancelled one tells nobody.
    std::vector<unsigned> ids;
    for (auto& c : h.calls) ids.push_back(c.first);
    // Downloads that run side by side may finish in any order.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<unsigned>{2, 3, 4, 5, 6}));
    EXPECT_TRUE(m->getRunningList().empty());
    EXPECT_TRUE(m->getWaitingList().empty());
}

TEST_F(Downloads, FailedDownloadsTellNobodyAndMakeRoom) {
    // Nothing releases "/slow/timeout", so this short limit is what ends it.
    HttpClient::getInstance()->setTimeoutForReadMs(200);
    Handler h;
    DownloadManger* m = DownloadManger::sharedDownloadManger();
    const std::string text = server.url("/text");
    // An older picture at the path of a body that is not one is removed.
    utiltest::writeText(NetDataLoader::getCachePath(text), png);
    for (const char* path : {"/missing", "/text", "/empty", "/slow/timeout"})
        m->addTask(task(1, server.url(path), &h));
    // The four requests above take all four places, so this one can start only after one of them
    // has failed and given its place back.
    m->addTask(task(2, server.url("/pic/after"), &h));
    ASSERT_TRUE(pumpUntil([&] { return !h.calls.empty(); }));
    // The good picture can arrive before the slow request times out, so the others must end before
    // the calls are counted.
    settle();
    ASSERT_EQ(h.calls.size(), 1u);
    EXPECT_EQ(h.calls[0].first, 2u);
    for (const char* path : {"/missing", "/text", "/empty", "/slow/timeout"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(utiltest::exists(NetDataLoader::getCachePath(server.url(path))));
    }
    EXPECT_TRUE(m->getRunningList().empty());
}

TEST_F(Downloads, DestroyingTheManagerCancelsOnlyItsOwnRequests) {
    Handler h;
    DownloadManger::sharedDownloadManger()->addTask(task(1, server.url("/slow/x"), &h));
    NetDataLoader* loader = NetDataLoader::create();
    // The pool lets go of the loader at the next frame, while its request is still open, so the
    // test keeps a reference of its own.
    loader->retain();
    Delegate d;
    loader->load(server.url("/slow/loader"), &d, 7);
    ASSERT_TRUE(pumpUntil([&] { return server.heldCount() == 2; }));
    DownloadManger::destroyDownloadManger();
    // The shared client stays, with the loader's request and without the manager's.
    ASSERT_NE(HttpClient::peekInstance(), nullptr);
    EXPECT_EQ(HttpClient::peekInstance()->getPendingCount(), 1u);
    server.release();
    ASSERT_TRUE(pumpUntil([&] { return d.calls.size() == 1; }));
    EXPECT_EQ(d.calls[0],
              std::make_pair(NetDataLoader::getCachePath(server.url("/slow/loader")), 7u));
    // Twenty more frames give a leftover answer for the cancelled request time to reach the
    // handler.
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_TRUE(h.calls.empty());
    // Asking for the shared manager after its destruction makes a new one, which must not inherit
    // the old lists.
    EXPECT_TRUE(DownloadManger::sharedDownloadManger()->getRunningList().empty());
    // A completion of a request the new manager never sent changes nothing either.
    DownloadManger::sharedDownloadManger()->onHttpRequestCompleted(nullptr, nullptr);
    loader->release();
}

TEST_F(Downloads, DownloadInfoHoldsItsRequest) {
    DownloadInfo* info = DownloadInfo::create();
    DownloadRequestInfo* a = task(1, "a", nullptr);
    DownloadRequestInfo* b = task(2, "b", nullptr);
    info->setRequest(a);
    // Setting the same request again must not change its count: the pool and info hold one
    // reference each, which makes 2. Setting b then drops the one from info and leaves 1.
    info->setRequest(a);
    EXPECT_EQ(a->getReferenceCount(), 2u);
    info->setRequest(b);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(info->getRequest(), b);
    frame();  // the pool drains: info goes and drops b, which the pool had too
}

TEST_F(Downloads, LoaderAnswersFromTheCacheAtOnceAndReloadAnswersTwice) {
    const std::string url = server.url("/pic/cached");
    utiltest::writeText(NetDataLoader::getCachePath(url), png);
    NetDataLoader* loader = NetDataLoader::create();
    loader->retain();
    Delegate d;
    loader->load(url, &d, 11);
    ASSERT_EQ(d.calls.size(), 1u);  // within the call
    EXPECT_EQ(d.calls[0], std::make_pair(NetDataLoader::getCachePath(url), 11u));
    settle();
    // The cached answer must not start a download behind the caller's back; settling first would
    // let such a request reach the server.
    EXPECT_EQ(hitCount("/pic/cached"), 0);

    // reload answers from the stored file within the call, which is the second answer, and again
    // after downloading, which is the third.
    loader->reload(url, &d, 12);
    EXPECT_EQ(d.calls.size(), 2u);
    ASSERT_TRUE(pumpUntil([&] { return d.calls.size() == 3; }));
    EXPECT_EQ(d.calls[2], std::make_pair(NetDataLoader::getCachePath(url), 12u));
    EXPECT_EQ(hitCount("/pic/cached"), 1);

    // Not cached: one download, then the path.
    const std::string fresh = server.url("/pic/fresh");
    // This tag does not fit a signed 32-bit int and has to come back unchanged.
    loader->load(fresh, &d, 4000000000u);
    // With nothing stored there is no answer within the call; the fourth comes after the download.
    EXPECT_EQ(d.calls.size(), 3u);
    ASSERT_TRUE(pumpUntil([&] { return d.calls.size() == 4; }));
    EXPECT_EQ(d.calls[3], std::make_pair(NetDataLoader::getCachePath(fresh), 4000000000u));
    EXPECT_EQ(utiltest::readText(NetDataLoader::getCachePath(fresh)), png);
    loader->release();
}

TEST_F(Downloads, LoaderReportsOnlyFilesThatAreThere) {
    // Ends the held "/slow/t" request, which nothing releases in this test.
    HttpClient::getInstance()->setTimeoutForReadMs(200);
    NetDataLoader* loader = NetDataLoader::create();
    loader->retain();
    Delegate d;
    loader->load(server.url("/missing"), &d, 1);
    loader->load(server.url("/slow/t"), &d, 2);
    loader->load(server.url("/text"), &d, 3);
    loader->load(server.url("/empty"), &d, 4);
    // Without a delegate there is nobody to tell, but the request must still run to its end.
    loader->load(server.url("/pic/x"), nullptr, 5);
    settle();
    // The answers come in no fixed order, so they are sorted by tag before they are compared.
    std::sort(d.calls.begin(), d.calls.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    // A failed answer tells nobody; a body that is not a picture is no file to report.
    EXPECT_EQ(d.calls, (std::vector<std::pair<std::string, unsigned>>{{"null", 3}, {"null", 4}}));
    EXPECT_FALSE(utiltest::exists(NetDataLoader::getCachePath(server.url("/text"))));
    loader->release();
}

TEST_F(Downloads, ADelegateDestroyedBeforeItsAnswerIsNotCalled) {
    NetDataLoader* loader = NetDataLoader::create();
    loader->retain();
    auto gone = std::make_unique<Delegate>();
    loader->load(server.url("/slow/d"), gone.get(), 1);
    // The request must have reached the server before the delegate goes, so that its answer is
    // still to come.
    ASSERT_TRUE(pumpUntil([&] { return server.heldCount() == 1; }));
    // Delegate does nothing about its open request when it is destroyed, so noticing that it is
    // gone has to happen behind the NetDataLoaderDelegate interface.
    gone.reset();
    // Another delegate made now may well sit at the same address.
    Delegate other;
    server.release();
    settle();
    EXPECT_TRUE(other.calls.empty());
    // The picture is still not stored on behalf of a delegate that is gone.
    EXPECT_FALSE(utiltest::exists(NetDataLoader::getCachePath(server.url("/slow/d"))));
    loader->release();
}

TEST_F(Downloads, ALoaderThatGoesLeavesEverybodyElsesDownloads) {
    Handler h;
    DownloadManger* m = DownloadManger::sharedDownloadManger();
    m->addTask(task(1, server.url("/slow/m"), &h));
    ASSERT_TRUE(pumpUntil([&] { return server.heldCount() == 1; }));

    NetDataLoader* loader = NetDataLoader::create();
    loader->retain();
    Delegate d;
    loader->load(server.url("/pic/l"), &d, 1);
    ASSERT_TRUE(pumpUntil([&] { return d.calls.size() == 1; }));
    loader->release();  // its request is done: the loader goes now
    frame();
    // The manager's request is still held at the server, so the loader must not take the shared
    // client with it when it goes. The completion below shows that the request survived.
    EXPECT_NE(HttpClient::peekInstance(), nullptr);

    server.release();
    ASSERT_TRUE(pumpUntil([&] { return h.calls.size() == 1; }));
    EXPECT_EQ(h.calls[0].first, 1u);
    EXPECT_TRUE(m->getRunningList().empty());
}

// However a request ends, even with the whole client gone under it, its running place comes
// back: the queue never jams.
TEST_F(Downloads, RunningPlacesComeBackWhenTheClientEnds) {
    // Five requests fill the four places and leave one waiting, so the test sees both the places
    // being given back and the queue moving on.
    Handler h;
    DownloadManger* m = DownloadManger::sharedDownloadManger();
    for (unsigned i = 1; i <= 5; ++i)
        m->addTask(task(i, server.url("/slow/" + std::to_string(i)), &h));
    ASSERT_TRUE(pumpUntil([&] { return server.heldCount() == 4; }));
    EXPECT_EQ(m->getWaitingList().size(), 1u);
    // The four open requests end within this call and their handlers hear nothing. The fifth
    // starts during the frames that follow, on a client made for it.
    HttpClient::destroyInstance();
    EXPECT_TRUE(m->getRunningList().empty()) << "the four dropped requests let go at once";
    server.release();
    ASSERT_TRUE(pumpUntil([&] { return h.calls.size() == 1; }));
    EXPECT_EQ(h.calls[0].first, 5u) << "the waiting one started on a new client";
    settle();
    EXPECT_TRUE(m->getRunningList().empty());
    EXPECT_TRUE(m->getWaitingList().empty());
}

// A picture larger than the pictures' own bound is refused (stored nowhere, its place freed),
// though the client takes far larger answers.
TEST_F(Downloads, PictureDownloadsHaveTheirOwnSizeBound) {
    // The data starts with a valid picture and exceeds the bound by that picture's length, so it
    // can be refused only for its size.
    const std::string huge = png + std::string(NetDataLoader::kMaxPictureBytes, '\0');
    // The handler keeps its own copy because the server runs until TearDown, after this test's
    // locals are gone.
    server.server.Get("/huge", [huge](const httplib::Request&, httplib::Response& res) {
        res.set_content(huge, "image/png");
    });
    Handler h;
    DownloadManger* m = DownloadManger::sharedDownloadManger();
    m->addTask(task(1, server.url("/huge"), &h));
    m->addTask(task(2, server.url("/pic/small"), &h));
    NetDataLoader* loader = NetDataLoader::create();
    loader->retain();
    Delegate d;
    loader->load(server.url("/huge"), &d, 3);
    ASSERT_TRUE(pumpUntil([&] { return h.calls.size() == 1; }));
    // The small picture may be done first, so both requests for the huge one must end before the
    // checks.
    settle();
    EXPECT_EQ(h.calls[0].first, 2u);
    // Too much data counts as a failed download, so the delegate is not called at all, unlike a
    // complete answer that is no picture, which it is told of with a null path.
    EXPECT_TRUE(d.calls.empty()) << "a failed download tells nobody";
    EXPECT_FALSE(utiltest::exists(NetDataLoader::getCachePath(server.url("/huge"))));
    EXPECT_TRUE(m->getRunningList().empty());
    loader->release();
}

}  // namespace
