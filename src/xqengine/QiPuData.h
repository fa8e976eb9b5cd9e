#pragma once
// The game-record file: whitespace-separated decimal integers holding the piece count, the
// move count, the move entries (ten integers each) and the piece entries (two each).

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

struct QiPuMoveCmdStruct {
    int32_t cid = 0;        // man number of the point board, or -1
    int32_t reserved = 32;  // always 32
    int32_t redBlack = 0;   // side of the mover
    int32_t srcY = 0;
    int32_t srcX = 0;
    int32_t dstY = 0;
    int32_t dstX = 0;
    int32_t reserved2 = 0;
    int32_t order = 0;  // move number
    int32_t reserved3 = 0;
    bool operator==(const QiPuMoveCmdStruct&) const = default;
};

struct ChessData {
    int32_t chessID = 0;  // mailbox piece code, 0 for an empty square
    int32_t pos = 0;      // mailbox square 0..255
    bool operator==(const ChessData&) const = default;
};

class QiPuData {
  public:
    // Largest record accepted from a file: one piece entry per mailbox square, and far more
    // moves than any game holds.
    static constexpr int MAX_PIECES = 256;
    static constexpr int MAX_MOVES = 10000;

    static int header[2];  // [0] piece entries, [1] move entries
    static std::vector<QiPuMoveCmdStruct> qiPuVec;
    static std::vector<ChessData> qipuChessman;

    // Replaces the file with the current record (atomically: a crash keeps the old record);
    // false when it cannot be written.
    static bool saveDataFile(std::string path);
    // Replaces the current record with the file's; 0 (and an empty record) when the file
    // cannot be opened or does not hold a well-formed record, else 1.
    static int loadDataFile(std::string path);
    // The same from bytes already in memory.
    static int loadDataBuffer(const char* data, size_t size);
    // Writes the current record in the file form, setting the header from the list sizes.
    static void writeDataText(std::ostream& out);

    static int changeChessIndex2ChessID(int man);
    static std::string getNameByIndex(int man);

  private:
    static void writeDataLine(std::ostream& out, const QiPuMoveCmdStruct& move);
    static void writeChessDataLine(std::ostream& out, const ChessData& piece);
};
