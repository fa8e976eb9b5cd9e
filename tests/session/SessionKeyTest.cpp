// Recovering the session key from the login reply, and the body cipher.
#include <gtest/gtest.h>

#include "gameserver/GameProtocol.h"
#include "session/GameSvrManager.h"

namespace {

using gameserver::Bytes;
using gameserver::GameProtocol;

// Puts the session's two uses of the cipher through their paces: recovering a session key that was
// enciphered under the account number, and enciphering message bodies under such a key. wrap
// builds the input for the first two tests with the game server's own Encipher and UinKey, and
// getEncryKey has to undo it for the same number. The last test needs no server, since it sends
// bodies through encryptBytes and straight back through decryptBytes.
std::string wrap(const std::string& plain, unsigned int uin) {
    Bytes b = GameProtocol::Encipher(Bytes(plain.begin(), plain.end()), GameProtocol::UinKey(uin));
    return std::string(b.begin(), b.end());
}

TEST(SessionKey, UnwrapsUnderTheUinDigits) {
    struct Case {
        unsigned int uin;
    } cases[] = {{0}, {7}, {10001}, {2147483648u}, {4294967295u}};
    // The numbers go past the signed range: 2147483648 is 2^31 and 4294967295 is the largest
    // 32-bit value.
    for (const Case& c : cases) {
        // The old value shows that success replaces the key rather than appending to it.
        std::string key = "old";
        EXPECT_TRUE(GameSvrManager::getEncryKey(wrap("fedcba9876543210", c.uin), c.uin, key))
            << c.uin;
        EXPECT_EQ(key, "fedcba9876543210") << c.uin;
    }
}

TEST(SessionKey, AnythingButSixteenBytesKeepsTheOldKey) {
    const std::string old = "0123456789abcdef";
    // The fourth entry has the right length but was enciphered for number 6 and is opened for 5.
    const std::string cases[] = {"",
                                 wrap("fedcba987654321", 5),
                                 wrap("fedcba98765432100", 5),
                                 wrap("fedcba9876543210", 6),
                                 std::string(16, 'z'),
                                 std::string(15, 'z')};
    for (const std::string& enciphered : cases) {
        std::string key = old;
        EXPECT_FALSE(GameSvrManager::getEncryKey(enciphered, 5, key));
        EXPECT_EQ(key, old);
    }
}

TEST(BodyCipher, RoundTripsAndRefusesAnotherKey) {
    const std::string key = "0123456789abcdef";
    for (int n : {0, 1, 6, 7, 100}) {
        std::vector<unsigned char> plain(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            plain[static_cast<size_t>(i)] = static_cast<unsigned char>(i * 7);
        std::vector<char> cipher;
        GameSvrManager::encryptBytes(plain.data(), n, cipher, key);
        EXPECT_EQ(cipher.size() % 8, 0u);
        std::vector<char> back;
        // With -1 to start from, a length left unset cannot pass for the empty body's 0.
        int len = -1;
        ASSERT_TRUE(GameSvrManager::decryptBytes(cipher, back, len, key));
        ASSERT_EQ(len, n);
        EXPECT_TRUE(
            std::equal(plain.begin(), plain.end(), reinterpret_cast<unsigned char*>(back.data())));
        EXPECT_FALSE(GameSvrManager::decryptBytes(cipher, back, len, "fedcba9876543210"));
        EXPECT_FALSE(GameSvrManager::decryptBytes(cipher, back, len, ""));
    }
}

}  // namespace
