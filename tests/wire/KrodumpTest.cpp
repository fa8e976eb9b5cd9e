/*
 * Runs the command-line dumper in process and checks its exit status and what it writes to its two
 * output streams. The helper hands it arguments and standard input as strings. The tests go from
 * plain hex, through one record read by name, to a whole package whose body is dumped and then
 * decoded by its command.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Krodump.h"

namespace {

// Status 0 means the bytes were decoded, 1 that they don't form the record or package asked for, 2
// that the arguments can't be used, such as bad hex or an unknown record name.
struct DumpRun {
    int status;
    std::string out, err;
};

DumpRun krodump(std::vector<std::string> args, const std::string& stdinText = "") {
    std::istringstream in(stdinText);
    std::ostringstream out, err;
    int status = runKrodump(args, in, out, err);
    return {status, out.str(), err.str()};
}

TEST(Krodump, HexIsReadFromArgumentsOrStandardInput) {
    std::vector<char> b;
    EXPECT_TRUE(parseKroHex("0x0A,0b:\\x1c 2C", b));
    EXPECT_EQ(b, (std::vector<char>{0x0a, 0x0b, 0x1c, 0x2c}));
    b.clear();
    // A lone digit is refused rather than read as a byte.
    EXPECT_FALSE(parseKroHex("0a 1", b));
    EXPECT_FALSE(parseKroHex("zz", b));

    EXPECT_EQ(krodump({"00", "05"}).out, "0 int8: 5\n");
    EXPECT_EQ(krodump({}, "00 05\n16 01 61\n").out, "0 int8: 5\n1 string(1): \"a\"\n");
    DumpRun bad = krodump({"0g"});
    EXPECT_EQ(bad.status, 2);
}

TEST(Krodump, RecordByName) {
    DumpRun r = krodump({"--as", "TItemInfo", "00 05 10 06"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "ZorOdariCommProto::TItemInfo {\n\tiItemID: 5\n\tiItemCount: 6\n}\n");
    // iItemCount at tag 1 is required, so the record fails although its first field is well
    // formed.
    r = krodump({"--as", "TItemInfo", "00 05"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "krodump: not a ZorOdariCommProto::TItemInfo: require field not exist, tag: 1\n");
    EXPECT_EQ(krodump({"--as", "TNothing", "00"}).status, 2);
    EXPECT_NE(krodump({"--list"}).out.find("ZorOdariZoneProto::TResponseSitDown\n"),
              std::string::npos);
}

TEST(Krodump, PackageAndItsBody) {
    // Command 86007 as a server notice (message type 2): a chat line "hi" from user 5.
    const std::string package =
        "00 01 1c 2c 3c 46 00 5c 6c 70 03 8c 9a 0a 00 02 12 00 01 4f f7 2c 0b "
        "1d 00 00 07 00 05 1c 26 02 68 69 0b";
    DumpRun r = krodump({"--package", package});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\tiSeq: 3\n"), std::string::npos);
    EXPECT_NE(r.out.find("body fields (7 bytes):\n0 int8: 5\n1 zero: 0\n2 string(2): \"hi\"\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("body as ZorOdariZoneProto::TNotifyTalkOnTable {\n\tlSenderUin: 5\n"),
              std::string::npos);

    // Enciphered bodies are only counted.
    std::string enciphered = package;
    // 8c is a bare zero at tag 8; 80 01 puts 1 there. The body bytes stay as they are, since only
    // their count is printed.
    enciphered.replace(enciphered.find("8c"), 2, "80 01");
    r = krodump({"--package", enciphered});
    EXPECT_NE(r.out.find("body: 7 bytes, enciphered with the session key\n"), std::string::npos);

    // A reply with message type 0, like a request of the same command: the body is tried as
    // the request first, then as the reply.
    const std::string resourceReply =
        "0c 1c 2c 3c 46 00 5c 6c 7c 8c 9a 0a 0c 12 00 01 4c 1a 2c 0b "
        "1d 00 00 0a 0c 16 01 61 26 01 62 36 01 63 0b";
    // The body starts with 0c, a zero at tag 0 where the request has a string, so the try as the
    // request fails and the reply is taken.
    r = krodump({"--package", resourceReply});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("body as ZorOdariZoneProto::TResponseResource {\n\tiResult: 0\n"
                         "\tsFileName: a\n"),
              std::string::npos)
        << r.out;
    const std::string resourceRequest =
        "0c 1c 2c 3c 46 00 5c 6c 7c 8c 9a 0a 0c 12 00 01 4c 1a 2c 0b "
        "1d 00 00 06 06 01 61 16 01 62 0b";
    // Here tag 0 holds a string (06 01 61), so the first try succeeds.
    r = krodump({"--package", resourceRequest});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("body as ZorOdariZoneProto::TRequestResource {\n\tsFileName: a\n"),
              std::string::npos)
        << r.out;

    r = krodump({"--package", "00 01"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "krodump: not a package: require field not exist, tag: 1\n");
}

}  // namespace
