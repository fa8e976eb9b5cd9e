// Replay review (stepping with captures, auto play, keys, keep and un-keep, the share document,
// its name and upload) and the saved-games list (items, deletions, keys, leaving).
#include <rapidjson/document.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>

#include "LocalHttpServer.h"
#include "TableTestSupport.h"
#include "board/RemoteKey.h"
#include "engine/HttpClient.h"
#include "env/ServerEnv.h"
#include "frame/DialogNewScene.h"
#include "gameserver/HttpSide.h"
#include "models/LoginModel.h"
#include "models/PlayerInfoModel.h"
#include "table/FupanGameScene.h"
#include "table/ReplayScene.h"
#include "table/TableServices.h"
#include "util/MD5Run.h"

namespace {

// Depth-first search for a text node whose string equals the given one exactly; a substring does
// not count. The attribute is needed because the cases that call it are compiled out when
// REPLAY_SCREENS is defined.
[[maybe_unused]] bool showsText(engine::Node* node, const std::string& text) {
    if (auto* t = dynamic_cast<engine::ui::Text*>(node); t && t->getString() == text) return true;
    for (engine::Node* child : node->getChildren())
        if (showsText(child, text)) return true;
    return false;
}

// The screens the replay leaves to, counted.
struct CountingExits : TableServices {
    // The count goes up each time a scene is asked for, so a test can also tell that pressing back
    // twice leaves only once.
    BaseScene* createLobbyScene() override {
        ++lobbies;
        return RecordingScene::make("lobby", nullptr);
    }
    BaseScene* createCampaignLevelScene() override {
        ++levels;
        return RecordingScene::make("level", nullptr);
    }
    int lobbies = 0;
    int levels = 0;
};

class ReplayTest : public TableFixture {
  protected:
    // The time zone is fixed to UTC because the list's dates and the upload name are built from
    // local time: 1457341502 has to read as 2016-03-07 09:05:02 on any machine.
    void SetUp() override {
        TableFixture::SetUp();
        setenv("TZ", "UTC", 1);
        tzset();
        TableServices::install(&exits);
        // The same uin and platform (10001, 2) that keep() writes into its records. The open id is
        // what the expected upload names start with before hashing.
        ZorOdariCommProto::TPlayerInfo me;
        me.tUserID.uUin = 10001;
        me.tUserID.sOpenID = "open-1";
        me.tUserID.iOpenPlatType = 2;
        LoginModel::Get()->setUin(10001);
        PlayerInfoModel::Get()->setPlayerInfoData(&me);
    }
    // Undoes SetUp's process-wide state, so no test inherits the player, the time zone or a
    // pointer to this fixture's exits. The base fixture goes last, as it was set up first.
    void TearDown() override {
        // Uploads answer from the client's own thread: it goes before the director does.
        engine::HttpClient::destroyInstance();
        TableServices::install(nullptr);
        LoginModel::Get()->setUin(0);
        PlayerInfoModel::Get()->resetPlayerInfoData();
        unsetenv("TZ");
        tzset();
        TableFixture::TearDown();
    }
    // A kept online record of the given moves (file, rank of source and destination).
    static std::string keep(const std::vector<std::array<int, 4>>& moves, int colour = 0,
                            int64_t time = 1457341502, const std::string& title = "十分钟场",
                            int result = 0, bool automatic = false) {
        // The moves collect in static state of BaseGame, and the save below takes them from there
        // rather than as an argument, so each record has to start from a fresh list.
        BaseGame::initQiPuVec();
        int order = 1;
        for (const auto& m : moves) {
            // Order starts at 1 and odd orders are red's. The first move therefore passes 1 and
            // true, the second 0 and false.
            BaseGame::addMoveCmdToQiPuVec(order % 2, order % 2 == 1, opoint(m[0], m[1]),
                                          opoint(m[2], m[3]), order);
            ++order;
        }
        // A failed save is reported but does not stop the test, since the helper still has to
        // return a name.
        EXPECT_TRUE(BaseGame::saveQiPuVecToFile("对手", 3, "我", 5, result, colour,
                                                static_cast<int>(moves.size()), automatic, false,
                                                time, "", "", title, 10001, 2));
        // The name is asked for with the time alone, so records that must exist side by side in
        // one test are given different times.
        return BaseGame::getQiPuSaveFileName(time);
    }
    // Returns null if the scene cannot be created, which callers check with ASSERT_NE. The first
    // scene of a test has to start the director, later ones replace the running scene; the short
    // run then lets the switch take place before anything is examined.
    FupanGameScene* open(const std::string& name, bool automatic = false) {
        FupanGameScene* scene = FupanGameScene::create(name, automatic);
        if (!scene) return nullptr;
        if (director()->getRunningScene())
            director()->replaceScene(scene);
        else
            director()->runWithScene(scene);
        run(0.1f);
        return scene;
    }
    // Finds the piece view standing on a point, or null when the point is empty. Taken pieces stay
    // in the array, so isPlaced() is tested before their file and rank are compared.
    static XqPiece* viewAt(int file, int rank) {
        for (XqPiece* v : XqPiece::XqPieceArray)
            if (v && v->isPlaced() && v->getFile() == file && v->getRank() == rank) return v;
        return nullptr;
    }
    // A missing widget reads as not bright, just like a dimmed one.
    static bool bright(BaseScene* s, const char* name) {
        engine::ui::Widget* w = s->getNodeByName(name);
        return w && w->isBright();
    }
    // Gives an empty string both for a missing node and for one that is not a text.
    static std::string text(BaseScene* s, const char* name) {
        auto* t = dynamic_cast<engine::ui::Text*>(s->getNodeByName(name));
        return t ? t->getString() : "";
    }
    // A member, so each test starts with both counts at zero. It must outlive its installation in
    // TableServices, which TearDown ends.
    CountingExits exits;
};

#ifndef REPLAY_SCREENS
TEST_F(ReplayTest, ForwardOverACaptureAndBackPutsTheManBack) {
    // Red's cannon (2, 3) jumps to (2, 10) and takes what stands there.
    const std::string name = keep({{2, 3, 2, 10}, {1, 10, 2, 10}});
    FupanGameScene* scene = open(name);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->moveCount(), 2);
    // The views are remembered before the step and compared by pointer afterwards. That way the
    // test shows that stepping back restores the same piece object, not merely some piece on the
    // same point.
    XqPiece* taken = viewAt(2, 10);
    XqPiece* mover = viewAt(2, 3);
    ASSERT_NE(taken, nullptr);
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(text(scene, "stepLabel"), "第0步 / 总2步");
    EXPECT_FALSE(bright(scene, "shangyibu"));
    EXPECT_TRUE(bright(scene, "xiayibu"));

    scene->toNextStep();
    // Long enough for the move to finish; the views are compared only once the pieces have
    // settled.
    run(1.0f);
    EXPECT_EQ(viewAt(2, 10), mover);
    EXPECT_FALSE(taken->isPlaced());
    scene->toPreStep();
    run(1.0f);
    EXPECT_EQ(viewAt(2, 3), mover);
    EXPECT_EQ(viewAt(2, 10), taken);
    EXPECT_EQ(scene->currentStep(), 0);
    // Result 0 is a win for the player whose record it is; other cases pass 1 for a loss.
    EXPECT_EQ(text(scene, "nameVSLabel"), "胜");
}

// Covers both ends of a record: with no moves there is nothing to step to in either direction, and
// auto play has to stop at the last move without running past it.
TEST_F(ReplayTest, ZeroMovesStayDimAndAutoPlayStopsAtTheLastMove) {
    FupanGameScene* empty = open(keep({}));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(text(empty, "stepLabel"), "第0步 / 总0步");
    EXPECT_FALSE(bright(empty, "xiayibu"));
    EXPECT_FALSE(bright(empty, "shangyibu"));
    // Auto play on an empty record must be harmless. Three seconds is more than the second case
    // below needs for a step, so a wrong step would show.
    empty->setAutoPly(true);
    run(3.0f);
    EXPECT_EQ(empty->currentStep(), 0);

    // Its own time gives this record a file apart from the empty one, whose scene it replaces.
    FupanGameScene* scene = open(keep({{2, 3, 2, 5}, {2, 8, 2, 6}}, 0, 1457341600));
    ASSERT_NE(scene, nullptr);
    scene->receiveKeyCode(RemoteKey::Ok);  // focus 1: auto play
    EXPECT_TRUE(scene->autoPlay());
    // After 1.3 s exactly one of the two moves has been played. The following 4 s leave ample time
    // for the second and for a third that must not come.
    run(1.3f);
    EXPECT_EQ(scene->currentStep(), 1);
    run(4.0f);
    EXPECT_EQ(scene->currentStep(), 2);
    EXPECT_FALSE(bright(scene, "xiayibu"));
    // The next button turns auto play off.
    scene->toAgain();
    // The record was rewound first, so there is a next move to step to. The focus is still 1, and
    // Down, Down, Right takes it through 2 and 3 to 4, the next button.
    scene->setAutoPly(true);
    for (int key : {RemoteKey::Down, RemoteKey::Down, RemoteKey::Right}) scene->receiveKeyCode(key);
    EXPECT_EQ(scene->focus(), 4);
    scene->receiveKeyCode(RemoteKey::Ok);
    EXPECT_FALSE(scene->autoPlay());
}

// The focus numbers are 0 back, 1 auto play, 2 start again, 3 previous and 4 next. Previous and
// next sit side by side below start again, and back lies to the left of the column.
TEST_F(ReplayTest, FocusKeysFollowTheButtonLayout) {
    FupanGameScene* scene = open(keep({{2, 3, 2, 5}}));
    ASSERT_NE(scene, nullptr);
    struct Step {
        // Each row is a key and the focus expected after it, and the rows build on each other from
        // focus 1. Up at the top stays at 1, Up from 4 goes to 2 and not 3, and Down on back stays
        // at 0.
        int key, focus;
    } steps[] = {{RemoteKey::Up, 1},    {RemoteKey::Down, 2}, {RemoteKey::Down, 3},
                 {RemoteKey::Right, 4}, {RemoteKey::Up, 2},   {RemoteKey::Left, 0},
                 {RemoteKey::Right, 2}, {RemoteKey::Up, 1},   {RemoteKey::Left, 0},
                 {RemoteKey::Down, 0}};
    for (const Step& s : steps) {
        scene->receiveKeyCode(s.key);
        EXPECT_EQ(scene->focus(), s.focus) << "key " << s.key;
    }
    // However the focus has wandered, exactly one of the five frames may be left visible.
    int shown = 0;
    for (const char* f :
         {"backFocus", "autoPlayFocus", "chonglaiFocus", "shanyibuFocus", "xiayibuFocus"})
        shown += scene->getNodeByName(f)->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1);
}

// With colour 1 the document turns the board by half: x becomes 10 - x and y becomes 11 - y. The
// move (2, 3) to (2, 5) is therefore sent as (8, 8) to (8, 6).
TEST_F(ReplayTest, ShareDocumentMirrorsTheSecondSeatAndNamesItByMd5) {
    const std::string name = keep({{2, 3, 2, 5}}, 1);
    FupanGameScene* scene = open(name);
    ASSERT_NE(scene, nullptr);
    rapidjson::Document doc;
    doc.Parse(scene->jsonText().c_str());
    ASSERT_FALSE(doc.HasParseError());
    EXPECT_EQ(doc["head"]["totalMove"].GetInt(), 1);
    const auto& m = doc["moves"][0];
    EXPECT_EQ(m["src"]["x"].GetInt(), 10 - 2);
    EXPECT_EQ(m["src"]["y"].GetInt(), 11 - 3);
    EXPECT_EQ(m["dst"]["y"].GetInt(), 11 - 5);
    EXPECT_EQ(m["reserved"].GetInt(), 32);
    // The game began from the usual setup, so no piece map is sent; only records with their own
    // setup carry one.
    EXPECT_FALSE(doc.HasMember("map"));
    EXPECT_STREQ(doc["meta"]["FUPAN_TITLE"].GetString(), "我 胜 对手");
    EXPECT_STREQ(doc["meta"]["FUPAN_GAMESCENE_NAME"].GetString(), "十分钟场");
    EXPECT_EQ(doc["meta"]["FUPAN_MY_PLATFORM"].GetInt(), 2);
    // md5("open-1_2016-03-07_09-05-02")
    EXPECT_EQ(scene->uploadName(), "e1bf87a9e469b2b63aa557fd396b01a0");
    EXPECT_TRUE(bright(scene, "btn_share"));
}

// Mailbox files run 3..11 and ranks 3..12, so turning and shifting to board points is one step: x
// becomes 12 - x and y becomes 13 - y. The source (4, 10) is sent as (8, 3), and the target file 7
// as 5. This happens with colour 0 too.
TEST_F(ReplayTest, SinglePlayerRecordsSendMailboxPointsTurnedAndNoAnswerEndsTheWait) {
    // A free-play record on the mailbox board (files 3..11, ranks 3..12).
    BaseGame::initQiPuVec();
    // The -1 passed as the first argument comes back unchanged as the move's cid in the document.
    BaseGame::addMoveCmdToQiPuVec(-1, true, opoint(4, 10), opoint(7, 10), 1);
    ASSERT_TRUE(BaseGame::saveQiPuVecToFile("电脑", 1, "我", 5, 1, 0, 1, false, true, 1457341502,
                                            "", "defaultHead.png", "单机对弈", 10001, 2));
    FupanGameScene* scene = open(BaseGame::getQiPuSaveFileName(1457341502));
    ASSERT_NE(scene, nullptr);
    rapidjson::Document doc;
    doc.Parse(scene->jsonText().c_str());
    ASSERT_FALSE(doc.HasParseError());
    const auto& m = doc["moves"][0];
    EXPECT_EQ(m["src"]["x"].GetInt(), 12 - 4);
    EXPECT_EQ(m["src"]["y"].GetInt(), 13 - 10);
    EXPECT_EQ(m["dst"]["x"].GetInt(), 12 - 7);
    EXPECT_EQ(m["cid"].GetInt(), -1);
    EXPECT_STREQ(doc["meta"]["FUPAN_TITLE"].GetString(), "我 负 电脑");

    // An upload address that never answers: the wait ends with its countdown.
    testsupport::LocalHttpServer server;
    // The handler blocks in hold() until the test calls release(), so the client gets no answer
    // for as long as it waits.
    server.server.Post("/upload", [&server](const httplib::Request&, httplib::Response& res) {
        server.hold();
        res.set_content("OK", "text/plain");
    });
    ASSERT_TRUE(server.start());
    H5FUPAN_JSON_UPLOAD_URL = "http://127.0.0.1:" + std::to_string(server.port()) + "/upload?";
    scene->upLoadH5JsonData();
    ASSERT_TRUE(scene->uploadRunning());
    // A little longer than the countdown, so uploadRunning() can turn false only because the wait
    // ran out.
    run(33.0f);
    EXPECT_FALSE(scene->uploadRunning());
    // Lets the blocked handler return before the server goes out of scope at the end of the test.
    server.release();
}

TEST_F(ReplayTest, SetUpRecordsSendTheirMapAndAreNamedByTheirMoves) {
    // A puzzle record: one piece entry per mailbox square, a rook move on the mailbox board.
    BaseGame::initQiPuVec();
    QiPuData::qipuChessman.assign(256, ChessData{});
    // Each entry carries its own square as pos, and the squares that get no chessID are left out
    // of the document: of the 256 entries three are sent.
    for (int sq = 0; sq < 256; ++sq) QiPuData::qipuChessman[static_cast<size_t>(sq)].pos = sq;
    // A square holds its rank in the high hex digit and its file in the low one: 0xC7 is rank 12,
    // file 7, and 0xA3 is rank 10, file 3.
    QiPuData::qipuChessman[0xC7].chessID = 8;   // red king (7, 12)
    QiPuData::qipuChessman[0x37].chessID = 16;  // black king (7, 3)
    QiPuData::qipuChessman[0xA3].chessID = 12;  // red rook (3, 10)
    BaseGame::addMoveCmdToQiPuVec(-1, true, opoint(3, 10), opoint(3, 3), 1);
    const std::string name = "10001_2_7_rurivOR.che";
    // The header holds the number of piece entries and then of moves. Both must be set before
    // saving, and they appear as 256-1 in the text that is hashed for the upload name.
    QiPuData::header[0] = 256;
    QiPuData::header[1] = 1;
    // This record is written by hand in two steps, the data file in the automatic directory and
    // then its entry in the index. The trailing true and the true given to open() below select
    // that same automatic side.
    ASSERT_TRUE(QiPuData::saveDataFile(Utils::getWritableDir("autofupan") + name));
    ASSERT_TRUE(
        BaseGame::addQiPuInfo(BaseGame::getQiPuSaveValue("电脑", 1, "我", 5, 0, 0, 1, true, true,
                                                         1457341502, "", "", "", 10001, 2),
                              name, true));
    FupanGameScene* scene = open(name, true);
    ASSERT_NE(scene, nullptr);
    rapidjson::Document doc;
    doc.Parse(scene->jsonText().c_str());
    ASSERT_FALSE(doc.HasParseError());
    ASSERT_TRUE(doc.HasMember("map"));
    ASSERT_EQ(doc["map"].Size(), 3u);
    std::map<std::pair<int, int>, int> map;
    for (const auto& p : doc["map"].GetArray())
        map[{p["x"].GetInt(), p["y"].GetInt()}] = p["cid"].GetInt();
    // The red king at (7, 12) lands on (5, 1) and the rook at (3, 10) on (9, 3). Looking up a
    // square that was not sent yields 0, so a misplaced piece fails the comparison.
    EXPECT_EQ((map[{12 - 7, 13 - 12}]), 8);
    EXPECT_EQ((map[{12 - 3, 13 - 10}]), 12);
    EXPECT_EQ(doc["moves"][0]["src"]["x"].GetInt(), 9);
    EXPECT_EQ(doc["moves"][0]["dst"]["y"].GetInt(), 10);
    EXPECT_EQ(doc["moves"][0]["cid"].GetInt(), -1);
    EXPECT_STREQ(doc["meta"]["FUPAN_GAMESCENE_NAME"].GetString(), "过关棋谱");
    // md5("open-1_7_256-1_{-1,1,1,32,0,0,9,3,9,10}")
    EXPECT_EQ(scene->uploadName(), "aef5d1f446736b69e81c1fae7faa9719");
}

TEST_F(ReplayTest, UploadAnswersEndInTheirNotices) {
    testsupport::LocalHttpServer server;
    std::vector<std::string> bodies;
    std::string answer = "OK";
    int code = 200;
    // The handler reads answer and code by reference, so setting them before each upload is enough
    // to change the reply of the one running server.
    server.server.Post("/upload", [&](const httplib::Request& req, httplib::Response& res) {
        bodies.push_back(req.body);
        res.status = code;
        res.set_content(answer, "text/plain");
    });
    ASSERT_TRUE(server.start());
    H5FUPAN_JSON_UPLOAD_URL = "http://127.0.0.1:" + std::to_string(server.port()) + "/upload?";
    FupanGameScene* scene = open(keep({{2, 3, 2, 5}}));
    ASSERT_NE(scene, nullptr);
    // Only status 200 together with the body OK counts as success; either one alone brings up the
    // failure notice.
    struct Case {
        std::string body;
        int code;
        bool failed;
    } cases[] = {{"OK", 200, false}, {"busy", 200, true}, {"OK", 500, true}};
    for (const Case& c : cases) {
        answer = c.body;
        code = c.code;
        scene->upLoadH5JsonData();
        EXPECT_TRUE(scene->uploadRunning());
        // Steps frame by frame and stops as soon as the upload ends, with a limit of 600 frames,
        // ten seconds of scene time, so a lost answer fails the test instead of hanging it.
        for (int i = 0; i < 600 && scene->uploadRunning(); ++i) run(1.0f / 60);
        EXPECT_FALSE(scene->uploadRunning()) << c.body;
        bool notice = false;
        for (engine::Node* child : scene->getChildren())
            if (dynamic_cast<DialogNewScene*>(child))
                notice = notice || showsText(child, "数据上传失败");
        EXPECT_EQ(notice, c.failed) << c.body << " " << c.code;
        // Gives a notice time to go away before the next case looks for one.
        run(2.5f);
    }
    // One request per case: a failed upload is not sent again by itself.
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(bodies[0], scene->jsonText());
}

TEST_F(ReplayTest, UnkeepDeletesExactlyTheKeptCopyAndBackReturnsToTheOpener) {
    // An automatic record, kept from its replay and dropped again.
    const std::string name = keep({{2, 3, 2, 5}}, 0, 1457341502, "", 0, true);
    FupanGameScene* scene = open(name, true);
    ASSERT_NE(scene, nullptr);
    scene->onBtnEventCallBack(scene->getNodeByName("shoucang"),
                              engine::ui::Widget::TouchEventType::ENDED);
    // Keeping an automatic record adds a second entry on the kept side; the automatic one stays,
    // as the counts after the removal confirm.
    ASSERT_EQ(BaseGame::getQiPuInfo(false).size(), 1u);
    scene->getNodeByName("shoucang")->setVisible(false);
    scene->getNodeByName("shoucang2")->setVisible(true);
    scene->onBtnEventCallBack(scene->getNodeByName("shoucang2"),
                              engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_TRUE(BaseGame::getQiPuInfo(false).empty());
    EXPECT_EQ(BaseGame::getQiPuInfo(true).size(), 1u);
    // Back is pressed twice on purpose, yet only one level scene may be created. A record opened
    // as automatic returns to the campaign level.
    scene->onKeyBackReleased();
    scene->onKeyBackReleased();
    run(0.1f);
    EXPECT_EQ(exits.levels, 1);

    // A listed record dropped from its replay goes back to the list.
    FupanGameScene* listed = open(keep({{2, 3, 2, 5}}, 0, 1457341700));
    ASSERT_NE(listed, nullptr);
    // The button is shown by hand so that the removal can be pressed on a record that came from
    // the kept side.
    listed->getNodeByName("shoucang2")->setVisible(true);
    listed->onBtnEventCallBack(listed->getNodeByName("shoucang2"),
                               engine::ui::Widget::TouchEventType::ENDED);
    listed->onKeyBackReleased();
    run(0.1f);
    EXPECT_NE(dynamic_cast<ReplayScene*>(director()->getRunningScene()), nullptr);
    // Still 1 from the first half: leaving a listed record must not go through the campaign exit.
    EXPECT_EQ(exits.levels, 1);
}

TEST_F(ReplayTest, DamagedOrForeignRecordsOpenEmpty) {
    const std::string name = keep({{2, 3, 2, 5}});
    {
        // Overwrites the data file that keep() has just written, so the name stays valid while the
        // contents hold values such as 99 and -4 that lie off the board.
        std::ofstream out(Utils::getWritableDir("savefupan") + name, std::ios::trunc);
        out << "0 1 7 32 1 3 2 99 -4 0 1 0\n";
    }
    FupanGameScene* scene = open(name);
    ASSERT_NE(scene, nullptr);
    // The record is refused as a whole but the scene still opens, with zero moves, and stepping
    // forward then does nothing.
    EXPECT_EQ(scene->moveCount(), 0);
    scene->toNextStep();
    EXPECT_EQ(scene->currentStep(), 0);
    FupanGameScene* foreign = open("../../etc/passwd_rurivOR.che");
    ASSERT_NE(foreign, nullptr);
    EXPECT_EQ(foreign->moveCount(), 0);
}

// The share link opens the page of the local game server's HTTP side in a real browser: the
// page shows the position after the last move of the uploaded document.
std::string chromium() {
    // The first path that exists and may be executed wins; with neither present the empty result
    // makes the browser test skip itself.
    for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
        if (access(path, X_OK) == 0) return path;
    return "";
}

TEST_F(ReplayTest, TheShareLinkShowsTheFinalPositionInABrowser) {
    const std::string browser = chromium();
    if (browser.empty()) GTEST_SKIP() << "no chromium (scripts/setup.sh installs it)";
    gameserver::HttpSide http(m_root + "/server");
    // Port 0 lets the system pick a free one, so the addresses can be built only after the start.
    ASSERT_TRUE(http.Start(0));
    const std::string base = "http://127.0.0.1:" + std::to_string(http.Port());
    H5FUPAN_JSON_UPLOAD_URL = base + "/cgi-bin/zorodari/uploadcgi?";
    H5FUPAN_SHARE_URL = base + "/ZorOdariH5/index.html?";
    // Central cannon, a black horse, the cannon takes the middle pawn.
    FupanGameScene* scene = open(keep({{2, 3, 5, 3}, {2, 10, 3, 8}, {5, 3, 5, 7}}));
    ASSERT_NE(scene, nullptr);
    scene->upLoadH5JsonData();
    // The page loads the document by its name, so the browser may be started only once the upload
    // has finished.
    for (int i = 0; i < 600 && scene->uploadRunning(); ++i) run(1.0f / 60);
    ASSERT_FALSE(scene->uploadRunning());

    const std::string profile = m_root + "/browser";
    std::string command = "'" + browser +
                          "' --headless --disable-gpu --disable-quic --no-first-run"
                          " --disable-background-networking --disable-component-update"
                          " --disable-sync --user-data-dir='" +
                          profile + "'";
    // Chromium refuses to start as root with its sandbox on, which is the usual situation in a
    // container.
    if (geteuid() == 0) command += " --no-sandbox";
    // The virtual time budget lets the page's timers and loads run before the DOM is printed. The
    // address is in single quotes because the shell would otherwise take its & as the end of the
    // command.
    command += " --virtual-time-budget=10000 --dump-dom '" + H5FUPAN_SHARE_URL +
               "file=" + scene->uploadName() + "&step=end' 2>/dev/null";
    std::string dom;
    // If the browser cannot be started, dom stays empty and the data-ready check below fails.
    if (FILE* out = popen(command.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, out)) > 0;) dom.append(buf, n);
        pclose(out);
    }
    ASSERT_NE(dom.find("data-ready=\"1\""), std::string::npos) << dom.substr(0, 400);
    EXPECT_NE(dom.find("data-step=\"3\""), std::string::npos);
    std::map<std::pair<int, int>, std::string> board;
    // Captures file, rank and the text up to the next tag. The file is one digit, the rank may be
    // 10, and the text may be empty, so vacant points are captured as well.
    const std::regex cell("data-x=\"(\\d)\" data-y=\"(\\d+)\"[^>]*>([^<]*)<");
    for (auto it = std::sregex_iterator(dom.begin(), dom.end(), cell); it != std::sregex_iterator();
         ++it)
        board[{std::stoi((*it)[1]), std::stoi((*it)[2])}] = (*it)[3];
    // Nine files by ten ranks; fewer would mean that the pattern missed some points.
    ASSERT_EQ(board.size(), 90u);
    // The cannon went from (2, 3) over (5, 3) to (5, 7), and the horse from (2, 10) to (3, 8).
    // Their earlier points must be empty, while the other cannon at (8, 3) and the king at (5, 1)
    // have not moved.
    EXPECT_EQ((board[{5, 7}]), "炮");
    EXPECT_EQ((board[{3, 8}]), "马");
    EXPECT_EQ((board[{8, 3}]), "炮");
    EXPECT_EQ((board[{2, 3}]), "");
    EXPECT_EQ((board[{5, 3}]), "");
    EXPECT_EQ((board[{2, 10}]), "");
    EXPECT_EQ((board[{5, 1}]), "帅");
}

// --- the saved-games list

#endif

// Stays outside the REPLAY_SCREENS guards because the screenshot fixture derives from it.
class ReplayListTest : public ReplayTest {
  protected:
    // Records have to be kept before this call, as the tests expect the list to be filled on
    // return.
    ReplayScene* list() {
        ReplayScene* s = ReplayScene::create();
        if (!s) return nullptr;
        if (director()->getRunningScene())
            director()->replaceScene(s);
        else
            director()->runWithScene(s);
        run(0.1f);
        return s;
    }
    // Meant for the record items, which sit at odd indexes; an item without the label gives an
    // empty string.
    static std::string title(engine::ui::Widget* item) {
        auto* t = dynamic_cast<engine::ui::Text*>(item->getChildByName("label_title"));
        return t ? t->getString() : "";
    }
};

#ifndef REPLAY_SCREENS
TEST_F(ReplayListTest, EmptyListShowsItsTextAndKeepsTheFocusOnReturn) {
    ReplayScene* s = list();
    ASSERT_NE(s, nullptr);
    auto* empty = dynamic_cast<engine::ui::Text*>(s->getNodeByName("label_empty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->getString(), "暂无棋局，结算时可收藏！");
    // With no records the focus starts on the buttons, area 1, and neither Right nor Down may move
    // it into the empty list.
    EXPECT_EQ(s->focusArea(), 1);
    EXPECT_EQ(s->buttonIndex(), 1);
    s->receiveKeyCode(RemoteKey::Right);
    s->receiveKeyCode(RemoteKey::Down);
    EXPECT_EQ(s->focusArea(), 1);
    s->onKeyBackReleased();
    s->onKeyBackReleased();
    run(0.1f);
    EXPECT_EQ(exits.lobbies, 1);
}

TEST_F(ReplayListTest, ItemsShowTheirRecordAndDeletionsKeepThePattern) {
    keep({{2, 3, 2, 5}}, 0, 1457341502, "甲", 0);
    keep({{2, 3, 2, 5}}, 0, 1457341602, "", 1);
    keep({{2, 3, 2, 5}}, 0, 1457341702, "丙", 2);
    ReplayScene* s = list();
    ASSERT_NE(s, nullptr);
    // Each record takes two items, a spacer with tag 1 at the even index and the record itself
    // after it, so three records make six.
    ASSERT_EQ(s->list()->getItems().size(), 6u);
    EXPECT_EQ(s->focusArea(), 2);
    EXPECT_EQ(s->list()->getItem(0)->getTag(), 1);
    std::vector<std::string> titles;
    for (int i = 1; i < 6; i += 2) titles.push_back(title(s->list()->getItem(i)));
    EXPECT_NE(std::find(titles.begin(), titles.end(), "未知"), titles.end());
    auto* date =
        dynamic_cast<engine::ui::Text*>(s->list()->getItem(1)->getChildByName("label_date"));
    ASSERT_NE(date, nullptr);
    // The newest record first: 2016-03-07 09:08:22 UTC.
    EXPECT_EQ(date->getString(), "03月07日 09:08");

    // Edit mode by keys, then delete the middle record.
    s->receiveKeyCode(RemoteKey::Up);
    EXPECT_EQ(s->focusArea(), 1);
    s->receiveKeyCode(RemoteKey::Ok);
    EXPECT_TRUE(s->editMode());
    s->receiveKeyCode(RemoteKey::Down);
    s->receiveKeyCode(RemoteKey::Down);
    // Positions count items from 1 and land on records only, so they are even. Entering the list
    // gives 2, the next Down gives 4, and position 4 is item index 3, the second record.
    EXPECT_EQ(s->listPosition(), 4);
    const std::string middle = title(s->list()->getItem(3));
    s->receiveKeyCode(RemoteKey::Ok);
    // The record goes together with its spacer. Removing only one of them would shift the rest and
    // break the rule that spacers are even and records odd.
    ASSERT_EQ(s->list()->getItems().size(), 4u);
    EXPECT_EQ(s->list()->getItem(0)->getTag(), 1);
    EXPECT_EQ(s->list()->getItem(2)->getTag(), 1);
    for (int i = 1; i < 4; i += 2) EXPECT_NE(title(s->list()->getItem(i)), middle);
    EXPECT_EQ(s->model().getSaveCount(), 2);

    // Every remaining item opens the record it shows.
    engine::ui::Widget* last = s->list()->getItem(3);
    auto* file = dynamic_cast<engine::ui::Text*>(last->getChildByName("label_name"));
    ASSERT_NE(file, nullptr);
    // The item's file name is read before leaving edit mode and compared with what the replay
    // opens, which would differ if the items still pointed at their places from before the
    // deletion.
    const std::string expected = file->getString();
    s->onBtnEventCallBack(s->getNodeByName("btn_edit"), engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_FALSE(s->editMode());
    s->receiveKeyCode(RemoteKey::Down);
    s->receiveKeyCode(RemoteKey::Down);
    EXPECT_EQ(s->listPosition(), 4);
    // Outside edit mode the same key opens the record instead of deleting it.
    s->receiveKeyCode(RemoteKey::Ok);
    run(0.1f);
    auto* replay = dynamic_cast<FupanGameScene*>(director()->getRunningScene());
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->recordName(), expected);
}

TEST_F(ReplayListTest, TheFocusScrollsTheListPastTheThirdRecord) {
    for (int i = 0; i < 5; ++i)
        keep({{2, 3, 2, 5}}, 0, 1457341502 + 100 * i, "局" + std::to_string(i));
    ReplayScene* s = list();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->list()->getItems().size(), 10u);
    for (int i = 0; i < 3; ++i) s->receiveKeyCode(RemoteKey::Down);
    // The focus starts at 2 and each Down adds 2, so three presses reach 8.
    EXPECT_EQ(s->listPosition(), 8);
    run(0.5f);
    // (8 x 100 - 600) / (10 - 6)
    EXPECT_NEAR(s->list()->getScrolledPercentVertical(), 50, 1);
    // Only the first press moves, from 8 to 10; the others find the end of the list and must leave
    // the position alone.
    for (int i = 0; i < 5; ++i) s->receiveKeyCode(RemoteKey::Down);
    EXPECT_EQ(s->listPosition(), 10);
    for (int i = 0; i < 4; ++i) s->receiveKeyCode(RemoteKey::Up);
    run(0.5f);
    EXPECT_EQ(s->listPosition(), 2);
    // At position 2 the same formula would give (200 - 600) / 4 = -100, so the scroll has to be
    // held at 0.
    EXPECT_NEAR(s->list()->getScrolledPercentVertical(), 0, 1);
}

// Result 1 has to give an item with the item_bg layout and the picture for a lost game.
TEST_F(ReplayListTest, ResultPicksTheItemLayoutAndPicture) {
    keep({{2, 3, 2, 5}}, 0, 1457341502, "负局", 1);
    ReplayScene* s = list();
    ASSERT_NE(s, nullptr);
    engine::ui::Widget* item = s->list()->getItem(1);
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->getChildByName("item_bg"), nullptr);
    auto* state = dynamic_cast<engine::ui::ImageView*>(item->getChildByName("image_state"));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getTextureFile(), "chess_replayscene_new/lost.png");
}

#endif

}  // namespace
