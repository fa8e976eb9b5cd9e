// The in-table codec: the server's records decoded into a recording scene, the client's
// commands as they reach the server inside 86004, and the one-shot move time-out.
#include <cstring>
#include <string>
#include <vector>

#include "FacadeFixture.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "frame/DialogNewScene.h"
#include "models/GameInfoModel.h"
#include "session/GameMsg.h"
#include "xqengine/constFunc.h"

namespace sessiontest {
namespace {

using gameserver::Bytes;
using gameserver::ProtoRequest;

// Records every game event; shows the board from the second seat (points mirrored).
class RecordingScene : public GameMsgScene {
  public:
    // Turns a point half round the board: (1,1) becomes (9,10) and (2,3) becomes (8,8). Applying
    // it twice gives the start point back, so the same function serves incoming and outgoing
    // moves. The tests below expect turned coordinates wherever a move passes through the codec.
    void changePoint(opoint* out, opoint* in) override { *out = opoint(10 - in->x, 11 - in->y); }
    void otherPlyPlayer(int move, int side) override {
        calls.push_back("move " + s(move) + " " + s(side));
    }
    void beginGame(int first, int moveNo) override {
        calls.push_back("begin " + s(first) + " " + s(moveNo));
    }
    void gameOver(int len, const unsigned char* r) override {
        calls.push_back("over " + s(len) + " " + s(r[0]));
    }
    void otherPlyPeace() override { calls.push_back("peace"); }
    void denyPeace() override { calls.push_back("deny"); }
    void otherPlyRegret() override { calls.push_back("regret"); }
    void regretOneMove(int a, int b) override { calls.push_back("undo " + s(a) + " " + s(b)); }
    // Logs a few spread values instead of the whole board: the last map cell, the last piece, one
    // half of each point and the trailing number. A field read at a shifted offset would change at
    // least one of them.
    void updateBoard(int side, int map[11][12], tagPOINT p[32], tagPOINT f, tagPOINT t,
                     int n) override {
        calls.push_back("board " + s(side) + " " + s(map[10][11]) + " " + s(p[31].x) + "," +
                        s(p[31].y) + " " + s(f.x) + " " + s(t.y) + " " + s(n));
    }
    // Samples the first map cell and the first piece, where updateBoard samples the last ones, so
    // the two cases together cover both ends of the arrays.
    void gameReplay(int side, int map[11][12], tagPOINT p[32], tagPOINT f, tagPOINT t, int first,
                    int n) override {
        calls.push_back("replay " + s(side) + " " + s(map[0][0]) + " " + s(p[0].x) + " " + s(f.x) +
                        " " + s(t.x) + " " + s(first) + " " + s(n));
    }
    void moveStepRecord(int move) override { calls.push_back("step " + s(move)); }
    void playerRegretTimes(int a, int b) override { calls.push_back("times " + s(a) + " " + s(b)); }
    void upDateTime(int a, int b, int c, int d, int e, int f, int g, int h, int i, int j, int k,
                    int l) override {
        calls.push_back("clock " + s(a) + " " + s(b) + " " + s(c) + " " + s(d) + " " + s(e) + " " +
                        s(f) + " " + s(g) + " " + s(h) + " " + s(i) + " " + s(j) + " " + s(k) +
                        " " + s(l));
    }
    void showSyncDialog(int seconds, const std::string& text) override {
        dialogs.push_back(s(seconds) + " " + text);
    }
    static std::string s(int v) { return std::to_string(v); }
    std::vector<std::string> calls;
    std::vector<std::string> dialogs;
};

// Writes the value in the host's byte order at a byte offset and grows the record when it is too
// short. Growing changes the record's length, so tests that depend on an exact size must keep the
// offset inside it.
void put32(std::vector<unsigned char>& r, size_t at, int32_t v) {
    if (r.size() < at + 4) r.resize(at + 4);
    std::memcpy(r.data() + at, &v, 4);
}

// Builds a zero-filled record whose first byte is its type. The size must be at least 1, since
// that byte is written without a check.
std::vector<unsigned char> record(unsigned char type, size_t size) {
    std::vector<unsigned char> r(size, 0);
    r[0] = type;
    return r;
}

int packed(int fx, int fy, int tx, int ty) {
    return constFunc::MOVE(constFunc::COORD_XY(fx, fy), constFunc::COORD_XY(tx, ty));
}

class GameMsgTest : public FacadeFixture {
  protected:
    // The base fixture has to be set up before the table model is filled. zoneID is static and
    // thus shared by all scenes; the value 2 comes back later as the zone of the 86001 request.
    void SetUp() override {
        FacadeFixture::SetUp();
        sitAtTable();
        GameMsgScene::zoneID = 2;
        codec = new GameMsg(&scene);
    }
    // A login as another account empties the table model: seat again afterwards.
    void facadeLogin() {
        FacadeFixture::facadeLogin();
        sitAtTable();
    }
    // Puts the player on seat 1, which is what "my seat" means in the records below, and empties
    // the message queue so that each test starts without leftovers.
    static void sitAtTable() {
        ZorOdariZoneProto::TResponseSitDown table;
        table.shZoneID = 2;
        table.shTableID = 7;
        table.shTablePos = 3;
        table.shSeatID = 1;
        GameInfoModel::Get()->onResponseSitDown(table);
        ManageMsg::Get()->removeMsgAll();
    }
    // The codec is released while the scene it points to still exists, because the scene is a
    // member and is destroyed only after TearDown.
    void TearDown() override {
        codec->release();
        GameInfoModel::Get()->clearAccountData();
        FacadeFixture::TearDown();
    }
    int run(const std::vector<unsigned char>& r) {
        return codec->executeGameMsg(0, static_cast<int>(r.size()), r.data());
    }
    // The byte array of every 86004 the server received, in order.
    std::vector<Bytes> played() {
        // Decodes the type from tag 0 and the bytes from tag 4 of each request, and checks on the
        // way that the type repeats the first byte. With no bytes the type must be -1. Every call
        // runs these checks again over all recorded requests.
        std::vector<Bytes> out;
        for (const ProtoRequest& r : proto->Requests()) {
            if (r.cmd != 86004) continue;
            nuv::KroInput in(r.body.data(), static_cast<unsigned>(r.body.size()));
            short type = 0;
            std::vector<char> data;
            in.read(type, 0, true);
            in.read(data, 4, true);
            out.emplace_back(data.begin(), data.end());
            EXPECT_EQ(type,
                      static_cast<short>(data.empty() ? -1 : static_cast<unsigned char>(data[0])));
        }
        return out;
    }
    // Advances the director in half-second frames, so step(9.5f) runs 19 of them. Half seconds are
    // exact in a float, so the loop count does not drift.
    static void step(float seconds) {
        for (float t = 0; t < seconds; t += 0.5f) engine::Director::getInstance()->mainLoop(0.5f);
    }
    RecordingScene scene;
    GameMsg* codec = nullptr;
};

TEST_F(GameMsgTest, OwnMoveResultOnlyMarksTheMoveAsMine) {
    facadeLogin();
    codec->sendCSMsg_Move(3, 255, 1, 1, 1, 2);
    EXPECT_TRUE(codec->isMoveTimeoutPending());
    // In a move record byte 1 is the seat that moved, bytes 10 to 13 are the two points and offset
    // 16 holds the move number. The points stay zero here because the player's own move is not
    // played again on the scene.
    auto r = record(49, 20);
    r[1] = 1;  // my seat
    put32(r, 16, 5);
    EXPECT_EQ(run(r), 1);
    EXPECT_FALSE(codec->isMoveTimeoutPending());
    EXPECT_TRUE(scene.isLastMoveMine());
    EXPECT_EQ(scene.getMoveNumber(), 5);
    EXPECT_TRUE(scene.calls.empty());
}

TEST_F(GameMsgTest, OpponentMoveIsTurnedAndALowerServerNumberAsksForTheGameSilently) {
    facadeLogin();
    proto->ClearRequests();
    // The scene believes it is at move 9 while the record says 8. The lower number is taken over
    // and a 86001 request with mode 2 goes out, without any dialog.
    scene.setMoveNumber(9);
    auto r = record(49, 20);
    r[1] = 0;
    r[10] = 2;
    r[11] = 3;
    r[12] = 2;
    r[13] = 5;
    put32(r, 16, 8);
    run(r);
    ASSERT_EQ(scene.calls.size(), 1u);
    // The points (2,3) and (2,5) arrive from the server's side and are turned to (8,8) and (8,6)
    // before they are packed. The trailing 0 is the side passed on for the opponent.
    EXPECT_EQ(scene.calls[0], "move " + RecordingScene::s(packed(8, 8, 8, 6)) + " 0");
    EXPECT_FALSE(scene.isLastMoveMine());
    EXPECT_EQ(scene.getMoveNumber(), 8);
    EXPECT_TRUE(scene.dialogs.empty());
    ASSERT_TRUE(pumpFacade([&] { return sawCommand(86001); }));
    for (const ProtoRequest& q : proto->Requests()) {
        if (q.cmd != 86001) continue;
        nuv::KroInput in(q.body.data(), static_cast<unsigned>(q.body.size()));
        ZorOdariZoneProto::TRequestSitDown sit;
        sit.readFrom(in);
        EXPECT_EQ(sit.shMode, 2);
        EXPECT_EQ(sit.shZoneID, 2);
    }
}

TEST_F(GameMsgTest, RecordsReachTheirGameEvents) {
    struct Case {
        std::vector<unsigned char> bytes;
        std::string call;
    };
    std::vector<Case> cases;
    cases.push_back({record(52, 1), "deny"});
    cases.push_back({record(53, 1), "peace"});
    cases.push_back({record(54, 1), "regret"});
    {
        auto r = record(63, 16);
        put32(r, 12, 1);  // my seat moves first
        cases.push_back({r, "begin 0 -1"});
    }
    cases.push_back({record(65, 30), "over 30 65"});
    cases.push_back({record(117, 9), "over 9 117"});
    {
        auto r = record(81, 9);
        // The two bytes are read differently: 0xff in byte 1 comes out as the signed -1, while 200
        // in byte 8 stays 200 and does not become -56.
        r[1] = 0xff;
        r[8] = 200;
        cases.push_back({r, "undo 200 -1"});
    }
    {
        auto r = record(99, 16);
        put32(r, 8, 2);
        put32(r, 12, 3);
        cases.push_back({r, "times 2 3"});
    }
    {
        auto r = record(114, 80);
        // The first seven values lie eight bytes apart, from 56 on they lie four apart. Numbering
        // them 100 to 111 in argument order makes a swapped or shifted field visible.
        for (int i = 0; i < 12; ++i) {
            static const int at[12] = {8, 16, 24, 32, 40, 48, 56, 60, 64, 68, 72, 76};
            put32(r, at[i], 100 + i);
        }
        cases.push_back({r, "clock 100 101 102 103 104 105 106 107 108 109 110 111"});
    }
    {
        // The map of 11 by 12 ints starts at 12 and ends at 540, the 32 points of eight bytes
        // follow up to 796, then the two single points and the number at 812, which makes 816
        // bytes. The cell written first sits at 12 + 131 * 4 = 536, the last of the map.
        auto r = record(72, 816);
        r[8] = 1;
        put32(r, 12 + (10 * 12 + 11) * 4, 31);
        put32(r, 540 + 31 * 8, 9);
        put32(r, 540 + 31 * 8 + 4, 10);
        put32(r, 796, 4);
        put32(r, 808, 6);
        put32(r, 812, 77);
        cases.push_back({r, "board 1 31 9,10 4 6 77"});
    }
    {
        // Shares the layout of record 72 up to offset 812. The first mover is read from byte 820,
        // and the last two bytes form a 16-bit number with the low byte first: 0x34, 0x12 gives
        // 0x1234, which is 4660.
        auto r = record(68, 826);
        r[8] = 0;
        put32(r, 12, 16);
        put32(r, 540, 5);
        put32(r, 796, 3);
        put32(r, 804, 2);
        r[820] = 1;
        r[824] = 0x34;
        r[825] = 0x12;
        cases.push_back({r, "replay 0 16 5 3 2 1 4660"});
    }
    {
        // The count at offset 8 is followed by entries of 12 bytes, each with its points in bytes
        // 2 to 5. Both entries are turned and reported in list order: (1,1) to (1,3) becomes
        // (9,10) to (9,8), and the second becomes (1,1) to (1,2).
        auto r = record(80, 12 + 24);
        put32(r, 8, 2);
        r[12 + 2] = 1, r[12 + 3] = 1, r[12 + 4] = 1, r[12 + 5] = 3;
        r[24 + 2] = 9, r[24 + 3] = 10, r[24 + 4] = 9, r[24 + 5] = 9;
        cases.push_back({r, "step " + RecordingScene::s(packed(9, 10, 9, 8)) + "|step " +
                                RecordingScene::s(packed(1, 1, 1, 2))});
    }
    for (const Case& c : cases) {
        scene.calls.clear();
        EXPECT_EQ(run(c.bytes), 1);
        std::string got;
        for (const std::string& call : scene.calls) got += (got.empty() ? "" : "|") + call;
        EXPECT_EQ(got, c.call) << "record " << static_cast<int>(c.bytes[0]);
    }
    EXPECT_EQ(GameInfoModel::Get()->getPlayerInfos()->size(), 0u);
}

TEST_F(GameMsgTest, GameBeginWhileWatchingComparesWithSeatOne) {
    ZorOdariZoneProto::TResponseSitDown watch;
    watch.shSeatID = 100;
    GameInfoModel::Get()->onResponseSitDown(watch);
    // A watcher has seat 100, which can never equal the first mover, so the codec compares with
    // seat 1 instead: first mover 1 gives side 0, first mover 0 gives side 1.
    for (auto [first, expected] : {std::pair{1, "begin 0 -1"}, std::pair{0, "begin 1 -1"}}) {
        scene.calls.clear();
        auto r = record(63, 16);
        put32(r, 12, first);
        run(r);
        ASSERT_EQ(scene.calls.size(), 1u);
        EXPECT_EQ(scene.calls[0], expected);
    }
}

TEST_F(GameMsgTest, VerdictsShowTheirTextAndAskForTheGame) {
    facadeLogin();
    run(record(73, 1));
    run(record(118, 1));
    ASSERT_EQ(scene.dialogs.size(), 2u);
    EXPECT_EQ(scene.dialogs[0], "2 长将违例，请变招!");
    EXPECT_EQ(scene.dialogs[1], "2 长捉违例，请变招!");
    ASSERT_TRUE(pumpFacade([&] { return sawCommand(86001); }));
}

TEST_F(GameMsgTest, ShortOrHostileRecordsAreDroppedUnread) {
    // Every handled type cut one byte short of what it needs, and move lists whose count does
    // not fit the bytes: nothing reaches the scene (ASan catches any read past the record).
    for (int type = 0; type < 256; ++type) {
        int need = GameMsg::minimumLength(static_cast<unsigned char>(type));
        // Types that need a single byte are skipped, since cutting them short would leave no room
        // for the type itself.
        if (need <= 1) continue;
        std::vector<unsigned char> r(static_cast<size_t>(need - 1), 0);
        r[0] = static_cast<unsigned char>(type);
        auto* heap = new unsigned char[r.size()];
        std::memcpy(heap, r.data(), r.size());
        EXPECT_EQ(codec->executeGameMsg(0, static_cast<int>(r.size()), heap), 1);
        delete[] heap;
    }
    // The record has room for two entries. A count of 3 is one too many, two of the values are
    // negative, and 0x7fffffff times 12 no longer fits 32 bits, so a length check done by plain
    // 32-bit multiplication could be passed wrongly.
    for (int32_t count : {-1, 3, 0x7fffffff, static_cast<int32_t>(0x80000000)}) {
        auto r = record(80, 12 + 24);
        put32(r, 8, count);
        run(r);
    }
    EXPECT_TRUE(scene.calls.empty());
    auto empty = record(80, 12);
    run(empty);  // count 0 records nothing
    EXPECT_TRUE(scene.calls.empty());
    // Null data and a codec without a scene return 0, unlike the short records above, which return
    // 1 although nothing is done with them.
    EXPECT_EQ(codec->executeGameMsg(0, 5, nullptr), 0);
    GameMsg* unbound = new GameMsg(nullptr);
    EXPECT_EQ(unbound->executeGameMsg(0, 1, "1"), 0);
    unbound->release();
}

TEST_F(GameMsgTest, ClientCommandsTravelInThePlayRequest) {
    facadeLogin();
    proto->ClearRequests();
    codec->sendCSMsg_Move(3, 255, 1, 1, 2, 3);
    codec->sendCSMsg_GiveUp();
    codec->sendCSMsg_ReqPeace();
    codec->sendCSMsg_AnswerPeace(true);
    codec->sendCSMsg_ReqRegret();
    codec->sendCSMsg_AnswerRegret(false);
    // The commands cross a real connection, so the test pumps until all six have arrived before it
    // compares them in sending order.
    ASSERT_TRUE(pumpFacade([&] { return played().size() == 6; }));
    std::vector<Bytes> got = played();
    // The int at offset 4 is the payload length behind the eight-byte header: 8 for a move, 0 for
    // the bare requests, 4 for an answer, whose payload is the int 1 or 0. The points (1,1) and
    // (2,3) leave as (9,10) and (8,8).
    EXPECT_EQ(got[0], (Bytes{17, 1, 0, 0, 8, 0, 0, 0, 8, 0, 3, 255, 9, 10, 8, 8}));
    EXPECT_EQ(got[1], (Bytes{18, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(got[2], (Bytes{19, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(got[3], (Bytes{20, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(got[4], (Bytes{23, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(got[5], (Bytes{24, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(GameMsgTest, MoveTimeOutFiresOnceTenSecondsAfterTheLastMove) {
    facadeLogin();
    codec->sendCSMsg_Move(3, 255, 1, 1, 1, 2);
    step(6);
    // The second move restarts the time-out. After 9.5 more seconds the first move is 15.5 seconds
    // old, yet no dialog may appear; one further second brings the second move past ten.
    codec->sendCSMsg_Move(3, 255, 1, 2, 1, 3);
    step(9.5f);
    EXPECT_TRUE(scene.dialogs.empty());
    step(1);
    ASSERT_EQ(scene.dialogs.size(), 1u);
    EXPECT_EQ(scene.dialogs[0], "2 走棋超时，需要重新同步走棋数据");
    EXPECT_FALSE(codec->isMoveTimeoutPending());
    // The session was closed and connects again, which logs in anew.
    proto->ClearRequests();
    ASSERT_TRUE(pumpFacade([&] { return sawCommand(85001); }));
    step(20);
    EXPECT_EQ(scene.dialogs.size(), 1u);
}

// A board scene that gives its node: the verdict's notice is the generic dialog over it.
class NodeScene : public GameMsgScene {
  public:
    NodeScene() {
        node = new engine::Node();
        node->retain();
    }
    ~NodeScene() override { node->release(); }
    // Returning a node sends the notice to a dialog placed on that node, where RecordingScene
    // catches it as text in showSyncDialog.
    engine::Node* gameMsgNode() override { return node; }
    engine::Node* node;
};

TEST_F(GameMsgTest, VerdictNoticeIsTheGenericDialogOverTheScene) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::vector<std::string> paths = files->getSearchPaths();
    files->setSearchPaths(
        {std::string(ZORO_BUILD_RESOURCES) + "/", std::string(ZORO_SOURCE_DIR) + "/resources/"});
    NodeScene withNode;
    GameMsg* own = new GameMsg(&withNode);
    auto r = record(73, 1);
    own->executeGameMsg(0, 1, r.data());
    // The search paths belong to a shared singleton, so they are restored before the first ASSERT,
    // which would leave the test early and pass the changed paths on to later tests.
    files->setSearchPaths(paths);
    ASSERT_EQ(withNode.node->getChildren().size(), 1u);
    DialogNewScene* dialog = dynamic_cast<DialogNewScene*>(withNode.node->getChildren().at(0));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), 10);
    own->release();
}

TEST_F(GameMsgTest, ReleasedCodecCancelsItsTimeOut) {
    codec->sendCSMsg_Move(3, 255, 1, 1, 1, 2);
    // The scene outlives the released codec, so a timer left running would still show up in its
    // dialogs. Eleven seconds are enough for the ten-second time-out to have fired.
    codec->release();
    codec = new GameMsg(&scene);
    step(11);
    EXPECT_TRUE(scene.dialogs.empty());
}

}  // namespace
}  // namespace sessiontest
