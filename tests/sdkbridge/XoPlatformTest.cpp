// The SDK bridge over real JNI with the SDK's Java stand-in: calls into Java, result objects
// read into records, delivery on the engine thread, the pending slots.
#include <android/LogCapture.h>

#include <functional>
#include <thread>

#include "SdkTestSupport.h"
#include "sdkbridge/SVMessage.h"

using namespace sdktest;

namespace {

// Keeps what it is given and on which thread.
class RecordingObserver : public XoPlatformObserver {
  public:
    // Results arrive by reference, so the lists keep copies that the test can still read after the
    // callback returns.
    void OnLoginNotify(loginRet_& r) override {
        logins.push_back(r);
        // Only logins note the thread, which is enough for the tests that compare it with their
        // own.
        thread = std::this_thread::get_id();
    }
    void OnShareNotify(ShareRet& r) override { shares.push_back(r); }
    void OnWakeupNotify(WakeupRet& r) override { wakeups.push_back(r); }
    void OnAddSVCardNotify(CardRet& r) override { cards.push_back(r); }
    void OnRelationNotify(RelationRet& r) override { relations.push_back(r); }
    void OnLocationNotify(RelationRet& r) override { nearby.push_back(r); }
    void OnLocationGotNotify(LocationRet& r) override { locations.push_back(r); }
    // Flag and text are folded into one string, so flag 4 with "x" becomes "4:x" and a whole list
    // can be compared at once.
    void OnFeedbackNotify(int flag, std::string desc) override {
        feedback.push_back(std::to_string(flag) + ":" + desc);
    }
    // This one answers rather than records, and it is asked on the SDK's thread, so the text
    // should not be changed while a crash notice is under way.
    std::string OnCrashExtMessageNotify() override { return crashText; }

    std::vector<loginRet_> logins;
    std::vector<ShareRet> shares;
    std::vector<WakeupRet> wakeups;
    std::vector<CardRet> cards;
    std::vector<RelationRet> relations;
    std::vector<RelationRet> nearby;
    std::vector<LocationRet> locations;
    std::vector<std::string> feedback;
    // Not empty, so an answer from this observer differs from the "" given when none is
    // registered.
    std::string crashText = "crash-text";
    // A default id equals no running thread's id, so the comparison fails if no login ever
    // arrived.
    std::thread::id thread;
};

// XoPlatform, SdkState and the Director outlive a single test, so the fixture resets them on both
// sides of it. Tests may then assume no observer, no pending result and default Java answers.
class XoPlatformTest : public testing::Test {
  protected:
    void SetUp() override {
        // Comes first, because Java code that runs later may call the natives, and those are not
        // found until they are registered.
        bindNatives();
        engine::Director::destroyInstance();
        zorotest::HostStub::reset();
        SdkStub::reset();
        // Set again for each test, because the bridge is one shared instance and answers only
        // defaults while its VM is null.
        XoPlatform::GetInstance()->init(JniHelper::getJavaVM());
        XoPlatform::GetInstance()->resetState();
    }
    void TearDown() override {
        // Late results are waited for and run while the observer member is still alive. If
        // resetState came first, something posted by this test could still turn up in the next
        // one.
        SdkStub::awaitSdkThread();
        frame();
        XoPlatform::GetInstance()->resetState();
        SdkStub::reset();
        engine::Director::destroyInstance();
    }
    XoPlatform* sdk() { return XoPlatform::GetInstance(); }
    // Drops const to fit the SDK's parameter type; the callee must not write to the text.
    unsigned char* u(const char* s) {
        return reinterpret_cast<unsigned char*>(const_cast<char*>(s));
    }
    RecordingObserver observer;
};

// Three login objects go through the same export and are then delivered by a single frame. They
// cover null texts, a filled token list and a null token list.
TEST_F(XoPlatformTest, LoginRecordConversions) {
    RecordingObserver& o = observer;
    sdk()->XoSetObserver(&o);
    {
        // A null text reads as "", an empty token list stays empty.
        JavaObject ret("com/corvane/tovik/api/LoginRet");
        // The flag of 1001 is not zero, yet the record is expected to come through with its other
        // fields intact.
        ret.i("flag", 1001).s("desc", nullptr).i("platform", 2).s("open_id", "o-1");
        ret.s("user_id", nullptr).s("pf", "PF-SECRET").s("pf_key", nullptr);
        // Called directly as a C function on the test thread, with null where Java would pass the
        // class. The Java object's local reference is deleted at the end of this block, before
        // frame(), so the export has to read the fields before it returns.
        Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnLoginNotify(env(), nullptr, ret.get());
    }
    {
        JavaObject ret("com/corvane/tovik/api/LoginRet");
        ret.i("flag", 0).s("desc", "ok").i("platform", 1).s("open_id", "o-2");
        JavaObject t1("com/corvane/tovik/api/TokenRet");
        // 5000000000 is above 4294967295, the largest unsigned 32-bit value, so it survives only
        // if the expiration stays 64 bits wide all the way.
        t1.i("type", 3).s("value", "tok-a").j("expiration", 5000000000LL);
        JavaObject t2("com/corvane/tovik/api/TokenRet");
        // A null value inside a token must read as "" just as at the top level, and -1 must keep
        // its sign.
        t2.i("type", 5).s("value", nullptr).j("expiration", -1);
        ret.add("token", t1).add("token", t2);
        Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnLoginNotify(env(), nullptr, ret.get());
    }
    {
        // A null Vector reads as no tokens.
        JavaObject ret("com/corvane/tovik/api/LoginRet");
        // The field itself is null here, while the first object kept the Vector its constructor
        // gave it.
        ret.nullVector("token");
        Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnLoginNotify(env(), nullptr, ret.get());
    }
    // Nothing reaches the observer before the engine thread runs.
    EXPECT_TRUE(o.logins.empty());
    // Runs the three queued deliveries in the order in which the exports were called, which the
    // indexes below depend on.
    frame();
    // ASSERT rather than EXPECT, since the lines below index into the list and would read past its
    // end.
    ASSERT_EQ(o.logins.size(), 3u);
    EXPECT_EQ(o.logins[0].flag, 1001);
    EXPECT_EQ(o.logins[0].desc, "");
    EXPECT_EQ(o.logins[0].platform, 2);
    EXPECT_EQ(o.logins[0].open_id, "o-1");
    EXPECT_EQ(o.logins[0].user_id, "");
    EXPECT_EQ(o.logins[0].pf, "PF-SECRET");
    EXPECT_EQ(o.logins[0].pf_key, "");
    EXPECT_TRUE(o.logins[0].token.empty());
    ASSERT_EQ(o.logins[1].token.size(), 2u);
    EXPECT_EQ(o.logins[1].token[0].type, 3);
    EXPECT_EQ(o.logins[1].token[0].value, "tok-a");
    EXPECT_EQ(o.logins[1].token[0].expiration, 5000000000LL);
    EXPECT_EQ(o.logins[1].token[1].value, "");
    EXPECT_EQ(o.logins[1].token[1].expiration, -1);
    EXPECT_TRUE(o.logins[2].token.empty());
    // The delivery ran inside frame(), so the callback's thread is the test's own.
    EXPECT_EQ(o.thread, std::this_thread::get_id());
}

// Covers the relation, nearby, location, card, wakeup and feedback results in one frame. The
// observer keeps a separate list for each kind, so a result routed to the wrong callback shows up
// as a wrong size.
TEST_F(XoPlatformTest, OtherRecordConversions) {
    sdk()->XoSetObserver(&observer);
    {
        JavaObject ret("com/corvane/tovik/api/RelationRet");
        ret.i("flag", 0).s("desc", nullptr);
        JavaObject a("com/corvane/tovik/api/PersonInfo");
        // The Java distance is a float and the record's is a whole number, so 2.9 and -3.7 show
        // how the fraction is dropped.
        a.s("nickName", "甲").s("openId", "f-1").z("isFriend", true).f("distance", 2.9f);
        a.s("lang", "zh").s("country", "CN").s("gpsCity", "深圳");
        JavaObject b("com/corvane/tovik/api/PersonInfo");
        // Person b leaves openId and the locale texts unset and has a null name, so a partly
        // filled person must still be added to the list.
        b.s("nickName", nullptr).f("distance", -3.7f);
        ret.add("persons", a).add("persons", b);
        // The same Java object is passed to both relation exports, so any difference between the
        // two records comes from how they are read.
        Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnRelationNotify(env(), nullptr,
                                                                            ret.get());
        // The nearby list is read without the locale fields.
        Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnLocationNotify(env(), nullptr,
                                                                            ret.get());
    }
    {
        JavaObject ret("com/corvane/tovik/api/LocationRet");
        // Both numbers have exact binary forms (113.5 and -22.25). The negative latitude also
        // checks the sign, and two different values reveal swapped fields.
        ret.i("flag", 7).d("longitude", 113.5).d("latitude", -22.25);
        Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnLocationGotNotify(env(), nullptr,
                                                                               ret.get());
    }
    {
        JavaObject ret("com/corvane/tovik/api/CardRet");
        ret.i("platform", 1).i("flag", 0).s("sv_card_list", "c1");
        JavaObject kv("com/corvane/tovik/api/KVPair");
        // A pair with a null value must stay in the list with an empty value instead of being
        // skipped.
        kv.s("key", "k").s("value", nullptr);
        ret.add("extInfo", kv);
        Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnAddSVCardNotify(env(), nullptr,
                                                                             ret.get());
    }
    {
        JavaObject ret("com/corvane/tovik/api/WakeupRet");
        // A nonzero wakeup flag is passed on unchanged along with the rest of the record; it does
        // not cause the result to be dropped.
        ret.i("flag", 3002).i("platform", 2).s("open_id", "w-1").s("messageExt", nullptr);
        JavaObject kv("com/corvane/tovik/api/KVPair");
        kv.s("key", "platformdata").s("value", "abc");
        ret.add("extInfo", kv);
        Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnWakeupNotify(env(), nullptr,
                                                                          ret.get());
    }
    LocalString desc("反馈");
    Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnFeedbackNotify(env(), nullptr, 4,
                                                                        desc.ref);
    // A null description is still a feedback result, so it is delivered as "5:" with an empty
    // text.
    Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnFeedbackNotify(env(), nullptr, 5, nullptr);
    frame();
    ASSERT_EQ(observer.relations.size(), 1u);
    const RelationRet& r = observer.relations[0];
    EXPECT_EQ(r.desc, "");
    ASSERT_EQ(r.persons.size(), 2u);
    EXPECT_EQ(r.persons[0].nickName, "甲");
    EXPECT_TRUE(r.persons[0].isFriend);
    EXPECT_EQ(r.persons[0].distance, 2);   // truncated toward zero
    // Rounding down would give 2 for 2.9 as well, so only the negative value can tell the two
    // rules apart: down is -4, toward zero is -3.
    EXPECT_EQ(r.persons[1].distance, -3);  // not rounded down
    EXPECT_EQ(r.persons[0].gpsCity, "深圳");
    EXPECT_EQ(r.persons[1].nickName, "");
    ASSERT_EQ(observer.nearby.size(), 1u);
    EXPECT_EQ(observer.nearby[0].persons[0].openId, "f-1");
    // The Java object carried "zh" here and a city below, and the relation record kept that city.
    // Both are empty in the nearby record, so they were left unread on this path.
    EXPECT_EQ(observer.nearby[0].persons[0].lang, "");
    EXPECT_EQ(observer.nearby[0].persons[0].gpsCity, "");
    ASSERT_EQ(observer.locations.size(), 1u);
    EXPECT_EQ(observer.locations[0].flag, 7);
    EXPECT_DOUBLE_EQ(observer.locations[0].longitude, 113.5);
    EXPECT_DOUBLE_EQ(observer.locations[0].latitude, -22.25);
    ASSERT_EQ(observer.cards.size(), 1u);
    EXPECT_EQ(observer.cards[0].sv_card_list, "c1");
    ASSERT_EQ(observer.cards[0].extInfo.size(), 1u);
    EXPECT_EQ(observer.cards[0].extInfo[0].value, "");
    ASSERT_EQ(observer.wakeups.size(), 1u);
    EXPECT_EQ(observer.wakeups[0].flag, 3002);
    EXPECT_EQ(observer.wakeups[0].messageExt, "");
    ASSERT_EQ(observer.wakeups[0].extInfo.size(), 1u);
    EXPECT_EQ(observer.wakeups[0].extInfo[0].key, "platformdata");
    EXPECT_EQ(observer.wakeups[0].extInfo[0].value, "abc");
    // Compares size, order and texts in one step, including the entry made from the null
    // description.
    EXPECT_EQ(observer.feedback, (std::vector<std::string>{"4:反馈", "5:"}));
}

// With no observer registered, a wakeup and a login each wait in a slot with a pending flag. A
// registration hands over at most one of them, the wakeup before the login, and lowers that flag.
TEST_F(XoPlatformTest, PendingSlotsDeliverTheWakeupFirstAndEachOnce) {
    SdkStub::wakeup(0, 1, "w-open", "", "");
    // With a stored login in place, the XoLogin call for ePlatform_None below ends in a login
    // result, which is what fills the login slot.
    SdkStub::storeLogin(1, 0);
    sdk()->XoLogin(ePlatform_None);
    deliver();
    // A second round picks up anything that was posted only after the first wait had ended.
    deliver();
    EXPECT_TRUE(sdk()->isWakeupPending());
    EXPECT_TRUE(sdk()->isLoginPending());

    // The delivery happens inside this call: no frame runs between it and the checks below.
    sdk()->XoSetObserver(&observer);
    EXPECT_EQ(observer.wakeups.size(), 1u);
    EXPECT_EQ(observer.logins.size(), 0u);  // waits for the next registration
    EXPECT_TRUE(sdk()->isLoginPending());
    // Registering the same observer again is enough to fetch the login, because the wakeup flag is
    // already down.
    sdk()->XoSetObserver(&observer);
    ASSERT_EQ(observer.logins.size(), 1u);
    EXPECT_EQ(observer.logins[0].open_id, "zoro-player-1");
    // Both flags are down now, so a third registration must leave the two counts at one.
    sdk()->XoSetObserver(&observer);
    EXPECT_EQ(observer.wakeups.size(), 1u);
    EXPECT_EQ(observer.logins.size(), 1u);
    // The slots keep their contents; only the flags said "deliver".
    EXPECT_EQ(sdk()->getWakeup().open_id, "w-open");
    EXPECT_FALSE(sdk()->isWakeupPending());
    EXPECT_FALSE(sdk()->isLoginPending());
}

// A slot holds one result and is not a queue: with "first" and "second" arriving before
// registration, only "second" is delivered.
TEST_F(XoPlatformTest, ASecondResultBeforeRegistrationReplacesTheFirst) {
    SdkStub::wakeup(0, 1, "first", "", "");
    SdkStub::wakeup(0, 1, "second", "", "");
    deliver();
    sdk()->XoSetObserver(nullptr);  // refused, delivers nothing
    // A refused null must not use up the waiting result, otherwise the real observer below would
    // get nothing.
    EXPECT_TRUE(sdk()->isWakeupPending());
    sdk()->XoSetObserver(&observer);
    ASSERT_EQ(observer.wakeups.size(), 1u);
    EXPECT_EQ(observer.wakeups[0].open_id, "second");
}

// Logins and wakeups that arrive through the SDK's observer wait for a registration, but shares
// have no slot. The crash notice cannot wait either, since its caller needs an answer at once.
TEST_F(XoPlatformTest, AShareWithoutObserverIsDroppedAndTheCrashNoticeAnswersEmpty) {
    unsigned char bytes[] = {1, 2, 3, 4};
    sdk()->XoSendToSarvo(u("t"), u("d"), u("MSG_INVITE"), bytes, 4, u("ext"));
    deliver();
    // The share result must not raise either of the other kinds' flags.
    EXPECT_FALSE(sdk()->isLoginPending());
    EXPECT_FALSE(sdk()->isWakeupPending());
    SdkStub::crash();
    // Only the SDK's thread is waited for and no frame is run, because the answer is given on that
    // thread.
    SdkStub::awaitSdkThread();
    EXPECT_EQ(SdkStub::lastCrashMessage(), "");

    sdk()->XoSetObserver(&observer);
    // The frame comes after the registration, so a share that was still queued somewhere would
    // show up in the list now.
    frame();
    EXPECT_TRUE(observer.shares.empty());
    // With an observer the SDK's thread gets the observer's text at once.
    SdkStub::crash();
    SdkStub::awaitSdkThread();
    EXPECT_EQ(SdkStub::lastCrashMessage(), "crash-text");
}

// The host activity has login and share exports of its own. Their login differs from the SDK
// observer's in one point: without an observer it does not fill the pending slot.
TEST_F(XoPlatformTest, TheHostActivitysLoginWithoutObserverIsDropped) {
    JavaObject ret("com/corvane/tovik/api/LoginRet");
    ret.i("flag", 0).i("platform", 1);
    Java_com_corvane_zidovaz_xq_tv_ActivityMain_nativeOnLoginNotify(env(), nullptr, ret.get());
    // The observer is looked for when the frame runs, so the frame must come before the
    // registration to exercise the path without one.
    frame();
    EXPECT_FALSE(sdk()->isLoginPending());
    sdk()->XoSetObserver(&observer);
    Java_com_corvane_zidovaz_xq_tv_ActivityMain_nativeOnLoginNotify(env(), nullptr, ret.get());
    JavaObject share("com/corvane/tovik/api/ShareRet");
    // A share result with flag -1 and a null text is still a valid record and must reach the
    // observer.
    share.i("flag", -1).s("extInfo", nullptr);
    Java_com_corvane_zidovaz_xq_tv_ActivityMain_nativeOnShareNotify(env(), nullptr, share.get());
    frame();
    // Exactly one: the second call arrived, and the first was not held back for the registration.
    EXPECT_EQ(observer.logins.size(), 1u);
    ASSERT_EQ(observer.shares.size(), 1u);
    EXPECT_EQ(observer.shares[0].flag, -1);
}

// A result object that is null or of another class is no record: dropped and logged, never
// read into a default one (a null login would read as flag 0, a successful login).
TEST_F(XoPlatformTest, NullAndForeignResultObjectsAreDropped) {
    // Registered from the start, so an empty list at the end means the result was dropped and not
    // that nobody was listening.
    sdk()->XoSetObserver(&observer);
    JavaObject login("com/corvane/tovik/api/LoginRet");
    login.i("flag", 0).i("platform", 1);
    // These two real objects are handed to each other's host exports below. Both have an int field
    // "flag" with 0 in it, so matching field names alone would not reveal the wrong class.
    JavaObject share("com/corvane/tovik/api/ShareRet");
    share.i("flag", 0);
    // The calls capture the local objects by reference, which holds because the table is used only
    // inside this test.
    struct Case {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"null login",
         [&] {
             Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnLoginNotify(env(), nullptr,
                                                                              nullptr);
         }},
        {"host's null login",
         [&] {
             Java_com_corvane_zidovaz_xq_tv_ActivityMain_nativeOnLoginNotify(env(), nullptr,
                                                                             nullptr);
         }},
        {"host's share as login",
         [&] {
             // If a share were read as a login, its flag 0 would look like a successful login, so
             // the class has to be checked before any field is read.
             Java_com_corvane_zidovaz_xq_tv_ActivityMain_nativeOnLoginNotify(env(), nullptr,
                                                                             share.get());
         }},
        {"host's login as share",
         [&] {
             Java_com_corvane_zidovaz_xq_tv_ActivityMain_nativeOnShareNotify(env(), nullptr,
                                                                             login.get());
         }},
        {"null share",
         [&] {
             Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnShareNotify(env(), nullptr,
                                                                              nullptr);
         }},
        {"null wakeup",
         [&] {
             Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnWakeupNotify(env(), nullptr,
                                                                               nullptr);
         }},
        {"null relation",
         [&] {
             Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnRelationNotify(env(), nullptr,
                                                                                 nullptr);
         }},
        {"null nearby",
         [&] {
             Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnLocationNotify(env(), nullptr,
                                                                                 nullptr);
         }},
        {"null location",
         [&] {
             Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnLocationGotNotify(env(), nullptr,
                                                                                    nullptr);
         }},
        {"null card",
         [&] {
             Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnAddSVCardNotify(env(), nullptr,
                                                                                  nullptr);
         }},
    };
    for (const Case& c : cases) {
        // Names the failing row in the output, since the checks below are the same for the whole
        // table.
        SCOPED_TRACE(c.name);
        // A new capture for each row, so that one row's log line cannot satisfy the check of
        // another.
        androidlog::ScopedCapture log;
        c.call();
        // The frame runs before the check, so a record that was wrongly queued would reach the
        // observer and be caught by the counts after the loop.
        frame();
        EXPECT_TRUE(log.contains("dropped"));
    }
    EXPECT_TRUE(observer.logins.empty());
    EXPECT_TRUE(observer.shares.empty());
    EXPECT_TRUE(observer.wakeups.empty());
    EXPECT_TRUE(observer.relations.empty());
    EXPECT_TRUE(observer.nearby.empty());
    EXPECT_TRUE(observer.locations.empty());
    EXPECT_TRUE(observer.cards.empty());
    // Dropping must also leave the slots alone, or a later registration would deliver an empty
    // login or wakeup.
    EXPECT_FALSE(sdk()->isLoginPending());
    EXPECT_FALSE(sdk()->isWakeupPending());
}

// However long a value the SDK hands over, its log line stays short; the record keeps it all.
TEST_F(XoPlatformTest, LoggedFieldValuesAreBounded) {
    sdk()->XoSetObserver(&observer);
    std::string desc;
    // The character takes three bytes in UTF-8, so the text is 60000 bytes long, far above the log
    // limit. A cut at an arbitrary byte would also split a character.
    for (int i = 0; i < 20000; ++i) desc += "棋";
    JavaObject ret("com/corvane/tovik/api/LoginRet");
    ret.i("flag", 1001).s("desc", desc.c_str()).i("platform", 2);
    androidlog::ScopedCapture log;
    Java_com_corvane_tovik_api_XoPlatformObserverForSO_OnLoginNotify(env(), nullptr, ret.get());
    frame();
    ASSERT_EQ(observer.logins.size(), 1u);
    // The shortening concerns the log only: the record must hold the full 60000 bytes.
    EXPECT_EQ(observer.logins[0].desc, desc);
    bool seen = false;
    for (const androidlog::Line& line : log.lines()) {
        // The limit applies to every captured line, not only to the description's. The failure
        // message prints just the first 80 bytes, so that an overlong line does not flood the
        // output.
        EXPECT_LE(line.text.size(), 400u) << line.text.substr(0, 80);
        const std::string prefix = "cdescFieldValue ";
        // rfind with start position 0 can match only at the beginning, so this skips lines that do
        // not start with the prefix.
        if (line.text.rfind(prefix, 0) != 0) continue;
        seen = true;
        // Has to stop the test, because the length computed next subtracts the prefix and these
        // three dots; on a shorter line the unsigned result would wrap around.
        ASSERT_TRUE(line.text.ends_with("..."));
        // What lies between the 16-byte prefix and the dots. Within the limit of 400 that is at
        // most 400 - 16 - 3 = 381 bytes, or 127 of these characters.
        const std::string shown =
            line.text.substr(prefix.size(), line.text.size() - prefix.size() - 3);
        // The shown part must be the beginning of the original text, not merely some piece of it.
        EXPECT_EQ(desc.compare(0, shown.size(), shown), 0);
        EXPECT_EQ(shown.size() % 3, 0u) << "cut between whole characters";
    }
    // Without this, the loop would also pass if no line for the description had been logged at
    // all.
    EXPECT_TRUE(seen);
}

// One row of the forwarder table: the call to make, the text Java should have recorded for it, and
// the answer the C++ caller should get back.
struct ForwarderCase {
    const char* name;
    // Answers of different types are turned into text so that one comparison serves the whole
    // table; a call that returns nothing gives "".
    std::function<std::string(XoPlatform*)> run;  // the answer as text
    const char* recorded;                         // as the Java side recorded the call
    const char* answer;
};

// Drives the bridge's calls from a table and checks both directions: the arguments as Java
// received them and the answer as C++ received it. The arguments within a row mostly differ, so a
// swapped pair shows in the recorded text. A new forwarder needs a row here.
TEST_F(XoPlatformTest, EveryForwarderReachesItsJavaMethodWithItsArguments) {
    // These three answers differ from the ones used elsewhere in the table, so they prove that the
    // value really came from Java. "installed:1" is looked up by platform number, here that of
    // ePlatform_Sarvo.
    SdkStub::set("XoGetVersion", "3.2.1");
    SdkStub::set("installed:1", "false");
    SdkStub::set("XoCheckQELInstalled", "7");
    // Hides the fixture's member of the same name. It captures nothing, so the table's lambdas can
    // copy it without holding on to the test object.
    auto u = [](const char* s) { return reinterpret_cast<unsigned char*>(const_cast<char*>(s)); };
    // Wraps a call without a result so that it fits the table. The function is captured by value
    // because the returned lambda outlives the parameter.
    auto none = [](std::function<void(XoPlatform*)> f) {
        return [f](XoPlatform* p) {
            f(p);
            return std::string();
        };
    };
    // Turns a bool into "true" or "false", the same spelling as in the recorded Java arguments.
    auto yes = [](std::function<bool(XoPlatform*)> f) {
        return [f](XoPlatform* p) { return std::string(f(p) ? "true" : "false"); };
    };
    // Static, so the lambdas can use it without capturing it. Its five bytes are longer than most
    // of the lengths passed below, which shows that the length and not the array decides how much
    // is sent.
    static unsigned char bytes[] = {9, 8, 7, 6, 5};
    const ForwarderCase table[] = {
        {"XoLogin", none([](XoPlatform* p) { p->XoLogin(ePlatform_Pim); }), "XoLogin(2)", ""},
        {"XoLogout", yes([](XoPlatform* p) { return p->XoLogout(); }), "XoLogout()", "true"},
        {"XoSetPermission", none([](XoPlatform* p) { p->XoSetPermission(0xffffff); }),
         "XoSetPermission(16777215)", ""},
        {"XoRefreshSVToken", none([](XoPlatform* p) { p->XoRefreshSVToken(); }),
         "XoRefreshSVToken()", ""},
        {"XoIsPlatformInstalled",
         yes([](XoPlatform* p) { return p->XoIsPlatformInstalled(ePlatform_Sarvo); }),
         "XoIsPlatformInstalled(1)", "false"},
        {"XoSendToSarvo", none([u](XoPlatform* p) {
             // The null extension is recorded as "null", so it crosses as a null Java string and
             // not as "". The Chinese title checks the text conversion on the way to Java.
             p->XoSendToSarvo(u("标题"), u("d"), u("MSG_INVITE"), bytes, 5, nullptr);
         }),
         "XoSendToSarvo(标题,d,MSG_INVITE,5,5,null)", ""},
        {"XoSendToSarvoWithUrl", none([u](XoPlatform* p) {
             // Three of the five bytes are passed, and the record shows 3,3 with no 5 in it, so
             // the Java side sees only the requested part.
             p->XoSendToSarvoWithUrl(SarvoScene_Timeline, u("t"), u("d"), u("http://a/?x=1"),
                                     u("MSG_INVITE"), bytes, 3, u("e"));
         }),
         "XoSendToSarvoWithUrl(1,t,d,http://a/?x=1,MSG_INVITE,3,3,e)", ""},
        {"XoSendToSarvoWithPhoto", none([u](XoPlatform* p) {
             // The scene constant crosses as a plain number: SarvoScene_Session is recorded as 0
             // and SarvoScene_Timeline in the row above as 1.
             p->XoSendToSarvoWithPhoto(SarvoScene_Session, u("tag"), bytes, 4, u("e"), u("a"));
         }),
         "XoSendToSarvoWithPhoto(0,tag,4,4,e,a)", ""},
        {"XoSendToSarvoWithPhoto short", none([u](XoPlatform* p) {
             // Leaving out the last two texts must reach the Java method with four parameters; the
             // longer one would have recorded two more values.
             p->XoSendToSarvoWithPhoto(SarvoScene_Session, u("tag"), bytes, 2);
         }),
         "XoSendToSarvoWithPhoto(0,tag,2,2)", ""},
        {"XoSendToPim", none([u](XoPlatform* p) {
             // The closing 3 is a plain number beside the image text, with no byte array in this
             // call.
             p->XoSendToPim(PimScene_Friend, u("t"), u("d"), u("url"), u("img"), 3);
         }),
         "XoSendToPim(2,t,d,url,img,3)", ""},
        {"XoSendToPimWithPhoto",
         none([u](XoPlatform* p) { p->XoSendToPimWithPhoto(PimScene_Zone, u("/no/such.jpg")); }),
         "XoSendToPimWithPhoto(1,/no/such.jpg)", ""},
        {"XoSendToZidOvazFriend", yes([u](XoPlatform* p) {
             // The last text is left out and is recorded as empty, hence the comma before the
             // closing bracket. It arrives as "" and not as null.
             return p->XoSendToZidOvazFriend(1, u("f"), u("t"), u("s"), u("url"), u("img"), u("pv"),
                                             u("tag"));
         }),
         "XoSendToZidOvazFriend(1,f,t,s,url,img,pv,tag,)", "true"},
        // The Java order: extension and media tag before the media id.
        {"XoSendToSVGameFriend", yes([u](XoPlatform* p) {
             return p->XoSendToSVGameFriend(u("f"), u("t"), u("d"), u("mediaId"), u("ext"),
                                            u("tag"), u("extra"));
         }),
         "XoSendToSVGameFriend(f,t,d,ext,tag,mediaId,extra)", "true"},
        {"XoSwitchUser", yes([](XoPlatform* p) { return p->XoSwitchUser(true); }),
         "XoSwitchUser(true)", "true"},
        {"XoShowAD", none([](XoPlatform* p) { p->XoShowAD(eADType_Exit); }), "XoShowAD(2)", ""},
        {"XoCloseAD", none([](XoPlatform* p) { p->XoCloseAD(eADType_Pause); }), "XoCloseAD(1)", ""},
        {"XoSendToSarvoWithPhotoPath", none([u](XoPlatform* p) {
             // The image goes over as a path, so there is no byte count in the record, unlike in
             // the photo rows above.
             p->XoSendToSarvoWithPhotoPath(SarvoScene_Timeline, u("tag"), u("/p.jpg"), u("e"),
                                           u("a"));
         }),
         "XoSendToSarvoWithPhotoPath(1,tag,/p.jpg,e,a)", ""},
        {"XoSendToSarvoWithMusic", none([u](XoPlatform* p) {
             // Ten arguments, with the bytes and their count in the middle. One byte is sent, so
             // both numbers read 1.
             p->XoSendToSarvoWithMusic(SarvoScene_Session, u("t"), u("d"), u("m"), u("md"),
                                       u("tag"), bytes, 1, u("e"), u("a"));
         }),
         "XoSendToSarvoWithMusic(0,t,d,m,md,tag,1,1,e,a)", ""},
        {"XoSendToPimWithMusic", none([u](XoPlatform* p) {
             p->XoSendToPimWithMusic(PimScene_Zone, u("t"), u("d"), u("m"), u("md"), u("i"));
         }),
         "XoSendToPimWithMusic(1,t,d,m,md,i)", ""},
        {"XoBindPimGroup",
         none([u](XoPlatform* p) { p->XoBindPimGroup(u("a"), u("b"), u("c"), u("d")); }),
         "XoBindPimGroup(a,b,c,d)", ""},
        {"XoAddGameFriendToPim",
         none([u](XoPlatform* p) { p->XoAddGameFriendToPim(u("a"), u("b"), u("c")); }),
         "XoAddGameFriendToPim(a,b,c)", ""},
        {"XoAddCardToSVCardPackage",
         none([u](XoPlatform* p) { p->XoAddCardToSVCardPackage(u("a"), u("b"), u("c")); }),
         "XoAddCardToSVCardPackage(a,b,c)", ""},
        {"XoJoinPimGroup", none([u](XoPlatform* p) { p->XoJoinPimGroup(u("k")); }),
         "XoJoinPimGroup(k)", ""},
        {"XoQueryPimGroupKey", none([u](XoPlatform* p) { p->XoQueryPimGroupKey(u("g")); }),
         "XoQueryPimGroupKey(g)", ""},
        {"XoQueryPimGroupInfo",
         none([u](XoPlatform* p) { p->XoQueryPimGroupInfo(u("a"), u("b")); }),
         "XoQueryPimGroupInfo(a,b)", ""},
        {"XoUnbindPimGroup", none([u](XoPlatform* p) { p->XoUnbindPimGroup(u("a"), u("b")); }),
         "XoUnbindPimGroup(a,b)", ""},
        {"XoFeedback 2", yes([u](XoPlatform* p) { return p->XoFeedback(u("g"), u("txt")); }),
         "XoFeedback(g,txt)", "true"},
        {"XoFeedback 1", none([u](XoPlatform* p) { p->XoFeedback(u("body")); }), "XoFeedback(body)",
         ""},
        {"XoGetVersion", [](XoPlatform* p) { return p->XoGetVersion(); }, "XoGetVersion()",
         "3.2.1"},
        {"XoGetRegisterChannelId", [](XoPlatform* p) { return p->XoGetRegisterChannelId(); },
         "XoGetRegisterChannelId()", ""},
        {"XoGetPfKey", [](XoPlatform* p) { return p->XoGetPfKey(); }, "XoGetPfKey()", ""},
        {"XoGetPf", [u](XoPlatform* p) { return p->XoGetPf(u("c")); }, "XoGetPf(c)", ""},
        {"XoGetPlatformAPPVersion",
         [](XoPlatform* p) { return p->XoGetPlatformAPPVersion(ePlatform_Pim); },
         "XoGetPlatformAPPVersion(2)", ""},
        {"XoIsPlatformSupportApi",
         yes([](XoPlatform* p) { return p->XoIsPlatformSupportApi(ePlatform_Pim); }),
         "XoIsPlatformSupportApi(2)", "true"},
        {"XoCheckApiSupport",
         yes([](XoPlatform* p) { return p->XoCheckApiSupport(eApiName_WGJoinPimGroup); }),
         "XoCheckApiSupport(1)", "true"},
        {"XoEnableCrashReport", none([](XoPlatform* p) { p->XoEnableCrashReport(true, false); }),
         "XoEnableCrashReport(true,false)", ""},
        {"XoTestSpeed", none([](XoPlatform* p) {
             // The two entries are recorded in their given order, joined by "|", so a lost or
             // reordered entry changes the text.
             p->XoTestSpeed({"a:1", "b:2"});
         }),
         "XoTestSpeed(a:1|b:2)", ""},
        {"XoReportEvent text",
         none([u](XoPlatform* p) { p->XoReportEvent(u("n"), u("body"), true); }),
         "XoReportEvent(n,body,true)", ""},
        {"XoReportEvent map", none([u](XoPlatform* p) {
             // Braced pairs choose the overload that takes a map, while the row above passes a
             // text. Both share one Java method name, and the recorded middle argument tells them
             // apart.
             p->XoReportEvent(u("n"), {{"k1", "v1"}, {"k2", "v2"}}, false);
         }),
         "XoReportEvent(n,{k1=v1, k2=v2},false)", ""},
        {"XoQueryPimMyInfo", yes([](XoPlatform* p) { return p->XoQueryPimMyInfo(); }),
         "XoQueryPimMyInfo()", "true"},
        {"XoQuerySVMyInfo", yes([](XoPlatform* p) { return p->XoQuerySVMyInfo(); }),
         "XoQuerySVMyInfo()", "true"},
        {"XoQueryZidOvazFriendsInfo",
         yes([](XoPlatform* p) { return p->XoQueryZidOvazFriendsInfo(); }),
         "XoQueryZidOvazFriendsInfo()", "true"},
        {"XoQuerySVGameFriendsInfo",
         yes([](XoPlatform* p) { return p->XoQuerySVGameFriendsInfo(); }),
         "XoQuerySVGameFriendsInfo()", "true"},
        {"XoCleanLocation", yes([](XoPlatform* p) { return p->XoCleanLocation(); }),
         "XoCleanLocation()", "true"},
        {"XoGetLocationInfo", yes([](XoPlatform* p) { return p->XoGetLocationInfo(); }),
         "XoGetLocationInfo()", "true"},
        {"XoCheckQELInstalled",
         [](XoPlatform* p) { return std::to_string(p->XoCheckQELInstalled()); },
         "XoCheckQELInstalled()", "7"},
        {"XoHideScrollNotice", none([](XoPlatform* p) { p->XoHideScrollNotice(); }),
         "XoHideScrollNotice()", ""},
        {"XoLoginWithLocalInfo", none([](XoPlatform* p) { p->XoLoginWithLocalInfo(); }),
         "XoLoginWithLocalInfo()", ""},
        {"XoGetNearbyPersonInfo", none([](XoPlatform* p) { p->XoGetNearbyPersonInfo(); }),
         "XoGetNearbyPersonInfo()", ""},
        {"XoCheckNeedUpdate", none([](XoPlatform* p) { p->XoCheckNeedUpdate(); }),
         "XoCheckNeedUpdate()", ""},
        {"XoLogPlatformSDKVersion", none([](XoPlatform* p) { p->XoLogPlatformSDKVersion(); }),
         "XoLogPlatformSDKVersion()", ""},
        {"XoShowNotice", none([u](XoPlatform* p) { p->XoShowNotice(u("s")); }), "XoShowNotice(s)",
         ""},
        {"XoOpenUrl", none([u](XoPlatform* p) { p->XoOpenUrl(u("http://x/")); }),
         "XoOpenUrl(http://x/)", ""},
        {"XoOpenSarvoDeeplink", none([u](XoPlatform* p) { p->XoOpenSarvoDeeplink(u("l")); }),
         "XoOpenSarvoDeeplink(l)", ""},
        {"XoOpenActivityCenter",
         yes([u](XoPlatform* p) { return p->XoOpenActivityCenter(u("t")); }),
         "XoOpenActivityCenter(t)", "true"},
        {"XoStartSaveUpdate", none([](XoPlatform* p) { p->XoStartSaveUpdate(false); }),
         "XoStartSaveUpdate(false)", ""},
        {"XoSendMessageToSarvoGameCenter", yes([u](XoPlatform* p) {
             // The link and the button live on this lambda's stack, so they are valid only until
             // the call returns. The record names their kinds, MsgLink and BtnRank, which shows
             // that the pointers to the base types kept the concrete type.
             TypeInfoLink link("icon", "http://l/");
             ButtonRankView button("看排行", "t", "b", "e");
             return p->XoSendMessageToSarvoGameCenter(u("f"), u("t"), u("c"), &link, &button,
                                                      u("x"));
         }),
         "XoSendMessageToSarvoGameCenter(f,t,c,MsgLink,BtnRank:看排行,x)", "true"},
        {"XoGetNoticeData",
         [u](XoPlatform* p) { return std::to_string(p->XoGetNoticeData(u("s")).size()); },
         "XoGetNoticeData(s)", "0"},
    };
    for (const ForwarderCase& c : table) {
        // Cleared for each row, so that the first recorded line belongs to this row's call.
        SdkStub::clearCalls();
        std::string answer = c.run(sdk());
        // Read without waiting, so the Java method must have recorded itself before the forwarder
        // returned.
        std::vector<std::string> calls = SdkStub::calls();
        // Stops the test when nothing reached Java, because the next line reads the first entry.
        ASSERT_FALSE(calls.empty()) << c.name;
        // Only the first line is compared; a call may cause further recorded lines without failing
        // its row.
        EXPECT_EQ(calls[0], c.recorded) << c.name;
        EXPECT_EQ(answer, c.answer) << c.name;
    }
    deliver();  // the results posted by the calls arrive without an observer
}

// The return value is the platform of the stored login, with 0 for none, while the flag is read
// from the record.
TEST_F(XoPlatformTest, TheStoredLoginRecord) {
    loginRet_ none;
    // Deliberately wrong start values: an untouched record would still hold 5 and 2, not the -1
    // and 0 expected below.
    none.flag = 5;
    none.platform = 2;
    EXPECT_EQ(sdk()->XoGetLoginRecord(none), 0);
    EXPECT_EQ(none.flag, -1);
    EXPECT_EQ(none.platform, 0);

    // A flag of 2007 is not zero, yet the call returns platform 1. A caller must therefore look at
    // the flag too, because a nonzero return does not mean that the login succeeded.
    SdkStub::storeLogin(1, 2007);
    loginRet_ stored;
    EXPECT_EQ(sdk()->XoGetLoginRecord(stored), 1);
    EXPECT_EQ(stored.flag, 2007);
    EXPECT_EQ(stored.platform, 1);
}

// A Java exception must be cleared inside the bridge and replaced with the call's default: "" for
// texts, false, 0, or flag -1 in the login record.
TEST_F(XoPlatformTest, AJavaExceptionAnswersTheDefaultAndIsNotLeftPending) {
    SdkStub::set("channelId", "chan-9");
    // Shows that the call works before it is made to throw, so the "" further down comes from the
    // exception and not from a missing value.
    EXPECT_EQ(sdk()->XoGetChannelId(), "chan-9");
    // A key made of "throw:" and a method name makes just that Java method throw. The five keys
    // cover text, bool, int, record and void calls.
    SdkStub::set("throw:XoGetChannelId", "true");
    SdkStub::set("throw:XoIsPlatformInstalled", "true");
    SdkStub::set("throw:XoCheckQELInstalled", "true");
    SdkStub::set("throw:XoGetLoginRecord", "true");
    SdkStub::set("throw:XoLogin", "true");
    EXPECT_EQ(sdk()->XoGetChannelId(), "");
    EXPECT_FALSE(sdk()->XoIsPlatformInstalled(ePlatform_Sarvo));
    EXPECT_EQ(sdk()->XoCheckQELInstalled(), 0);
    // Nothing is returned here, so an exception left behind would show only in the ExceptionCheck
    // below.
    sdk()->XoLogin(ePlatform_Sarvo);
    // A login is stored on purpose: without the exception the record would be filled from it, so
    // the -1 can only mean that the call failed.
    SdkStub::storeLogin(1, 0);
    loginRet_ r;
    sdk()->XoGetLoginRecord(r);
    EXPECT_EQ(r.flag, -1);
    // A pending exception would break the next JNI call made by whoever runs on this thread, far
    // from its cause.
    EXPECT_FALSE(env()->ExceptionCheck());
    // The next call works.
    EXPECT_TRUE(sdk()->XoLogout());
}

// Runs the whole path for six kinds of request: a call into Java, the result built on the SDK's
// thread, the registered native, and the delivery in the frame.
TEST_F(XoPlatformTest, ResultsComeFromTheSdksThreadThroughTheObserverNatives) {
    sdk()->XoSetObserver(&observer);
    // The distance of 12.75 is expected as 12 in the record, since the fraction is dropped on the
    // way.
    SdkStub::addFriend("f-1", "朋友", 12.75f);
    sdk()->XoLogin(ePlatform_Sarvo);
    sdk()->XoQuerySVGameFriendsInfo();
    sdk()->XoGetNearbyPersonInfo();
    sdk()->XoGetLocationInfo();
    sdk()->XoFeedback(reinterpret_cast<unsigned char*>(const_cast<char*>("b")));
    // A real array rather than a literal with its const cast away; the same text serves for the
    // three parameters because only the arrival of a result is checked.
    unsigned char card[] = "card-1";
    sdk()->XoAddCardToSVCardPackage(card, card, card);
    // One wait and one frame suffice for the six requests, because the results are already queued
    // when the frame starts.
    deliver();
    ASSERT_EQ(observer.logins.size(), 1u);
    const loginRet_& l = observer.logins[0];
    EXPECT_EQ(l.flag, 0);
    EXPECT_EQ(l.platform, 1);
    EXPECT_EQ(l.open_id, "zoro-player-1");
    // Must hold before the first token is read below.
    ASSERT_EQ(l.token.size(), 2u);
    EXPECT_EQ(l.token[0].type, 3);
    // The expected token is computed by the same Java rule, so this check shows only that the
    // value crossed intact. The rule itself is pinned down by TheTokenIsTheServersRule.
    EXPECT_EQ(l.token[0].value, SdkStub::tokenFor("zoro-player-1", "zorodari-local-sdk"));
    EXPECT_EQ(observer.thread, std::this_thread::get_id());
    ASSERT_EQ(observer.relations.size(), 1u);
    // at() throws on an empty list, which fails the test instead of reading past the end.
    EXPECT_EQ(observer.relations[0].persons.at(0).distance, 12);
    EXPECT_EQ(observer.nearby.size(), 1u);
    EXPECT_EQ(observer.locations.size(), 1u);
    EXPECT_EQ(observer.feedback.size(), 1u);
    EXPECT_EQ(observer.cards.size(), 1u);
}

// Fixes the token rule to a known digest in lower-case hex. The other token check compares against
// tokenFor itself and would not notice if the rule changed.
TEST_F(XoPlatformTest, TheTokenIsTheServersRule) {
    // md5("a:b") computed independently.
    EXPECT_EQ(SdkStub::tokenFor("a", "b"), "d8160c9b3dc20d4e931aeb4f45262155");
}

}  // namespace

namespace {

// Keeps shown and back-press notices apart, since both exports are fed the same Java object and
// would otherwise look alike.
class RecordingAd : public XoADObserver {
  public:
    void OnADNotify(ADRet& r) override {
        // Tag and scene in one text: tag "a" with scene 2 becomes "a:2".
        shown.push_back(r.viewTag + ":" + std::to_string(r.scene));
    }
    void OnADBackPressedNotify(ADRet& r) override { back.push_back(r.viewTag); }
    std::vector<std::string> shown, back;
};

// Copies the whole record for each callback, so the test can compare how much of the group
// information each export reads.
class RecordingGroup : public XoGroupObserver {
  public:
    void OnQueryGroupInfoNotify(GroupRet& r) override { info.push_back(r); }
    void OnBindGroupNotify(GroupRet& r) override { bind.push_back(r); }
    void OnUnbindGroupNotify(GroupRet& r) override { unbind.push_back(r); }
    std::vector<GroupRet> info, bind, unbind;
};

// Puts the five callbacks into one list with a prefix for each, so that a single comparison checks
// the values, the routing and the order of arrival.
class RecordingUpdate : public XoSaveUpdateObserver {
  public:
    void OnCheckNeedUpdateInfo(long size, std::string feature, long patch, int status,
                               std::string url, int method) override {
        // The fields are joined with commas, so an empty text shows as two commas in a row.
        events.push_back("check:" + std::to_string(size) + "," + feature + "," +
                         std::to_string(patch) + "," + std::to_string(status) + "," + url + "," +
                         std::to_string(method));
    }
    void OnDownloadAppProgressChanged(long a, long b) override {
        events.push_back("app:" + std::to_string(a) + "/" + std::to_string(b));
    }
    void OnDownloadAppStateChanged(int s, int e, std::string m) override {
        events.push_back("appState:" + std::to_string(s) + "," + std::to_string(e) + "," + m);
    }
    void OnDownloadQELProgressChanged(long a, long b) override {
        events.push_back("qel:" + std::to_string(a) + "/" + std::to_string(b));
    }
    void OnDownloadQELStateChanged(int s, int e, std::string m) override {
        events.push_back("qelState:" + std::to_string(s) + "," + std::to_string(e) + "," + m);
    }
    std::vector<std::string> events;
};

// A group result whose information object carries every text as "<field>-v".
void fillGroupInfo(JavaObject& group) {
    JNIEnv* e = env();
    // GroupRet's constructor must have created this object, because the calls below need a
    // non-null one. Changing it in place is enough, as the group keeps referring to it.
    jobject info = e->GetObjectField(
        group.get(), group.field("groupInfo", "Lcom/corvane/tovik/pim/group/PimGroupInfo;"));
    jclass c = e->GetObjectClass(info);
    for (const char* f : {"groupName", "fingerMemo", "memberNum", "maxNum", "ownerOpenid",
                          "unionid", "zoneid", "adminOpenids", "groupOpenid", "groupKey"}) {
        // Assumes the ten names exist as String fields. There is no check here, so a misspelt name
        // would leave a Java exception pending and a null id for SetObjectField.
        jfieldID id = e->GetFieldID(c, f, "Ljava/lang/String;");
        jstring s = JniHelper::newString(e, std::string(f) + "-v");
        e->SetObjectField(info, id, s);
        // Released in the loop, so the references do not add up over the ten fields.
        e->DeleteLocalRef(s);
    }
    e->DeleteLocalRef(c);
    e->DeleteLocalRef(info);
}

// The eleven exports are fired twice with the same data, first without observers and then with
// them. The exact counts afterwards prove that the first round was neither kept nor delivered
// later.
TEST_F(XoPlatformTest, AdvertisementGroupAndUpdateExportsReachOnlyRegisteredObservers) {
    JavaObject ad("com/corvane/tovik/api/ADRet");
    ad.s("viewTag", "pause-view");
    JavaObject group("com/corvane/tovik/api/GroupRet");
    // The flag and the error code differ, so reading one in place of the other would be noticed;
    // the null text must arrive as "".
    group.i("flag", 1).i("errorCode", 25).s("desc", nullptr);
    fillGroupInfo(group);
    LocalString text("新功能");
    // Ends with a frame, so that the first round's deliveries run while no observer is registered.
    // Without it they would still be queued and would reach the observers of the second round.
    auto fire = [&] {
        Java_com_corvane_tovik_api_XoADObserverForSO_OnADNotify(env(), nullptr, ad.get());
        Java_com_corvane_tovik_api_XoADObserverForSO_OnADBackPressedNotify(env(), nullptr,
                                                                           ad.get());
        Java_com_corvane_tovik_api_XoGroupObserverForSO_OnQueryGroupInfoNotify(env(), nullptr,
                                                                               group.get());
        Java_com_corvane_tovik_api_XoGroupObserverForSO_OnBindGroupNotify(env(), nullptr,
                                                                          group.get());
        Java_com_corvane_tovik_api_XoGroupObserverForSO_OnUnbindGroupNotify(env(), nullptr,
                                                                            group.get());
        // This result has no callback of its own in the group observer; it arrives through
        // OnQueryGroupInfoNotify with only part of the information filled in.
        Java_com_corvane_tovik_api_XoGroupObserverForSO_OnQueryPimGroupKeyNotify(env(), nullptr,
                                                                                 group.get());
        // The size needs more than 32 bits, so the expected "5000000000" holds only if nothing on
        // the way narrows it. The null address must come out as an empty text.
        Java_com_corvane_tovik_plazo_autoupdate_XoSaveUpdateObserverNative_OnCheckNeedUpdateInfo(
            env(), nullptr, 5000000000LL, text.ref, 12, 1, nullptr, 2);
        Java_com_corvane_tovik_plazo_autoupdate_XoSaveUpdateObserverNative_OnDownloadAppProgressChanged(
            env(), nullptr, 10, 20);
        Java_com_corvane_tovik_plazo_autoupdate_XoSaveUpdateObserverNative_OnDownloadAppStateChanged(
            env(), nullptr, 3, 0, text.ref);
        Java_com_corvane_tovik_plazo_autoupdate_XoSaveUpdateObserverNative_OnDownloadQELProgressChanged(
            env(), nullptr, 1, 2);
        // A null message must arrive as "", which leaves the trailing comma in "qelState:4,5,".
        Java_com_corvane_tovik_plazo_autoupdate_XoSaveUpdateObserverNative_OnDownloadQELStateChanged(
            env(), nullptr, 4, 5, nullptr);
        frame();
    };
    fire();  // nobody registered: read and dropped

    RecordingAd adObserver;
    RecordingGroup groupObserver;
    RecordingUpdate updateObserver;
    // A null registration must be harmless and must not prevent the real one that follows.
    sdk()->XoSetADObserver(nullptr);
    sdk()->XoSetADObserver(&adObserver);
    sdk()->XoSetGroupObserver(&groupObserver);
    sdk()->XoSetSaveUpdateObserver(&updateObserver);
    fire();
    // The test never sets the scene, yet the record is expected to carry 1. A single entry also
    // shows that the first round left nothing behind.
    EXPECT_EQ(adObserver.shown, std::vector<std::string>{"pause-view:1"});
    EXPECT_EQ(adObserver.back, std::vector<std::string>{"pause-view"});
    // The entries come in call order: index 0 is the full query and index 1 is the group key
    // result.
    ASSERT_EQ(groupObserver.info.size(), 2u);  // the group key result goes to the first too
    EXPECT_EQ(groupObserver.info[0].errorCode, 25);
    EXPECT_EQ(groupObserver.info[0].desc, "");
    EXPECT_EQ(groupObserver.info[0].mPimGroupInfo.groupName, "groupName-v");
    EXPECT_EQ(groupObserver.info[0].mPimGroupInfo.adminOpenids, "adminOpenids-v");
    EXPECT_EQ(groupObserver.info[1].mPimGroupInfo.groupName, "");  // key only
    // The key path reads only the open id and the key from the information object, although the
    // Java side had filled in the name as well.
    EXPECT_EQ(groupObserver.info[1].mPimGroupInfo.groupOpenid, "groupOpenid-v");
    EXPECT_EQ(groupObserver.info[1].mPimGroupInfo.groupKey, "groupKey-v");
    ASSERT_EQ(groupObserver.bind.size(), 1u);
    // The Java object did carry a name, so the empty text shows that the bind export leaves the
    // information object alone.
    EXPECT_EQ(groupObserver.bind[0].mPimGroupInfo.groupName, "");  // no information read
    EXPECT_EQ(groupObserver.unbind.size(), 1u);
    // The order equals the order of the calls in fire(), so the queued deliveries must run first
    // in, first out.
    EXPECT_EQ(updateObserver.events,
              (std::vector<std::string>{"check:5000000000,新功能,12,1,,2", "app:10/20",
                                        "appState:3,0,新功能", "qel:1/2", "qelState:4,5,"}));
}

}  // namespace
