#pragma once
// The mailbox position of single-player play: pieces, side to move, incremental values,
// Zobrist hash and the list of moves since the last irreversible point.
#include <array>
#include <cstdint>

#include "xqengine/ZobristStruct.h"
#include "xqengine/constFunc.h"

// Values shared by the position and the search.
constexpr int MATE_VALUE = 10000;  // a mate at distance d scores d - 10000 for the side to move
constexpr int BAN_VALUE = 9900;    // forbidden repetition (perpetual check)
constexpr int WIN_VALUE = 9800;    // above this a value is a win
constexpr int NULL_MARGIN = 400;   // own material needed for a null move
constexpr int DRAW_VALUE = 20;
constexpr int ADVANCED_VALUE = 3;  // the side to move's bonus
constexpr int LIMIT_DEPTH = 64;    // plies from the search root

constexpr int MAX_MOVES = 256;  // records of the move list

struct MoveRecord {
    std::uint16_t move;
    std::uint8_t captured;
    std::uint8_t check;
    std::uint32_t key;

    void Set(int mv, int pcCaptured, bool bCheck, std::uint32_t dwKey) {
        move = static_cast<std::uint16_t>(mv);
        captured = static_cast<std::uint8_t>(pcCaptured);
        check = bCheck ? 1 : 0;
        key = dwKey;
    }
};

// The seven piece-square tables (king, advisor, bishop, knight, rook, cannon, pawn), red's
// view, material included.
using PiecePosTables = std::array<std::array<std::uint8_t, 256>, 7>;
extern const PiecePosTables cucvlPiecePos;

struct PositionStruct {
    int m_side;
    std::uint8_t m_squares[256];
    int m_redValue;
    int m_blackValue;
    int m_distance;
    int m_moveCount;
    MoveRecord m_moves[MAX_MOVES];
    ZobristStruct m_zobrist;
    ZobristStruct m_zobristSide;
    ZobristStruct m_zobristTable[14][256];
    // Kept by AddPiece and DelPiece for the generators and the check test: the occupancy of
    // each rank (bit x) and of each file (bit y), and each side's king square (0 none).
    std::uint16_t m_bitRank[16];
    std::uint16_t m_bitFile[16];
    std::uint8_t m_kingSq[2];

    // Fills m_zobristSide and m_zobristTable from the all-zero-key RC4 stream.
    void InitZobrist();

    void ClearBoard();
    void AddPiece(int sq, int pc);
    void DelPiece(int sq, int pc);
    void ChangeSide() {
        m_side = 1 - m_side;
        m_zobrist.Xor(m_zobristSide);
    }
    void SetIrrev();
    void Startup();
    void StartupByData(const unsigned char squares[256]);
    void StartupNetGmae(bool mirrored);
    void Mirror(PositionStruct& out) const;

    int MovePiece(int mv);
    void UndoMovePiece(int mv, int pcCaptured);
    bool MakeMove(int mv);
    void UndoMakeMove();
    void NullMove();
    void UndoNullMove();
    bool ResetOneStep();

    int Evaluate() const {
        return (m_side == 0 ? m_redValue - m_blackValue : m_blackValue - m_redValue) +
               ADVANCED_VALUE;
    }
    bool InCheck() const { return m_moveCount > 0 && m_moves[m_moveCount - 1].check != 0; }
    bool Captured() const { return m_moveCount > 0 && m_moves[m_moveCount - 1].captured != 0; }
    bool Checked() const;
    bool LegalMove(int mv) const;
    int GenerateMoves(int* mvs, bool capturesOnly) const;
    int GenerateMoves(int* mvs, int sq, int side) const;
    bool IsMate();
    int RepStatus(int recur) const;
    int RepValue(int status) const {
        int vl = ((status & 2) != 0 ? m_distance - BAN_VALUE : 0) +
                 ((status & 4) != 0 ? BAN_VALUE - m_distance : 0);
        return vl == 0 ? DrawValue() : vl;
    }
    int DrawValue() const { return (m_distance & 1) == 0 ? -DRAW_VALUE : DRAW_VALUE; }
    bool NullOkay() const { return (m_side == 0 ? m_redValue : m_blackValue) > NULL_MARGIN; }

    // Whether the move (one that GenerateMoves listed) leaves the mover's king unattacked;
    // touches neither hash nor values, so counting leaves is cheap.
    bool MoveKeepsKingSafe(int mv);
    // The number of generated moves that MakeMove would accept.
    int CountLegalMoves();

  private:
    int Generate(int side, int* mvs, bool capturesOnly, int from, int to) const;
    template <bool capturesOnly>
    int GenerateT(int side, int* mvs, int from, int to) const;
    int FindKing(int side) const;
    bool SquareAttacked(int sqKing, int side) const;
    // Rooks and the facing king along a rank or file of the king, cannons behind one screen.
    bool RankAttacked(int sqKing, int opp) const;
    bool FileAttacked(int sqKing, int opp) const;
    // Moves a piece on the squares, the occupancy and the king squares only (no hash, no
    // values): enough for the check test. Returns the captured code.
    int QuickMove(int src, int dst);
    void QuickUndo(int src, int dst, int captured);
    // The value and hash parts of adding, removing and moving a piece.
    void AddValueHash(int sq, int pc);
    void SubValueHash(int sq, int pc);
    void MoveValueHash(int src, int dst, int pc, int captured);
    // Makes room for one more record when the list is full.
    void CompactMoves();
};
