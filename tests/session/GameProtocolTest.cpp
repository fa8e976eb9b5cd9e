// The local game server's side of the protocol: what it records of requests it cannot read,
// and that it answers nothing it cannot read.
#include "SessionFixture.h"

namespace sessiontest {
namespace {

using gameserver::Bytes;
using gameserver::GameProtocol;
using gameserver::ProtoRequest;

TEST_F(SessionFixture, ServerRecordsUnreadableRequestsAndAnswersNone) {
    connect(1);
    const unsigned char junk[] = {0xde, 0xad, 0xbe, 0xef, 0x01};
    ASSERT_TRUE(session->sendPackage(junk, sizeof junk));
    // A login flagged as enciphered under a key the server does not hold.
    nuv::KroOutput login;
    login.write(27, 0);
    login.write(std::string("t"), 1);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(login.getBuffer());
    Bytes wrongKey = GameProtocol::Encipher(Bytes(p, p + login.getLength()), "ffffffffffffffff");
    ZorOdariCommProto::TPackage pkg;
    pkg.iFlag = 1;
    pkg.stMsg.stHead.iCmd = 85001;
    pkg.stMsg.vecBody.assign(wrongKey.begin(), wrongKey.end());
    nuv::KroOutput out;
    pkg.writeTo(out);
    ASSERT_TRUE(session->sendPackage(reinterpret_cast<const unsigned char*>(out.getBuffer()),
                                     static_cast<int>(out.getLength())));
    ASSERT_TRUE(pump([&] { return requestCount() >= 2; }));
    settle();
    std::vector<ProtoRequest> reqs = proto->Requests();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_FALSE(reqs[0].decoded);
    EXPECT_EQ(reqs[0].peer, server.LastPeer());
    EXPECT_FALSE(reqs[1].decoded);
    EXPECT_TRUE(reqs[1].enciphered);
    EXPECT_FALSE(reqs[1].deciphered);
    EXPECT_EQ(reqs[1].cmd, 85001);
    EXPECT_EQ(sink.received, 0);
    EXPECT_FALSE(proto->LoggedIn(server.LastPeer()));
}

TEST_F(SessionFixture, ServerEnciphersRepliesOnlyAfterALoginAndNotForPlainCommands) {
    EXPECT_FALSE(GameProtocol::EnciphersReplyTo(85000));
    EXPECT_FALSE(GameProtocol::EnciphersReplyTo(85001));
    EXPECT_FALSE(GameProtocol::EnciphersReplyTo(85018));
    EXPECT_TRUE(GameProtocol::EnciphersReplyTo(85005));
    login(1);
    EXPECT_TRUE(proto->LoggedIn(server.LastPeer()));
    // A reply after the login travels enciphered; the session deciphers and reads it.
    nuv::KroOutput relogin;
    relogin.write(4, 0);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(relogin.getBuffer());
    proto->Reply(server.LastPeer(), 85003, Bytes(p, p + relogin.getLength()));
    ASSERT_TRUE(pump([&] { return findMsg(MSG_RELOGIN) != nullptr; }));
}

}  // namespace
}  // namespace sessiontest
