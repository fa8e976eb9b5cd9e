/*
 * Checks the emoticon tables that ChatScene and ChatFaceTable look codes up in. Codes, images and
 * tags are parallel arrays joined by index, so the tests walk that index and compare every lookup
 * with it. Finding an id works on how a text begins, while finding an image needs the whole code.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "table/ChatScene.h"

// "/ohh" gives 53 because it begins with "/oh", but "/s" gives -1: a code must be there in full,
// at the very start and in lower case.
TEST(ChatFaces, GetFaceIdFindsTheFirstCodeTheTextBeginsWith) {
    struct Case {
        const char* text;
        int id;
    } cases[] = {
        {"/wx", 0},   {"/shuai", 36}, {"/shui", 8},     {"/s", -1}, {"/oh", 53},
        {"/ohh", 53}, {"/wx好", 0},   {"/fendou!", 30}, {"", -1},   {"/", -1},
        {"wx", -1},   {" /wx", -1},   {"/WX", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(ChatScene::getFaceID(c.text), c.id) << c.text;
    EXPECT_EQ(ChatFaceTable::getFaceID(u"/shuai"), 36);
    EXPECT_EQ(ChatFaceTable::getFaceID(u"/s"), -1);
}

TEST(ChatFaces, GetFaceImageWantsTheExactCode) {
    EXPECT_STREQ(ChatScene::getFaceImage("/oh"), "xitong_54.png");
    EXPECT_STREQ(ChatScene::getFaceImage("/wx"), "xitong_01.png");
    EXPECT_EQ(ChatScene::getFaceImage("/ohh"), nullptr);
    EXPECT_EQ(ChatScene::getFaceImage("/o"), nullptr);
    EXPECT_EQ(ChatScene::getFaceImage(""), nullptr);
}

TEST(ChatFaces, Table) {
    ASSERT_EQ(ChatScene::getFaceCount(), 54);
    std::set<std::string> codes;
    for (int i = 0; i < ChatScene::getFaceCount(); ++i) {
        const char* code = ChatScene::FACE_TABLE[i];
        size_t n = std::strlen(code);
        EXPECT_TRUE(n >= 3 && n <= 7 && code[0] == '/') << code;
        for (size_t k = 1; k < n; ++k) EXPECT_TRUE(code[k] >= 'a' && code[k] <= 'z') << code;
        codes.insert(code);
        char image[32];
        // File names count from 1, so index 0 must give xitong_01.png and index 53 xitong_54.png.
        std::snprintf(image, sizeof image, "xitong_%02d.png", i + 1);
        EXPECT_STREQ(ChatScene::FACE_Image[i], image);
        EXPECT_STREQ(ChatScene::getFaceStringByTag(ChatScene::FACE_tag[i]), code);
        // Each code is found as itself: no earlier code is a prefix of it.
        EXPECT_EQ(ChatScene::getFaceID(code), i) << code;
    }
    EXPECT_EQ(codes.size(), 54u);
    EXPECT_EQ(ChatScene::FACE_tag[0], 230);
    EXPECT_EQ(ChatScene::FACE_tag[53], 293);
    // 234 lies between the first and last tag but belongs to no face, so tags cannot be turned
    // into indexes by subtraction.
    EXPECT_EQ(ChatScene::getFaceStringByTag(234), nullptr);
}
