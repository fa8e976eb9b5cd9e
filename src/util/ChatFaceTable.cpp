#include "util/ChatFaceTable.h"

#include <cstring>

const char* const ChatFaceTable::FACE_TABLE[FACE_COUNT] = {
    "/wx",    "/pz",   "/se",   "/fd",     "/dy",   "/ll",  "/hx",  "/bz",   "/shui",
    "/dk",    "/gg",   "/fn",   "/tp",     "/cy",   "/jy",  "/ng",  "/kuk",  "/feid",
    "/zk",    "/tu",   "/tx",   "/ka",     "/baiy", "/am",  "/jie", "/kun",  "/jk",
    "/lh",    "/hanx", "/db",   "/fendou", "/zhm",  "/yiw", "/xu",  "/yun",  "/zhem",
    "/shuai", "/kl",   "/qiao", "/zj",     "/shan", "/fad", "/aiq", "/tiao", "/zhao",
    "/mm",    "/zhd",  "/dao",  "/qiang",  "/ruo",  "/ws",  "/shl", "/fw",   "/oh",
};

const char* const ChatFaceTable::FACE_Image[FACE_COUNT] = {
    "xitong_01.png", "xitong_02.png", "xitong_03.png", "xitong_04.png", "xitong_05.png",
    "xitong_06.png", "xitong_07.png", "xitong_08.png", "xitong_09.png", "xitong_10.png",
    "xitong_11.png", "xitong_12.png", "xitong_13.png", "xitong_14.png", "xitong_15.png",
    "xitong_16.png", "xitong_17.png", "xitong_18.png", "xitong_19.png", "xitong_20.png",
    "xitong_21.png", "xitong_22.png", "xitong_23.png", "xitong_24.png", "xitong_25.png",
    "xitong_26.png", "xitong_27.png", "xitong_28.png", "xitong_29.png", "xitong_30.png",
    "xitong_31.png", "xitong_32.png", "xitong_33.png", "xitong_34.png", "xitong_35.png",
    "xitong_36.png", "xitong_37.png", "xitong_38.png", "xitong_39.png", "xitong_40.png",
    "xitong_41.png", "xitong_42.png", "xitong_43.png", "xitong_44.png", "xitong_45.png",
    "xitong_46.png", "xitong_47.png", "xitong_48.png", "xitong_49.png", "xitong_50.png",
    "xitong_51.png", "xitong_52.png", "xitong_53.png", "xitong_54.png",
};

const int ChatFaceTable::FACE_tag[FACE_COUNT] = {
    230, 231, 232, 233, 235, 236, 237, 238, 239, 240, 241, 242, 243, 244, 246, 247, 248, 249,
    250, 251, 252, 255, 256, 257, 258, 259, 260, 261, 264, 265, 266, 267, 268, 269, 270, 273,
    274, 275, 276, 277, 278, 279, 281, 282, 283, 284, 285, 286, 287, 289, 290, 291, 292, 293,
};

namespace {

template <typename CharT>
int findFace(std::basic_string_view<CharT> text) {
    for (int i = 0; i < ChatFaceTable::FACE_COUNT; ++i) {
        const char* code = ChatFaceTable::FACE_TABLE[i];
        size_t n = std::strlen(code);
        if (text.size() < n) continue;
        size_t k = 0;
        while (k < n && text[k] == static_cast<CharT>(code[k])) ++k;
        if (k == n) return i;
    }
    return -1;
}

}  // namespace

int ChatFaceTable::getFaceID(std::string_view text) {
    return findFace(text);
}

int ChatFaceTable::getFaceID(std::u16string_view text) {
    return findFace(text);
}

const char* ChatFaceTable::getFaceImage(std::string_view code) {
    for (int i = 0; i < FACE_COUNT; ++i)
        if (code == FACE_TABLE[i]) return FACE_Image[i];
    return nullptr;
}

const char* ChatFaceTable::getFaceStringByTag(int tag) {
    for (int i = 0; i < FACE_COUNT; ++i)
        if (FACE_tag[i] == tag) return FACE_TABLE[i];
    return nullptr;
}
