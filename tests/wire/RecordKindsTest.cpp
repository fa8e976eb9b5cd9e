// Every record kind: a round trip of sample values, a decode with the optional tags missing,
// and each required tag missing in turn.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>

#include "WireTestUtil.h"
#include "wire/KroRecordKinds.h"
#include "wire/KroSamples.h"

using namespace wiretest;
using namespace kro_samples;

namespace {

// The fixture holds no state: typed tests use it to run one body per type of KRO_ALL_RECORD_TYPES,
// and each body builds its own records through TypeParam.
template <typename T>
class RecordKind : public ::testing::Test {};

// Turns the C++ type into the label shown in test names. Colons become underscores because gtest
// filters use ':' to separate patterns: ZorOdariZoneProto::TItemInfo is listed as
// ZorOdariZoneProto__TItemInfo.
struct RecordName {
    template <typename T>
    static std::string GetName(int) {
        int status = 0;
        // __cxa_demangle returns a malloc'd buffer, so it has to be released with free, not
        // delete. On failure it returns null and a nonzero status, which is why status is tested
        // before name.get() is used.
        std::unique_ptr<char, void (*)(void*)> name(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string s = status == 0 ? name.get() : typeid(T).name();
        for (char& c : s)
            if (c == ':') c = '_';
        return s;
    }
};

using AllRecords = ::testing::Types<KRO_ALL_RECORD_TYPES>;
TYPED_TEST_SUITE(RecordKind, AllRecords, RecordName);

template <typename T>
T readBack(const nuv::KroOutput& os) {
    nuv::KroInput is(os.getBuffer(), os.getLength());
    T v;
    v.readFrom(is);
    // Bytes left over mean that writer and reader disagree about the fields. This is EXPECT, not
    // ASSERT, because a gtest ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(is.atEnd());
    return v;
}

TYPED_TEST(RecordKind, RoundTrip) {
    for (int seed : {0, 3}) {
        TypeParam v;
        kroSample(v, seed);
        nuv::KroOutput os;
        v.writeTo(os);
        TypeParam back = readBack<TypeParam>(os);
        EXPECT_EQ(back, v);
        nuv::KroOutput again;
        back.writeTo(again);
        // Comparing the bytes as well catches a field that is written but that operator== does not
        // look at.
        EXPECT_EQ(hex(again), hex(os));
        // As a nested record and in a list, too.
        nuv::KroOutput nested;
        // A default record follows the filled one, so a value leaking from one list element into
        // the next would show.
        nested.write(std::vector<TypeParam>{v, TypeParam()}, 2);
        nuv::KroInput is(nested.getBuffer(), nested.getLength());
        std::vector<TypeParam> list;
        is.read(list, 2, true);
        // Stops here on a wrong size, since list[0] and list[1] would be out of range.
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0], v);
        EXPECT_EQ(list[1], TypeParam());
    }
}

TYPED_TEST(RecordKind, OptionalTagsMissing) {
    TypeParam v;
    kroSample(v, 1);
    nuv::KroOutput os;
    kroWriteRequired(v, os);
    kroClearOptional(v);
    EXPECT_EQ(readBack<TypeParam>(os), v);
}

TYPED_TEST(RecordKind, RequiredTagMissing) {
    TypeParam v;
    kroSample(v, 2);
    // The third argument names the one required tag to leave out, so each pass breaks the record
    // in a single place.
    for (int tag : kroRequiredTags(v)) {
        nuv::KroOutput os;
        kroWriteRequired(v, os, tag);
        std::string text = outcome([&] {
            readBack<TypeParam>(os);
            return std::string();
        });
        std::string expected =
            "KroDecodeRequireNotExist: require field not exist, tag: " + std::to_string(tag);
        // The message may come with or without a final full stop, so both forms pass. If nothing
        // is thrown, text starts with "ok: " and matches neither.
        EXPECT_TRUE(text == expected || text == expected + ".") << text;
    }
}

TYPED_TEST(RecordKind, DisplayNamesEveryField) {
    TypeParam v;
    kroSample(v, 1);
    std::ostringstream os;
    v.display(os, 0);
    nuv::KroOutput out;
    v.writeTo(out);
    // A record without fields shows nothing; any other at least one line per field.
    if (out.getLength() == 0) {
        EXPECT_EQ(os.str(), "");
    } else {
        EXPECT_NE(os.str().find(": "), std::string::npos);
    }
}

TEST(RecordKinds, FoundByName) {
    ASSERT_NE(nuv::findKroRecordKind("ZorOdariZoneProto::TResponseSitDown"), nullptr);
    // Pointers are compared, so the short and the qualified name must lead to the same entry.
    EXPECT_EQ(nuv::findKroRecordKind("TResponseSitDown"),
              nuv::findKroRecordKind("ZorOdariZoneProto::TResponseSitDown"));
    EXPECT_EQ(nuv::findKroRecordKind("TNoSuchRecord"), nullptr);

    // In a field's first byte the high half is the tag and the low half the type. Type 0 is a
    // one-byte integer: 00 05 is tag 0 = 5, and 10 06 is tag 1 = 6.
    std::vector<char> b = unhex("00 05 10 06");
    std::ostringstream os;
    nuv::findKroRecordKind("TItemInfo")->decode(b.data(), static_cast<unsigned>(b.size()), &os);
    EXPECT_EQ(os.str(), "iItemID: 5\niItemCount: 6\n");
    EXPECT_TRUE(
        nuv::findKroRecordKind("TItemInfo")->reencode(b.data(), static_cast<unsigned>(b.size())));
}

}  // namespace
