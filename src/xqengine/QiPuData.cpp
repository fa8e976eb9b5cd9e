/*
 * Reads and writes one game record, held in static lists, as decimal integers separated by blanks.
 * Saving renders the lists to text in memory and hands the whole text over for a single file
 * replacement. Loading goes the other way: the file is collected in memory, then parsed through a
 * strict integer reader into temporary lists. Both loaders clear the shared record before they
 * read, so after a failed load it is empty, not the previous game.
 */
#include "xqengine/QiPuData.h"

#include <fstream>
#include <ostream>
#include <sstream>

#include "atomicfile/AtomicFile.h"

int QiPuData::header[2] = {0, 0};
std::vector<QiPuMoveCmdStruct> QiPuData::qiPuVec;
std::vector<ChessData> QiPuData::qipuChessman;

namespace {

// A record never needs more than about 12 bytes per integer; anything far beyond the largest
// record is not one.
constexpr size_t kMaxFileSize = 4u << 20;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Strict reader of whitespace-separated 32-bit decimal integers.
class IntReader {
  public:
    IntReader(const char* data, size_t size) : m_p(data), m_end(data + size) {}

    bool next(int32_t& value) {
        skipBlanks();
        if (m_p == m_end) return false;
        bool negative = false;
        if (*m_p == '-' || *m_p == '+') {
            negative = *m_p == '-';
            ++m_p;
        }
        int64_t v = 0;
        const char* digits = m_p;
        while (m_p != m_end && *m_p >= '0' && *m_p <= '9') {
            v = v * 10 + (*m_p - '0');
            // Checked after each digit, so v is at most 2^31 before the next multiplication and
            // cannot overflow 64 bits. 2147483648 itself passes here because -2147483648 is a
            // valid value; the range test after the sign is applied refuses the positive one.
            if (v > int64_t{1} << 31) return false;
            ++m_p;
        }
        // Refuses a lone sign or a letter; the next test refuses "12x" instead of reading 12 and
        // leaving the x for the following call.
        if (m_p == digits) return false;
        if (m_p != m_end && !isBlank(*m_p)) return false;
        if (negative) v = -v;
        if (v > INT32_MAX || v < INT32_MIN) return false;
        value = static_cast<int32_t>(v);
        return true;
    }

  private:
    void skipBlanks() {
        while (m_p != m_end && isBlank(*m_p)) ++m_p;
    }
    const char* m_p;
    const char* m_end;
};

void clearRecord() {
    QiPuData::header[0] = 0;
    QiPuData::header[1] = 0;
    QiPuData::qiPuVec.clear();
    QiPuData::qipuChessman.clear();
}

}  // namespace

void QiPuData::writeDataLine(std::ostream& out, const QiPuMoveCmdStruct& m) {
    out << m.cid << ' ' << m.reserved << ' ' << m.redBlack << ' ' << m.srcY << ' ' << m.srcX << ' '
        << m.dstY << ' ' << m.dstX << ' ' << m.reserved2 << ' ' << m.order << ' ' << m.reserved3
        << ' ';
}

void QiPuData::writeChessDataLine(std::ostream& out, const ChessData& piece) {
    out << piece.chessID << ' ' << piece.pos << ' ';
}

void QiPuData::writeDataText(std::ostream& out) {
    // Taken from the lists at write time, so the counts match the entries that follow. The piece
    // count comes first, yet the move entries are written before the piece entries, and the loader
    // relies on that order.
    header[0] = static_cast<int>(qipuChessman.size());
    header[1] = static_cast<int>(qiPuVec.size());
    out << header[0] << ' ' << header[1] << ' ';
    for (const QiPuMoveCmdStruct& m : qiPuVec) writeDataLine(out, m);
    for (const ChessData& c : qipuChessman) writeChessDataLine(out, c);
}

bool QiPuData::saveDataFile(std::string path) {
    // The old record stays whole until the new one is complete on disk.
    std::ostringstream text;
    writeDataText(text);
    return atomicfile::replaceFile(path, text.view());
}

int QiPuData::loadDataBuffer(const char* data, size_t size) {
    clearRecord();
    if (data == nullptr && size != 0) return 0;
    IntReader in(data, size);
    int32_t pieces = 0, moves = 0;
    if (!in.next(pieces) || !in.next(moves)) return 0;
    // The counts are bounded before they drive the loops. Zero is allowed for both: the text "0 0"
    // loads as an empty record and returns 1.
    if (pieces < 0 || pieces > MAX_PIECES || moves < 0 || moves > MAX_MOVES) return 0;

    // Read into fresh lists and keep them only when the whole record is there.
    std::vector<QiPuMoveCmdStruct> moveList;
    std::vector<ChessData> pieceList;
    for (int i = 0; i < moves; ++i) {
        QiPuMoveCmdStruct m;
        // The fields must be read in the order writeDataLine puts them out, since nothing in the
        // text labels them.
        if (!in.next(m.cid) || !in.next(m.reserved) || !in.next(m.redBlack) || !in.next(m.srcY) ||
            !in.next(m.srcX) || !in.next(m.dstY) || !in.next(m.dstX) || !in.next(m.reserved2) ||
            !in.next(m.order) || !in.next(m.reserved3))
            return 0;
        moveList.push_back(m);
    }
    for (int i = 0; i < pieces; ++i) {
        ChessData c;
        if (!in.next(c.chessID) || !in.next(c.pos)) return 0;
        pieceList.push_back(c);
    }
    // What follows the declared entries is not part of the record.

    header[0] = pieces;
    header[1] = moves;
    qiPuVec = std::move(moveList);
    qipuChessman = std::move(pieceList);
    return 1;
}

int QiPuData::loadDataFile(std::string path) {
    clearRecord();
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return 0;
    std::string text;
    char chunk[4096];
    // The last, short chunk makes read fail but still reports its bytes in gcount: 5000 bytes
    // arrive as 4096 and then 904. The call after that gets 0 bytes and ends the loop.
    while (in.read(chunk, sizeof(chunk)) || in.gcount() > 0) {
        text.append(chunk, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxFileSize) return 0;
    }
    // A read error also ends the loop, and must not pass for the end of the file.
    if (in.bad()) return 0;
    return loadDataBuffer(text.data(), text.size());
}

// Men 0..15 are black (codes 16..22) and men 16..31 red (codes 8..14). Man 5 gives 19, which is 16
// + PIECE_KNIGHT. An index out of range gives -2, which is no piece code.
int QiPuData::changeChessIndex2ChessID(int man) {
    static constexpr int kCodes[32] = {16, 17, 17, 18, 18, 19, 19, 20, 20, 21, 21,
                                       22, 22, 22, 22, 22, 8,  9,  9,  10, 10, 11,
                                       11, 12, 12, 13, 13, 14, 14, 14, 14, 14};
    if (man < 0 || man > 31) return -2;
    return kCodes[man];
}

// Uses the same man order as changeChessIndex2ChessID, so the two tables must change together: man
// 21 is kind 10 here and code 11 there, a red knight in both.
std::string QiPuData::getNameByIndex(int man) {
    static const char* const kNames[14] = {"黑将", "黑士", "黑象", "黑马", "黑车", "黑炮", "黑卒",
                                           "红帅", "红仕", "红相", "红马", "红车", "红炮", "红兵"};
    static constexpr int kKinds[32] = {0, 1, 1, 2, 2, 3,  3,  4,  4,  5,  5,  6,  6,  6,  6,  6,
                                       7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 13, 13, 13};
    if (man < 0 || man > 31) return "无";
    return kNames[kKinds[man]];
}
