/*
 * Checks the text tree that the dumper prints for raw tagged bytes. A small helper turns hex text
 * into bytes, runs the dumper and returns what it printed, with a decoding error as the last line,
 * so both tests can compare plain strings.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "WireTestUtil.h"
#include "wire/tools/KroFieldDump.h"

using namespace wiretest;

namespace {

std::string dump(const std::string& bytes) {
    std::vector<char> b = unhex(bytes);
    // Declared outside the try, so the lines printed before a throw stay in the text, ahead of the
    // error.
    std::ostringstream os;
    try {
        nuv::dumpKroFields(b.data(), static_cast<unsigned>(b.size()), os);
    } catch (const nuv::KroDecodeException& e) {
        os << "error: " << e.what() << "\n";
    }
    return os.str();
}

TEST(KroFieldDump, TreeOfEveryType) {
    EXPECT_EQ(dump("00 ff 11 01 00 22 00 01 00 00 3c f0 10 05 46 03 61 22 0a "
                   "5a 0c 1d 00 00 02 01 02 0b 69 00 02 00 01 0a 0b 78 00 01 06 01 6b 10 02"),
              "0 int8: -1\n"
              "1 int16: 256\n"
              "2 int32: 65536\n"
              "3 zero: 0\n"
              "16 int8: 5\n"
              "4 string(3): \"a\\\"\\x0a\"\n"
              "5 struct {\n"
              "  0 zero: 0\n"
              "  1 bytes(2): 01 02\n"
              "}\n"
              "6 list(2) [\n"
              "  0 int8: 1\n"
              "  0 struct {\n"
              "  }\n"
              "]\n"
              "7 map(1) {\n"
              "  0 string(1): \"k\"\n"
              "  1 int8: 2\n"
              "}\n");
}

TEST(KroFieldDump, BadInputStopsWithTheOffset) {
    EXPECT_EQ(dump("00 01 26 05 61"),
              "0 int8: 1\n2 string\n"
              "error: buffer overflow when skip, over 5. (at byte 4)\n");
    EXPECT_EQ(dump("0e"), "0 invalid\nerror: invalid type 14 (at byte 1)\n");
    // 65 record heads without an end, one more than the 64 levels allowed; the depth error comes
    // before the missing ends matter.
    std::string deep;
    for (int i = 0; i < 65; ++i) deep += "0a ";
    EXPECT_NE(dump(deep).find("error: nesting too deep, over 64."), std::string::npos);
}

}  // namespace
