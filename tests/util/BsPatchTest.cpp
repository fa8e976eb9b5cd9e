/*
 * Runs bspatch on files in a temporary folder, through its argument-vector entry and through the
 * JNI function the updater calls, and compares the files it leaves. Patches come from the
 * installed bsdiff tool or are built by hand from control triples, diff bytes and extra bytes.
 * Accepted patches must yield the exact new bytes. Rejected ones must return nonzero, log the
 * failure, keep an existing target unchanged and leave no partial file behind. The cases share one
 * folder within a test, so each loop rewrites the inputs it depends on before applying.
 */
#include <android/LogCapture.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "PatchFixtures.h"
#include "UtilTestSupport.h"
#include "support/JvmEnvironment.h"
#include "util/BsPatch.h"

// Declared by hand so its address can be registered below. The spelling must follow JNI's package,
// class and method naming, or the test will not link.
extern "C" JNIEXPORT jboolean JNICALL
Java_com_zidovaz_update_UpdateManager_restoreApk(JNIEnv*, jclass, jstring, jstring, jstring);

using namespace patchtest;

namespace {

// GoogleTest builds a new fixture object per test, so files from one test are not seen by another.
class BsPatchTest : public ::testing::Test {
  protected:
    // Plain concatenation: tmp.path() has to end with a separator, or the files would land beside
    // the folder and strays() would miss them.
    std::string path(const std::string& name) const { return tmp.path() + name; }

    // Returns bspatch's exit code, 0 for success. The arguments are copied into local strings
    // because argv needs writable char pointers that stay alive during the call.
    int apply(const std::string& oldFile, const std::string& newFile, const std::string& patch) {
        std::string o = oldFile, n = newFile, p = patch;
        char name[] = "restoreApk";
        char* argv[] = {name, o.data(), n.data(), p.data()};
        return bspatch(4, argv);
    }

    // Names in the folder other than the given ones (left-over partial files).
    std::vector<std::string> strays(std::initializer_list<std::string> known) const {
        // An empty result means no unexpected names. A listed name that is absent is not reported,
        // so callers check wanted files separately.
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(tmp.path())) {
            std::string name = e.path().filename().string();
            if (std::find(known.begin(), known.end(), name) == known.end()) out.push_back(name);
        }
        return out;
    }

    utiltest::TempDir tmp;
};

TEST_F(BsPatchTest, RebuildsWhatDebiansBspatchRebuilds) {
    ASSERT_TRUE(run("command -v bsdiff && command -v bspatch")) << "package bsdiff is missing";
    const Bytes base = randomBytes(5 << 20, 1);
    const Bytes small = randomBytes(60000, 2);
    struct Pair {
        const char* name;
        Bytes oldBytes, newBytes;
    };
    // The shrunk pair keeps bytes 5000 to 39999 of the old file, 35000 in all, so matching data
    // starts at a nonzero old position.
    const Pair pairs[] = {
        {"empty old", {}, randomBytes(20000, 3)},
        {"identical", small, small},
        {"grown", small, edited(small, 4, 20, 30000)},
        {"shrunk", small, Bytes(small.begin() + 5000, small.begin() + 40000)},
        {"5 MB with local edits", base, edited(base, 5, 300, 100000)},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.name);
        writeFile(path("old"), pair.oldBytes);
        writeFile(path("new"), pair.newBytes);
        if (pair.oldBytes.empty()) {
            // Debian's bsdiff cannot map an empty file: the same patch by hand, half diff
            // bytes (added to nothing) and half extra bytes.
            const int64_t n = static_cast<int64_t>(pair.newBytes.size());
            // With 20000 new bytes, the triple is {10000, 10000, 0}. Taking n - n / 2 for the
            // second half keeps the sum equal to n for odd sizes too.
            const Bytes diff(pair.newBytes.begin(), pair.newBytes.begin() + n / 2);
            const Bytes extra(pair.newBytes.begin() + n / 2, pair.newBytes.end());
            writeFile(path("patch"), makePatch({{n / 2, n - n / 2, 0}}, diff, extra, n));
        } else {
            ASSERT_TRUE(run("bsdiff " + path("old") + " " + path("new") + " " + path("patch")));
        }
        // Both programs read the same patch but write different targets, so neither can pass on
        // the other's output.
        ASSERT_TRUE(run("bspatch " + path("old") + " " + path("theirs") + " " + path("patch")));
        ASSERT_EQ(apply(path("old"), path("ours"), path("patch")), 0);
        const Bytes ours = readFile(path("ours"));
        EXPECT_TRUE(ours == readFile(path("theirs")));
        EXPECT_TRUE(ours == pair.newBytes);
        EXPECT_TRUE(strays({"old", "new", "patch", "theirs", "ours"}).empty());
    }
}

TEST_F(BsPatchTest, HandBuiltPatchesFollowTheFormat) {
    // An identical file: one triple, all diff bytes zero. An empty old file: diff bytes as
    // they are. Old positions before the start or past the end add nothing.
    const Bytes old = {10, 20, 30, 40};
    struct Case {
        const char* name;
        Bytes oldBytes;
        // A triple {x, y, z} adds x diff bytes to old bytes, copies y extra bytes, then moves the
        // old position by z.
        std::vector<Triple> ctrl;
        Bytes diff, extra, want;
    };
    // In the seek-back case, 10+1 and 20+1 give 11 and 21, then 99 and 98 are copied. The old
    // position goes from 2 back to 0, so 10+5 and 20+5 give 15 and 25. Starting at -2, two diff
    // bytes pass unchanged before 10 and 20 are reached.
    const Case cases[] = {
        {"identical", old, {{4, 0, 0}}, {0, 0, 0, 0}, {}, old},
        {"empty old", {}, {{3, 0, 0}}, {7, 8, 9}, {}, {7, 8, 9}},
        {"extra then seek back",
         old,
         {{2, 2, -2}, {2, 0, 0}},
         {1, 1, 5, 5},
         {99, 98},
         {11, 21, 99, 98, 15, 25}},
        {"old position out of range",
         old,
         {{0, 0, -2}, {4, 0, 0}},
         {1, 1, 1, 1},
         {},
         {1, 1, 11, 21}},
        {"past the end of old", old, {{0, 0, 3}, {3, 0, 0}}, {1, 1, 1}, {}, {41, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path("old"), c.oldBytes);
        writeFile(path("patch"),
                  makePatch(c.ctrl, c.diff, c.extra, static_cast<int64_t>(c.want.size())));
        ASSERT_EQ(apply(path("old"), path("new"), path("patch")), 0);
        EXPECT_EQ(readFile(path("new")), c.want);
    }
}

// Streams that hold more than the new file needs, and bytes after the last stream, are no
// damage: the format and Debian's bspatch take them. Cut short, they still fail (below).
TEST_F(BsPatchTest, DataPastWhatIsNeededIsAccepted) {
    const Bytes old = {10, 20, 30, 40};
    const Bytes want = {11, 21, 99, 98};
    // The single triple fills all 4 bytes (2 diff, 2 extra), so reading stops there. That is why
    // the additional triple {9, 9, 9} is harmless although it would overrun the size.
    Bytes appended = makePatch({{2, 2, 0}}, {1, 1}, {99, 98}, 4);
    appended.insert(appended.end(), {'t', 'a', 'i', 'l'});
    struct Case {
        const char* name;
        Bytes patch;
    } cases[] = {
        {"longer diff stream", makePatch({{2, 2, 0}}, {1, 1, 7, 7, 7}, {99, 98}, 4)},
        {"longer extra stream", makePatch({{2, 2, 0}}, {1, 1}, {99, 98, 5, 5}, 4)},
        {"a control triple too many", makePatch({{2, 2, 0}, {9, 9, 9}}, {1, 1}, {99, 98}, 4)},
        {"bytes after the patch", appended},
    };
    writeFile(path("old"), old);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path("patch"), c.patch);
        ASSERT_EQ(apply(path("old"), path("new"), path("patch")), 0);
        EXPECT_EQ(readFile(path("new")), want);
    }
}

TEST_F(BsPatchTest, DamagedPatchesFailAndLeaveTheTargetAlone) {
    const Bytes old = randomBytes(3000, 7);
    // The triples produce 1000 + 500 + 1000 = 2500 bytes, using 2000 diff and 500 extra bytes.
    const Bytes good =
        makePatch({{1000, 500, 200}, {1000, 0, 0}}, Bytes(2000, 1), Bytes(500, 2), 2500);
    // Overwrites one header number in a copy of the good patch: offset 8 is the control block's
    // length, 16 the diff block's length, 24 the new size.
    auto withHeader = [&](int at, int64_t value) {
        Bytes p = good;
        Bytes v;
        putOffset(v, value);
        std::copy(v.begin(), v.end(), p.begin() + at);
        return p;
    };
    Bytes badMagic = good;
    badMagic[7] = '9';
    Bytes damaged = good;
    // The header is 32 bytes, so bytes 40 to 59 lie in the compressed control block.
    for (size_t i = 40; i < 60; ++i) damaged[i] ^= 0x5a;
    struct Case {
        const char* name;
        Bytes patch;
    };
    // Several cases miss a limit by one: 100 + 2401 is 2501 against a size of 2500. Two lengths of
    // 0x7fffffff add up to -2 in 32 signed bits, which a check on the wrapped sum would let
    // through.
    std::vector<Case> cases = {
        {"empty", {}},
        {"header cut short", Bytes(good.begin(), good.begin() + 31)},
        {"bad magic", badMagic},
        {"negative control length", withHeader(8, -5)},
        {"negative new size", withHeader(24, -1)},
        {"blocks beyond the file", withHeader(16, 1 << 20)},
        {"length above 32 bits", withHeader(24, int64_t{1} << 33)},
        {"damaged control stream", damaged},
        {"new size beyond the control data", withHeader(24, 2501)},
        {"x runs past the new size", makePatch({{2501, 0, 0}}, Bytes(2501, 0), {}, 2500)},
        {"y runs past the new size",
         makePatch({{100, 2401, 0}}, Bytes(100, 0), Bytes(2401, 0), 2500)},
        {"sum overflows 32 bits", makePatch({{0x7fffffff, 0x7fffffff, 0}}, {}, {}, 2500)},
        {"negative x", makePatch({{-1, 10, 0}}, {}, Bytes(10, 0), 10)},
        {"negative y", makePatch({{0, -10, 0}, {10, 0, 0}}, Bytes(10, 0), {}, 10)},
        {"oversized seek", makePatch({{0, 0, int64_t{1} << 40}, {10, 0, 0}}, Bytes(10, 0), {}, 10)},
        {"diff stream short", makePatch({{1000, 0, 0}}, Bytes(999, 0), {}, 1000)},
        {"extra stream short", makePatch({{0, 1000, 0}}, {}, Bytes(999, 0), 1000)},
    };
    // The cuts leave 8 bytes after the header, half the patch, and everything but the last byte.
    for (size_t cut : {40ul, good.size() / 2, good.size() - 1})
        cases.push_back({"truncated", Bytes(good.begin(), good.begin() + static_cast<long>(cut))});
    writeFile(path("old"), old);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rewritten for each case, so a target touched by one failure cannot hide or cause
        // another.
        writeFile(path("new"), {'k', 'e', 'e', 'p'});
        writeFile(path("patch"), c.patch);
        // A fresh capture per case keeps an earlier case's message from satisfying the check.
        androidlog::ScopedCapture log;
        EXPECT_NE(apply(path("old"), path("new"), path("patch")), 0);
        EXPECT_EQ(readFile(path("new")), (Bytes{'k', 'e', 'e', 'p'}));
        EXPECT_TRUE(strays({"old", "new", "patch"}).empty());
        EXPECT_TRUE(log.contains("apkRestore")) << log.text();
    }
    // The good one is good.
    writeFile(path("patch"), good);
    // Shows that the rejections above come from the edits and not from the base patch.
    EXPECT_EQ(apply(path("old"), path("new"), path("patch")), 0);
}

TEST_F(BsPatchTest, OldFileAndArgumentFailures) {
    writeFile(path("patch"), makePatch({{1, 0, 0}}, {1}, {}, 1));
    // Code 2 means the old file could not be read, as with the directory below; patch and target
    // failures give 1.
    EXPECT_EQ(apply(path("missing"), path("new"), path("patch")), 2);
    std::filesystem::create_directory(path("dir"));
    EXPECT_EQ(apply(path("dir"), path("new"), path("patch")), 2);
    // Both inputs are missing and the result is 1, so the patch failure takes precedence over the
    // old file's.
    EXPECT_EQ(apply(path("missing"), path("new"), path("no patch")), 1);
    writeFile(path("old"), {1});
    EXPECT_EQ(apply(path("old"), path("no/such/dir/new"), path("patch")), 1);
    EXPECT_FALSE(std::filesystem::exists(path("new")));
    char name[] = "restoreApk";
    char* argv[] = {name, nullptr};
    androidlog::ScopedCapture log;
    // The count alone triggers the usage text, which takes its program name from argv[0].
    EXPECT_EQ(bspatch(1, argv), 1);
    EXPECT_TRUE(log.contains("usage: restoreApk oldfile newfile patchfile")) << log.text();
}

TEST_F(BsPatchTest, HostUpdaterCallsThroughJni) {
    // Name and signature must match the lookup below: three strings in, a boolean out.
    zorotest::registerNatives(
        "com/zidovaz/update/UpdateManager",
        {{const_cast<char*>("restoreApk"),
          const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z"),
          reinterpret_cast<void*>(&Java_com_zidovaz_update_UpdateManager_restoreApk)}});
    JNIEnv* env = zorotest::JvmEnvironment::env();
    ASSERT_NE(env, nullptr);
    jclass cls = env->FindClass("com/zidovaz/update/UpdateManager");
    ASSERT_NE(cls, nullptr);
    jmethodID m = env->GetStaticMethodID(
        cls, "restoreApk", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z");
    ASSERT_NE(m, nullptr);
    writeFile(path("old.apk"), {1, 2, 3});
    writeFile(path("good.patch"), makePatch({{3, 1, 0}}, {1, 1, 1}, {9}, 4));
    writeFile(path("bad.patch"), {'B', 'S', 'D', 'I', 'F', 'F', '4', '1'});
    // Failure must come back as false with no pending Java exception, and both paths must be
    // logged either way. Local references are deleted by hand because no return to Java frees them
    // here.
    auto call = [&](const std::string& patch) {
        jstring o = env->NewStringUTF(path("old.apk").c_str());
        jstring n = env->NewStringUTF(path("new.apk").c_str());
        jstring p = env->NewStringUTF(path(patch).c_str());
        androidlog::ScopedCapture log;
        bool ok = env->CallStaticBooleanMethod(cls, m, o, n, p) == JNI_TRUE;
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_TRUE(log.contains("oldapk:" + path("old.apk"))) << log.text();
        EXPECT_TRUE(log.contains("diffapk:" + path(patch)));
        env->DeleteLocalRef(o);
        env->DeleteLocalRef(n);
        env->DeleteLocalRef(p);
        return ok;
    };
    EXPECT_TRUE(call("good.patch"));
    // 1, 2 and 3 each gain a diff byte of 1, then the extra byte 9 follows.
    EXPECT_EQ(readFile(path("new.apk")), (Bytes{2, 3, 4, 9}));
    EXPECT_FALSE(call("bad.patch"));
    env->DeleteLocalRef(cls);
}

}  // namespace
