// A game-record file as replay review reads it: loaded, checked against its board, and, when
// it passes, every square the stepping and the share document compute stays on the board.
#include <cstdint>
#include <cstdlib>

#include "table/FupanGameScene.h"
#include "xqengine/QiPuData.h"
#include "xqengine/constFunc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    const bool mailbox = (data[0] & 1) != 0;
    if (!QiPuData::loadDataBuffer(reinterpret_cast<const char*>(data + 1), size - 1)) return 0;
    if (!FupanGameScene::recordOnBoard(QiPuData::qiPuVec, QiPuData::qipuChessman, mailbox))
        return 0;
    for (const QiPuMoveCmdStruct& m : QiPuData::qiPuVec) {
        // Both the plain and the second seat's view of the squares.
        for (int flip = 0; flip < 2; ++flip) {
            const int sx = flip ? 10 - m.srcX : m.srcX, sy = flip ? 11 - m.srcY : m.srcY;
            const int dx = flip ? 10 - m.dstX : m.dstX, dy = flip ? 11 - m.dstY : m.dstY;
            const int move =
                constFunc::MOVE(constFunc::COORD_XY(sx, sy), constFunc::COORD_XY(dx, dy));
            if (constFunc::SRC(move) < 0 || constFunc::SRC(move) > 255 ||
                constFunc::DST(move) > 255)
                std::abort();
        }
    }
    for (const ChessData& p : QiPuData::qipuChessman)
        if (p.pos < 0 || p.pos > 255) std::abort();
    return 0;
}
