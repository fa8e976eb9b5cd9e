/*
 * Runs the engine's HTTP client against a server on this machine and checks how each request ends:
 * answered, failed, timed out or cancelled. A worker does the transfer and queues the answer for
 * the engine thread, where a frame runs the callback, which copies the response into an Answer. A
 * test therefore has to keep running frames while it waits, and its Answer has to outlive the
 * request. The /slow route holds its reply back, so that tests can act while a transfer is under
 * way.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "../support/LocalHttpServer.h"
#include "EngineTestSupport.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

namespace {

// What a callback saw, copied out so that it can be checked after the response is gone. The code
// starts at -1 because 0 is a real outcome: a request that got no HTTP status.
struct Answer {
    int calls = 0;
    bool succeed = false;
    long code = -1;
    std::string body;
    std::string error;
    std::string tag;
    bool onEngineThread = false;
    HttpRequest* request = nullptr;
};

// A callback target that counts its answers and says when it is destroyed.
class Target : public engine::Ref {
  public:
    explicit Target(bool* destroyed, std::function<void()> onDestroy = {})
        : m_destroyed(destroyed), m_onDestroy(std::move(onDestroy)) {}
    // The flag is set before the hook runs, so it already holds if the hook ends the client.
    ~Target() override {
        *m_destroyed = true;
        if (m_onDestroy) m_onDestroy();
    }
    void onAnswer(HttpClient*, HttpResponse*) { ++calls; }
    int calls = 0;

  private:
    // Borrowed: the flag has to outlive the target, since the destructor writes to it.
    bool* m_destroyed;
    std::function<void()> m_onDestroy;
};

class HttpClientTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The test's own thread runs the frames, so its id stands for the engine thread.
        engineThread = std::this_thread::get_id();
        server.server.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("hi " + req.get_header_value("X-Zoro"), "text/plain");
        });
        server.server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body, "application/octet-stream");
        });
        server.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        // Blocks in hold() until the test releases the server. heldCount() tells a test how many
        // requests have got this far.
        server.server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            server.hold();
            res.set_content("late", "text/plain");
        });
        server.server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(100000, 'x'), "text/plain");
        });
        ASSERT_TRUE(server.start());
    }
    void TearDown() override {
        // The client goes first, while its server is still up. Requests left over point at Answers
        // that ended with the test body, so no frame may run before the client has dropped them.
        HttpClient::destroyInstance();
        server.stop();
        EngineTest::TearDown();
    }

    // Builds an autoreleased request, which the caller sends without releasing it. The Answer is
    // held by plain pointer and must stay in place until the callback has run or the client is
    // destroyed.
    HttpRequest* request(const std::string& url, Answer* answer,
                         HttpRequest::Type type = HttpRequest::Type::GET) {
        auto* r = new HttpRequest();
        r->setUrl(url);
        r->setRequestType(type);
        r->setResponseCallback([this, answer](HttpClient* client, HttpResponse* response) {
            EXPECT_EQ(client, HttpClient::peekInstance());
            ++answer->calls;
            answer->onEngineThread = std::this_thread::get_id() == engineThread;
            answer->succeed = response->isSucceed();
            answer->code = response->getResponseCode();
            // Copied as a range, so zero bytes in the body survive.
            answer->body.assign(response->getResponseData()->begin(),
                                response->getResponseData()->end());
            answer->error = response->getErrorBuffer();
            answer->tag = response->getHttpRequest()->getTag();
            answer->request = response->getHttpRequest();
        });
        r->autorelease();
        return r;
    }

    // Runs frames until done() holds, waiting between frames for the worker to answer.
    bool pumpUntil(const std::function<bool()>& done) {
        // Bounded, so a lost answer fails the test instead of hanging it: 5000 waits of at most 2
        // ms come to 10 seconds, besides the frames themselves.
        for (int i = 0; i < 5000; ++i) {
            frame();
            if (done()) return true;
            // The worker answers through the engine thread's queue: wait for that, bounded.
            engine::Director::getInstance()->getScheduler()->waitForPendingFunctions(
                std::chrono::milliseconds(2));
        }
        return false;
    }

    testsupport::LocalHttpServer server;
    std::thread::id engineThread;
};

TEST_F(HttpClientTest, GetWithHeadersAndTagAnswersOnTheEngineThread) {
    Answer a;
    HttpRequest* r = request(server.url("/hello"), &a);
    r->setHeaders({"X-Zoro: box"});
    r->setTag("head_7");
    HttpClient::getInstance()->send(r);
    // No frame has run since the send, so the answer cannot have been handed over yet, however
    // quick the server is.
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return a.calls > 0; }));
    EXPECT_TRUE(a.succeed);
    EXPECT_EQ(a.code, 200);
    EXPECT_EQ(a.body, "hi box");
    EXPECT_EQ(a.tag, "head_7");
    EXPECT_EQ(a.request, r);
    EXPECT_TRUE(a.onEngineThread);
    // A few more frames would show an answer delivered twice.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
}

TEST_F(HttpClientTest, PostSendsItsDataWhole) {
    Answer a;
    HttpRequest* r = request(server.url("/echo"), &a, HttpRequest::Type::POST);
    // 12 characters of text, a zero byte and 0xff make 14. Without the length the string would end
    // at the zero byte.
    const std::string data("json=1&text=\0\xff", 14);
    r->setRequestData(data.data(), data.size());
    HttpClient::getInstance()->send(r);
    ASSERT_TRUE(pumpUntil([&] { return a.calls > 0; }));
    EXPECT_TRUE(a.succeed);
    EXPECT_EQ(a.body, data);
}

TEST_F(HttpClientTest, FailuresAnswerOnceAsFailed) {
    // A port nobody listens on: bind one and close it again.
    testsupport::LocalHttpServer closed;
    ASSERT_TRUE(closed.start());
    const std::string refused = closed.url("/x");
    closed.stop();

    // Far below the 100000 bytes of /big, yet ample for the 4 bytes of "nope".
    HttpClient::getInstance()->setMaxResponseSize(1000);
    // The code is 0 where no HTTP status arrives. The entry with 200 is the oversized body, whose
    // status is not compared below; an empty body here leaves only the size bound to check.
    struct Case {
        std::string url;
        HttpRequest::Type type;
        long code;
        std::string body;
    };
    const Case cases[] = {
        {server.url("/missing"), HttpRequest::Type::GET, 404, "nope"},
        {refused, HttpRequest::Type::GET, 0, ""},
        {server.url("/big"), HttpRequest::Type::GET, 200, ""},
        {"file:///etc/hostname", HttpRequest::Type::GET, 0, ""},
        {"", HttpRequest::Type::GET, 0, ""},
        {server.url("/hello"), HttpRequest::Type::UNKNOWN, 0, ""},
    };
    // Sized up front, because the callbacks keep pointers to its elements and growing it would
    // move them.
    std::vector<Answer> answers(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        HttpClient::getInstance()->send(request(cases[i].url, &answers[i], cases[i].type));
    ASSERT_TRUE(pumpUntil([&] { return HttpClient::getInstance()->getPendingCount() == 0; }));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].url);
        EXPECT_EQ(answers[i].calls, 1);
        EXPECT_FALSE(answers[i].succeed);
        EXPECT_FALSE(answers[i].error.empty());
        // A body cut off for its size is not handed over in part.
        if (cases[i].code != 200) {
            EXPECT_EQ(answers[i].code, cases[i].code);
        }
        EXPECT_LE(answers[i].body.size(), 1000u);
        if (!cases[i].body.empty()) {
            EXPECT_EQ(answers[i].body, cases[i].body);
        }
    }
}

TEST_F(HttpClientTest, ASilentServerTimesOut) {
    HttpClient::getInstance()->setTimeoutForReadMs(200);
    Answer a;
    HttpClient::getInstance()->send(request(server.url("/slow"), &a));
    ASSERT_TRUE(pumpUntil([&] { return a.calls > 0; }));
    EXPECT_FALSE(a.succeed);
    EXPECT_EQ(a.code, 0);
    EXPECT_FALSE(a.error.empty());
    // The request did reach the server, so it failed waiting for the reply and not while
    // connecting.
    EXPECT_EQ(server.heldCount(), 1);
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsWithoutCallingBack) {
    bool destroyed = false;
    // Each reference is dropped once the next holder has its own: the request keeps the target,
    // the client keeps the request. Destroying the client is then what ends both.
    auto* target = new Target(&destroyed);
    auto* slow = new HttpRequest();
    slow->setUrl(server.url("/slow"));
    slow->setRequestType(HttpRequest::Type::GET);
    slow->setResponseCallback(target, &Target::onAnswer);
    target->release();  // the request keeps it alive
    HttpClient::getInstance()->send(slow);
    slow->release();
    // Waits until the server holds the request, so the client is destroyed in the middle of a
    // transfer.
    ASSERT_TRUE(pumpUntil([&] { return server.heldCount() == 1; }));
    EXPECT_FALSE(destroyed);
    // An answer that is already on its way to the engine thread is dropped as well.
    Answer early;
    // This request fails by its type. No frame runs before the client is destroyed, so its answer
    // cannot be delivered first.
    HttpClient::getInstance()->send(request(server.url("/x"), &early, HttpRequest::Type::UNKNOWN));

    HttpClient::destroyInstance();
    EXPECT_TRUE(destroyed);  // released with its request, without an answer
    // peekInstance() looks without creating; getInstance() would start a new client here.
    EXPECT_EQ(HttpClient::peekInstance(), nullptr);
    // Lets the held handler finish only now; the frames that follow would bring up any stray
    // answer.
    server.release();
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(early.calls, 0);

    // The next use starts a new client.
    Answer later;
    HttpClient::getInstance()->send(request(server.url("/hello"), &later));
    ASSERT_TRUE(pumpUntil([&] { return later.calls > 0; }));
    EXPECT_TRUE(later.succeed);
}

// One user's requests go without touching the client or anybody else's.
TEST_F(HttpClientTest, ACancelledRequestIsReleasedUnansweredAndTheRestGoOn) {
    bool destroyed = false;
    auto* target = new Target(&destroyed);
    auto* slow = new HttpRequest();
    slow->setUrl(server.url("/slow"));
    slow->setRequestType(HttpRequest::Type::GET);
    slow->setResponseCallback(target, &Target::onAnswer);
    target->release();
    Answer other;
    HttpClient* client = HttpClient::getInstance();
    const uint64_t id = client->send(slow);
    slow->release();
    client->send(request(server.url("/slow"), &other));
    // Both transfers are under way at once, so cancelling one has to leave the other running.
    ASSERT_TRUE(pumpUntil([&] { return server.heldCount() == 2; }));
    client->cancel(id);
    EXPECT_TRUE(destroyed) << "released at once";
    EXPECT_EQ(client->getPendingCount(), 1u);
    client->cancel(id);       // twice, and
    client->cancel(id + 99);  // unknown: nothing
    server.release();
    ASSERT_TRUE(pumpUntil([&] { return other.calls > 0; }));
    EXPECT_TRUE(other.succeed);
    EXPECT_EQ(HttpClient::peekInstance(), client);
}

TEST_F(HttpClientTest, ARequestsOwnBodyBoundIsKeptBelowTheClients) {
    // Both requests fetch the same 100000 bytes. Only the first has its own bound of 50000, so the
    // same body fails there and arrives whole in the other.
    Answer capped, free;
    HttpRequest* small = request(server.url("/big"), &capped);
    small->setMaxResponseSize(50000);
    HttpClient::getInstance()->send(small);
    HttpClient::getInstance()->send(request(server.url("/big"), &free));
    ASSERT_TRUE(pumpUntil([&] { return capped.calls > 0 && free.calls > 0; }));
    EXPECT_FALSE(capped.succeed);
    EXPECT_EQ(capped.error, "response too large");
    EXPECT_TRUE(free.succeed);
    EXPECT_EQ(free.body.size(), 100000u);
}

TEST_F(HttpClientTest, ATargetThatEndsTheClientWhenItGoesIsSafe) {
    // A callback target whose end ends the client: that may happen while the client releases
    // its requests, or inside an answer.
    bool destroyed = false;
    // Two requests share this target, so it dies when the last of them lets go. That happens
    // inside destroyInstance() below, and the hook then calls destroyInstance() a second time from
    // within the first.
    auto* target = new Target(&destroyed, [] { HttpClient::destroyInstance(); });
    for (const char* path : {"/slow", "/slow"}) {
        auto* r = new HttpRequest();
        r->setUrl(server.url(path));
        r->setRequestType(HttpRequest::Type::GET);
        r->setResponseCallback(target, &Target::onAnswer);
        HttpClient::getInstance()->send(r);
        r->release();
    }
    target->release();
    ASSERT_TRUE(pumpUntil([&] { return server.heldCount() == 2; }));
    HttpClient::destroyInstance();
    EXPECT_TRUE(destroyed);

    Answer a;
    HttpRequest* r = request(server.url("/hello"), &a);
    // Replaces the callback set by request(), so only the count is filled in. The client is
    // destroyed while it is still delivering this answer.
    r->setResponseCallback([&a](HttpClient*, HttpResponse*) {
        ++a.calls;
        HttpClient::destroyInstance();
    });
    HttpClient::getInstance()->send(r);
    // The condition reads only the count: asking getInstance() here would start a new client and
    // spoil the check below.
    ASSERT_TRUE(pumpUntil([&] { return a.calls > 0; }));
    EXPECT_EQ(HttpClient::peekInstance(), nullptr);
}

}  // namespace
