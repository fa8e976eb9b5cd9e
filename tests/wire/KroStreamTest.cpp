// Byte vectors of the tagged format, both directions, with the exact failure texts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "WireTestUtil.h"
#include "wire/KroStream.h"
#include "wire/ZorOdariCommProto.h"

using namespace wiretest;
using nuv::KroInput;
using nuv::KroOutput;
using ZorOdariCommProto::TItemInfo;

namespace {

struct EncodeCase {
    const char* what;
    std::function<void(KroOutput&)> write;
    const char* bytes;
};

// A head holds the type in its low four bits and the tag in its high four. An integer takes the
// narrowest signed width that keeps its value, whatever its C++ type: 127 fits one byte as 00 7f,
// while 128 would read back as -128 and so goes out as 01 00 80. Tags from 15 up put f in the high
// bits and the tag in a second byte, so tag 200 gives f0 c8.
TEST(KroWrite, FieldsTakeTheirSmallestForm) {
    const std::vector<EncodeCase> cases = {
        {"int 0 is a bare zero head", [](KroOutput& os) { os.write(0, 3); }, "3c"},
        {"int 1", [](KroOutput& os) { os.write(1, 3); }, "30 01"},
        {"int 127", [](KroOutput& os) { os.write(127, 0); }, "00 7f"},
        {"int -128", [](KroOutput& os) { os.write(-128, 0); }, "00 80"},
        {"int 128", [](KroOutput& os) { os.write(128, 0); }, "01 00 80"},
        {"int -129", [](KroOutput& os) { os.write(-129, 3); }, "31 ff 7f"},
        {"int 32767", [](KroOutput& os) { os.write(32767, 0); }, "01 7f ff"},
        {"int 40000", [](KroOutput& os) { os.write(40000, 3); }, "32 00 00 9c 40"},
        {"int -32769", [](KroOutput& os) { os.write(-32769, 0); }, "02 ff ff 7f ff"},
        {"short -200", [](KroOutput& os) { os.write(short(-200), 1); }, "11 ff 38"},
        {"long long that fits 32 bits", [](KroOutput& os) { os.write(5LL, 1); }, "10 05"},
        {"long long 2^31", [](KroOutput& os) { os.write(2147483648LL, 1); },
         "13 00 00 00 00 80 00 00 00"},
        {"long long -2^31 stays 32-bit", [](KroOutput& os) { os.write(-2147483648LL, 1); },
         "12 80 00 00 00"},
        {"unsigned 3,000,000,000 zero-extended", [](KroOutput& os) { os.write(3000000000u, 0); },
         "03 00 00 00 00 b2 d0 5e 00"},
        {"unsigned 4,000,000,000", [](KroOutput& os) { os.write(4000000000u, 0); },
         "03 00 00 00 00 ee 6b 28 00"},
        {"tag 14 is the last one-byte head", [](KroOutput& os) { os.write(5, 14); }, "e0 05"},
        {"tag 15 takes two head bytes", [](KroOutput& os) { os.write(5, 15); }, "f0 0f 05"},
        {"zero at tag 15", [](KroOutput& os) { os.write(0, 15); }, "fc 0f"},
        {"tag 200", [](KroOutput& os) { os.write(5, 200); }, "f0 c8 05"},
        {"bool true", [](KroOutput& os) { os.write(true, 2); }, "20 01"},
        {"bool false", [](KroOutput& os) { os.write(false, 2); }, "2c"},
        {"char", [](KroOutput& os) { os.write('a', 0); }, "00 61"},
        {"empty string", [](KroOutput& os) { os.write(std::string(), 1); }, "16 00"},
        {"string", [](KroOutput& os) { os.write(std::string("ab"), 2); }, "26 02 61 62"},
        {"empty byte array", [](KroOutput& os) { os.write(std::vector<char>(), 1); }, "1d 00 0c"},
        {"byte array",
         [](KroOutput& os) {
             // 4d is tag 4, type 13. Then come an inner head 00, the count as an integer field at
             // tag 0 (00 03) and the raw bytes with no heads of their own. An empty array's count
             // is a bare zero, hence 1d 00 0c.
             os.write(std::vector<char>{1, 2, 3}, 4);
         },
         "4d 00 00 03 01 02 03"},
        {"empty list", [](KroOutput& os) { os.write(std::vector<TItemInfo>(), 3); }, "39 0c"},
        {"list of records",
         [](KroOutput& os) {
             // After the count, each element is a full field at tag 0: 0a opens the record, 00 01
             // and 10 02 are its members, 0b closes it.
             TItemInfo i;
             i.iItemID = 1;
             i.iItemCount = 2;
             os.write(std::vector<TItemInfo>{i}, 0);
         },
         "09 00 01 0a 00 01 10 02 0b"},
        {"list of long long",
         [](KroOutput& os) {
             // Elements pick their width one by one, so in the same list 1 takes two bytes with
             // its head and 3000000000 takes nine.
             os.write(std::vector<long long>{1, 3000000000LL}, 3);
         },
         "39 00 02 00 01 03 00 00 00 00 b2 d0 5e 00"},
        {"nested record at tag 16",
         [](KroOutput& os) {
             // iItemID keeps its default and is still written, as the bare zero 0c. Tag 16 needs
             // the two-byte head fa 10.
             TItemInfo i;
             i.iItemCount = -1;
             os.write(i, 16);
         },
         "fa 10 0c 10 ff 0b"},
        {"map of string to int, in key order",
         [](KroOutput& os) {
             // std::map sorts, so a comes out before b though b is listed first. Each key goes at
             // tag 0 and its value at tag 1: 06 01 61, then 10 01.
             os.write(std::map<std::string, int>{{"b", 0}, {"a", 1}}, 1);
         },
         "18 00 02 06 01 61 10 01 06 01 62 1c"},
    };
    for (const auto& c : cases) {
        KroOutput os;
        c.write(os);
        EXPECT_EQ(hex(os), c.bytes) << c.what;
    }
}

// 255 is the largest length that fits the one-byte form, type 6. At 256 the head becomes type 7
// and the length four bytes, high byte first: 00 00 01 00.
TEST(KroWrite, StringLengthPicksTheHead) {
    KroOutput os;
    os.write(std::string(255, 'x'), 0);
    EXPECT_EQ(hex(os.getBuffer(), 2), "06 ff");
    EXPECT_EQ(os.getLength(), 2u + 255u);

    // reset() has to bring the length back to 0, or the second string would land after the first
    // 257 bytes and both checks below would fail.
    os.reset();
    os.write(std::string(256, 'x'), 0);
    EXPECT_EQ(hex(os.getBuffer(), 5), "07 00 00 01 00");
    EXPECT_EQ(os.getLength(), 5u + 256u);
}

TEST(KroWrite, OversizedStringThrowsBeforeWritingAnything) {
    KroOutput os;
    std::string huge(104857601, 'x');
    EXPECT_EQ(outcome([&] {
                  os.write(huge, 3);
                  return std::string();
              }),
              "KroDecodeInvalidValue: invalid string size, tag: 3, size: 104857601");
    // The size is checked before the head goes out. A head written first would leave a field
    // without its content, and whatever followed it would be misread.
    EXPECT_EQ(os.getLength(), 0u);
}

TEST(KroWrite, BufferGrowsByDoublingFrom128) {
    KroOutput os;
    EXPECT_EQ(os._buf, nullptr);
    os.write(1, 0);
    EXPECT_EQ(os._buf_len, 128u);
    std::vector<char> block(200, 'y');
    os.writeBuf(block.data(), 200);
    // The first write left 2 bytes, and 2 + 200 doesn't fit in 128. The new size is twice the
    // length needed, 404, rather than twice the old size, 256.
    EXPECT_EQ(os._buf_len, 2u * (2u + 200u));
    EXPECT_EQ(os.getLength(), 202u);
    EXPECT_EQ(hex(os.getBuffer(), 3), "00 01 79");
}

// One read and its result as outcome() words it: "ok: " and the value, or the exception's class
// name and its message. A changed message therefore fails the case.
struct DecodeCase {
    const char* what;
    const char* bytes;
    std::function<std::string(KroInput&)> read;
    std::string expected;
};

// Builds a reader for one tag that turns the value into text. start is what the variable holds
// before the read: with 77 and an absent optional field the text is still 77, which shows that
// read() left it alone, and with 9 a bare zero has to overwrite it.
template <typename T>
std::function<std::string(KroInput&)> readAs(uint8_t tag, bool required, T start = T()) {
    return [=](KroInput& is) {
        T v = start;
        is.read(v, tag, required);
        // The branches have to be if constexpr, because the cast in the last one doesn't compile
        // for strings or vectors. The lists give only their element count; numbers go through long
        // long, which holds an unsigned 3000000000 unchanged.
        if constexpr (std::is_same_v<T, std::string>)
            return v;
        else if constexpr (std::is_same_v<T, std::vector<char>>)
            return hex(v.data(), v.size());
        else if constexpr (std::is_same_v<T, std::vector<TItemInfo>>)
            return std::to_string(v.size());
        else if constexpr (std::is_same_v<T, std::vector<long long>>)
            return std::to_string(v.size());
        else
            return std::to_string(static_cast<long long>(v));
    };
}

// Each copy ends with a space, so results can be joined without two hex pairs running together.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s + " ";
    return out;
}

// A failure while skipping towards the tag counts as the field being absent: in 06 05 61 the
// string at tag 0 claims 5 bytes and has 1, so an optional tag 1 keeps 77 and a required one is
// reported missing. A failure inside the wanted field is reported as what it is, as with 26 05 61
// read at tag 2.
TEST(KroRead, VectorsAndFailureTexts) {
    // The number after "over" is the size of the whole buffer, not the amount asked for: 02 00 01
    // needs four bytes after its head and reports over 3. A narrow integer is sign-extended into a
    // wider variable, but a form wider than the variable is refused; unsigned int differs in that
    // it is read as Int64 and keeps the low 32 bits.
    const std::vector<DecodeCase> cases = {
        // integers
        {"bare zero", "3c", readAs<int>(3, true, 9), "ok: 0"},
        {"one byte", "30 01", readAs<int>(3, true), "ok: 1"},
        {"two bytes", "31 ff 7f", readAs<int>(3, true), "ok: -129"},
        {"four bytes", "32 00 00 9c 40", readAs<int>(3, true), "ok: 40000"},
        {"sign-extended into int", "00 ff", readAs<int>(0, true), "ok: -1"},
        {"sign-extended into long long", "01 ff fe", readAs<long long>(0, true), "ok: -2"},
        {"long long eight bytes", "03 00 00 00 00 b2 d0 5e 00", readAs<long long>(0, true),
         "ok: 3000000000"},
        {"unsigned from eight bytes", "03 00 00 00 00 b2 d0 5e 00", readAs<unsigned int>(0, true),
         "ok: 3000000000"},
        {"unsigned keeps the low 32 bits", "03 ff ff ff ff 00 00 00 05",
         readAs<unsigned int>(0, true), "ok: 5"},
        {"tag 15", "f0 0f 05", readAs<int>(15, true), "ok: 5"},
        {"bool is any non-zero byte", "00 05", readAs<bool>(0, true), "ok: 1"},
        {"bool zero", "0c", readAs<bool>(0, true, true), "ok: 0"},
        {"char refuses two bytes", "01 00 80", readAs<char>(0, true),
         "KroDecodeMismatch: read 'Char' type mismatch, tag: 0, get type: 1."},
        {"bool refuses two bytes", "01 00 80", readAs<bool>(0, true),
         "KroDecodeMismatch: read 'Char' type mismatch, tag: 0, get type: 1."},
        {"short refuses four bytes", "32 00 00 9c 40", readAs<short>(3, true),
         "KroDecodeMismatch: read 'Short' type mismatch, tag: 3, get type: 2."},
        {"int refuses eight bytes", "03 00 00 00 00 b2 d0 5e 00", readAs<int>(0, true),
         "KroDecodeMismatch: read 'Int32' type mismatch, tag: 0, get type: 3."},
        {"long long refuses a string", "06 00", readAs<long long>(0, true),
         "KroDecodeMismatch: read 'Int64' type mismatch, tag: 0, get type: 6."},
        {"unsigned refuses a string", "06 00", readAs<unsigned int>(0, true),
         "KroDecodeMismatch: read 'Int64' type mismatch, tag: 0, get type: 6."},
        {"int cut short", "02 00 01", readAs<int>(0, true),
         "KroDecodeException: buffer overflow when skip, over 3."},
        // absent fields
        {"required int missing", "", readAs<int>(4, true),
         "KroDecodeRequireNotExist: require field not exist, tag: 4"},
        {"required char missing ends with a point", "", readAs<char>(4, true),
         "KroDecodeRequireNotExist: require field not exist, tag: 4."},
        {"required bool missing ends with a point", "50 01", readAs<bool>(4, true),
         "KroDecodeRequireNotExist: require field not exist, tag: 4."},
        {"optional missing leaves the value", "", readAs<int>(4, false, 77), "ok: 77"},
        {"optional unsigned missing leaves the value", "", readAs<unsigned int>(4, false, 9u),
         "ok: 9"},
        {"larger tag makes it absent", "70 07", readAs<int>(5, false, 77), "ok: 77"},
        {"record end makes it absent", "0b 10 01", readAs<int>(1, false, 77), "ok: 77"},
        {"a truncated field on the way makes it absent", "06 05 61", readAs<int>(1, false, 77),
         "ok: 77"},
        {"... and a required one missing", "06 05 61", readAs<int>(1, true),
         "KroDecodeRequireNotExist: require field not exist, tag: 1"},
        {"an invalid type on the way makes it absent", "0e 10 01", readAs<int>(1, false, 77),
         "ok: 77"},
        {"float, double and map are skipped",
         "04 3f 80 00 00 15 3f f0 00 00 00 00 00 00 28 00 01 06 01 61 10 01 30 09",
         readAs<int>(3, true), "ok: 9"},
        {"list and byte array are skipped", "09 00 02 00 01 1c 1d 00 00 02 01 02 20 03",
         readAs<int>(2, true), "ok: 3"},
        // strings
        {"short string", "26 02 61 62", readAs<std::string>(2, true), "ok: ab"},
        {"long string head", "27 00 00 00 02 61 62", readAs<std::string>(2, true), "ok: ab"},
        {"empty string", "26 00", readAs<std::string>(2, true, "x"), "ok: "},
        {"string longer than the limit", "27 06 40 00 01", readAs<std::string>(2, true),
         "KroDecodeInvalidValue: invalid string size, tag: 2, size: 104857601"},
        {"string length with the top bit", "27 ff ff ff ff", readAs<std::string>(2, true),
         "KroDecodeInvalidValue: invalid string size, tag: 2, size: -1"},
        {"long string beyond the buffer", "27 05 f5 e1 00 61 62 63 64 65",
         readAs<std::string>(2, true), "KroDecodeException: buffer overflow when skip, over 10."},
        {"short string beyond the buffer", "26 05 61", readAs<std::string>(2, true),
         "KroDecodeException: buffer overflow when skip, over 3."},
        {"string refuses an int", "20 01", readAs<std::string>(2, true),
         "KroDecodeMismatch: read 'string' type mismatch, tag: 2, get type: 0."},
        // byte arrays
        {"byte array", "4d 00 00 03 01 02 03", readAs<std::vector<char>>(4, true), "ok: 01 02 03"},
        {"empty byte array", "4d 00 0c", readAs<std::vector<char>>(4, true, {7}), "ok: "},
        {"byte array as a list of bytes", "49 00 02 00 01 00 ff",
         readAs<std::vector<char>>(4, true), "ok: 01 ff"},
        {"byte array inner head not type 0", "4d 01 00 01", readAs<std::vector<char>>(4, true),
         "KroDecodeMismatch: type mismatch, tag: 4, type: 13, 1"},
        {"byte array negative count", "4d 00 00 ff", readAs<std::vector<char>>(4, true),
         "KroDecodeInvalidValue: invalid size, tag: 4, type: 13, 0, size: -1"},
        {"byte list negative count", "49 00 ff", readAs<std::vector<char>>(4, true),
         "KroDecodeInvalidValue: invalid size, tag: 4, type: 9, size: -1"},
        {"byte array of another type", "46 00", readAs<std::vector<char>>(4, true),
         "KroDecodeMismatch: type mismatch, tag: 4, type: 6"},
        {"byte list element of two bytes", "49 00 01 01 00 01", readAs<std::vector<char>>(4, true),
         "KroDecodeMismatch: read 'Char' type mismatch, tag: 0, get type: 1."},
        // lists
        {"list count -1", "39 00 ff", readAs<std::vector<TItemInfo>>(3, true),
         "KroDecodeInvalidValue: invalid size, tag: 3, type: 9, size: -1"},
        {"list refuses a record", "3a 0b", readAs<std::vector<TItemInfo>>(3, true),
         "KroDecodeMismatch: read 'vector' type mismatch, tag: 3, get type: 10."},
        {"list of long long", "39 00 02 00 01 03 00 00 00 00 b2 d0 5e 00",
         readAs<std::vector<long long>>(3, true), "ok: 2"},
        {"list element missing", "39 00 02 0a 0c 1c 0b", readAs<std::vector<TItemInfo>>(3, true),
         "KroDecodeRequireNotExist: require field not exist, tag: 0"},
        // counts of 2^31 - 1 in a 10-byte buffer never allocate
        {"huge record list count", "39 02 7f ff ff ff 00 00 00 00",
         readAs<std::vector<TItemInfo>>(3, true),
         "KroDecodeException: buffer overflow when skip, over 10."},
        {"huge long long list count", "39 02 7f ff ff ff 00 00 00 00",
         readAs<std::vector<long long>>(3, true),
         "KroDecodeException: buffer overflow when skip, over 10."},
        {"huge byte array count", "3d 00 02 7f ff ff ff 00 00 00",
         readAs<std::vector<char>>(3, true),
         "KroDecodeException: buffer overflow when skip, over 10."},
        {"huge byte list count", "39 02 7f ff ff ff 00 00 00 00",
         readAs<std::vector<char>>(3, true),
         "KroDecodeException: buffer overflow when skip, over 10."},
    };
    for (const auto& c : cases) {
        std::vector<char> b = unhex(c.bytes);
        KroInput is(b.data(), static_cast<unsigned>(b.size()));
        EXPECT_EQ(outcome([&] { return c.read(is); }), c.expected) << c.what;
    }
}

// A record is a type 10 head, its members and a type 11 end. In 3a 00 01 10 02 0b that is tag 3,
// iItemID 1, iItemCount 2 and the end.
TEST(KroRead, RecordTexts) {
    TItemInfo item;
    auto readItem = [&](const std::string& bytes, uint8_t tag) {
        std::vector<char> b = unhex(bytes);
        KroInput is(b.data(), static_cast<unsigned>(b.size()));
        return outcome([&] {
            is.read(item, tag, true);
            return std::to_string(item.iItemID) + "," + std::to_string(item.iItemCount);
        });
    };
    EXPECT_EQ(readItem("3a 00 01 10 02 0b", 3), "ok: 1,2");
    EXPECT_EQ(readItem("30 01", 3),
              "KroDecodeMismatch: read 'struct' type mismatch, tag: 3, get type: 0.");
    EXPECT_EQ(readItem("", 3), "KroDecodeRequireNotExist: require field not exist, tag: 3");
    // Fields this client does not know are skipped up to the record's end.
    EXPECT_EQ(readItem("3a 00 01 10 02 2a 00 05 0b 36 01 61 0b", 3), "ok: 1,2");
    // Both members are there, but the reader still has to find the record's end and runs off the 5
    // bytes. A record cut after its last member is thus an error, not a short record.
    EXPECT_EQ(readItem("3a 00 01 10 02", 3),
              "KroDecodeException: buffer overflow when peekBuf, over 5.");
}

TEST(KroRead, SkippingFindsLaterTagsAgain) {
    // Fields at tags 0, 1, 7: looking for 5 passes 0 and 1 and stops at 7, which stays readable.
    std::vector<char> b = unhex("00 01 10 02 70 07");
    KroInput is(b.data(), static_cast<unsigned>(b.size()));
    int five = 55, seven = 0;
    // The head at tag 7 is only looked at, not consumed: a larger tag means that 5 isn't there.
    // This depends on fields coming in rising tag order.
    is.read(five, 5, false);
    EXPECT_EQ(five, 55);
    is.read(seven, 7, true);
    EXPECT_EQ(seven, 7);
    EXPECT_TRUE(is.atEnd());
}

TEST(KroRead, HeadsAndSkipTexts) {
    auto run = [](const std::string& bytes, const std::function<std::string(KroInput&)>& fn) {
        std::vector<char> b = unhex(bytes);
        KroInput is(b.data(), static_cast<unsigned>(b.size()));
        return outcome([&] { return fn(is); });
    };
    // Gives head length, type and tag. 3c is one byte, type 12, tag 3; f2 c8 is two bytes, type 2,
    // with the tag 200 taken from the second.
    auto peek = [](KroInput& is) {
        uint8_t type, tag;
        unsigned n = is.peekHead(type, tag);
        return std::to_string(n) + "/" + std::to_string(type) + "/" + std::to_string(tag);
    };
    auto skip = [](KroInput& is) {
        is.skipField();
        return std::to_string(is.getCur());
    };
    EXPECT_EQ(run("3c", peek), "ok: 1/12/3");
    EXPECT_EQ(run("f2 c8", peek), "ok: 2/2/200");
    EXPECT_EQ(run("", peek), "KroDecodeException: buffer overflow when peekBuf, over 0.");
    EXPECT_EQ(run("f2", peek), "KroDecodeException: buffer overflow when peekBuf, over 1.");
    EXPECT_EQ(run("0e", skip), "KroDecodeMismatch: skipField with invalid type, type value:14.");
    EXPECT_EQ(run("0d 01 00 01", skip),
              "KroDecodeMismatch: skipField with invalid type, type value: 13, 1.");
    // 0d, the inner head 00, the count 00 02 and two raw bytes make 6.
    EXPECT_EQ(run("0d 00 00 02 01 02", skip), "ok: 6");
    EXPECT_EQ(run("07 00 00 00 02 61 62", skip), "ok: 7");
    // The 0b at position 4 closes the inner record only. The skip runs on to the 0b at position 7
    // and stops at 8, leaving 30 01 unread.
    EXPECT_EQ(run("0a 1a 00 01 0b 26 00 0b 30 01", skip), "ok: 8");
    // readByType takes the raw byte and no head, so 0f is the value 15 and not the start of a
    // two-byte head.
    EXPECT_EQ(
        run("0f ff", [](KroInput& is) { return std::to_string(is.readByType<signed char>()); }),
        "ok: 15");
}

TEST(KroRead, NestingDeeperThan64IsRefused) {
    // Puts an int 7 at tag 1 behind the nested field at tag 0, so the read has to skip all the
    // nesting first. The depth is taken afterwards to see that each level entered was left again.
    auto readAfter = [](const std::string& nested) {
        std::vector<char> b = unhex(nested + " 10 07");
        KroInput is(b.data(), static_cast<unsigned>(b.size()));
        return outcome([&] {
            int v = 0;
            // The field is optional, yet nesting too deep is still thrown. It isn't turned into an
            // absent field as a truncated string or an invalid type on the way is; otherwise the
            // refused cases would give 0.
            is.read(v, 1, false);
            return std::to_string(v) + " depth " + std::to_string(is.depth());
        });
    };
    EXPECT_EQ(readAfter(repeat("0a", 64) + repeat("0b", 64)), "ok: 7 depth 0");
    EXPECT_EQ(readAfter(repeat("0a", 65) + repeat("0b", 65)),
              "KroDecodeTooDeep: nesting too deep, over 64.");
    // Lists and maps nest the skipper just as records do.
    EXPECT_EQ(readAfter(repeat("09 00 01", 64) + "0c"), "ok: 7 depth 0");
    // Each 09 00 01 is a list of one element, which is the next list; the closing 0c is the
    // innermost element.
    EXPECT_EQ(readAfter(repeat("09 00 01", 65) + "0c"),
              "KroDecodeTooDeep: nesting too deep, over 64.");
    // Each map has one entry: 0c is the key and the next map is the value.
    EXPECT_EQ(readAfter(repeat("08 00 01 0c", 65) + "0c"),
              "KroDecodeTooDeep: nesting too deep, over 64.");
    // A deep nesting that is read as records, not skipped.
    std::vector<char> b = unhex(repeat("0a", 70));
    // 70 opening heads and no end: the limit stops the skip at level 65, before the buffer runs
    // out, so the text names the depth and not an overflow.
    KroInput is(b.data(), static_cast<unsigned>(b.size()));
    EXPECT_EQ(outcome([&] {
                  is.skipField();
                  return std::string();
              }),
              "KroDecodeTooDeep: nesting too deep, over 64.");
    // The depth has to go back to 0 on a throw as well, or a later read on this input would start
    // with levels already used up.
    EXPECT_EQ(is.depth(), 0u);
}

}  // namespace
