#pragma once
// The drawn form of one man: three armatures that stand in the board's scene file (the man, its
// shadow and an effect layer), bound to a square, moved and posed together. The online views
// (XqPiece) and the single-player views (SingleXqPiece) are this with their own owner and style;
// the operations over the 32 views of a table are templates below.
#include <string>

namespace engine {
class Armature;
}

namespace board {

class BoardHost;
struct BoardGeometry;

class PieceView {
  public:
    static constexpr int kCount = 32;

    // What differs between the two kinds of table: where a hidden view's armatures are
    // parked, and whether the normal pose first stops the armatures' running actions.
    struct Style {
        int parkX;
        int parkY;
        bool stopOnNormal;
    };

    // Puts the view into the normal pose; value is what the view stands for (a man number or
    // a piece code).
    PieceView(engine::Armature* piece, engine::Armature* shadow, engine::Armature* effect,
              int value, BoardHost* owner, Style style);
    virtual ~PieceView();
    PieceView(const PieceView&) = delete;
    PieceView& operator=(const PieceView&) = delete;

    void setIndex(int file, int rank) {
        m_file = file;
        m_rank = rank;
    }
    void setPosition(int x, int y);
    // Binds the view to a square of the position on show: placed, visible, at the pixel.
    void place(int file, int rank, int x, int y);
    void hideXqPiece();
    void normal();
    void choose();
    void chizi();
    void luozi();
    void killed() {}
    void moveTo(int x, int y, int code);
    // End of the 0.1 s slide: the owner's callback.
    void onMoveEnded();

    int getValue() const { return m_value; }
    int getFile() const { return m_file; }
    int getRank() const { return m_rank; }
    // The packed square (file + 16 rank); 0 while hidden.
    int getSquare() const { return m_file + 16 * m_rank; }
    bool isPlaced() const { return m_placed; }
    void setPlaced(bool placed) { m_placed = placed; }
    int getX() const { return m_x; }
    int getY() const { return m_y; }
    int getTargetX() const { return m_targetX; }
    int getTargetY() const { return m_targetY; }
    int getActionCode() const { return m_actionCode; }
    engine::Armature* pieceArmature() const { return m_piece; }
    engine::Armature* shadowArmature() const { return m_shadow; }
    engine::Armature* effectArmature() const { return m_effect; }
    BoardHost* host() const { return m_host; }
    // The three armatures all exist (the poses and moves need them).
    bool complete() const { return m_piece && m_shadow && m_effect; }

    // The z-order rule on the containers of a view's armatures: 4 sets piece 5, effect 4,
    // shadow 3; 2 raises each by 3; 3 lowers each by 3; other modes and a null view do nothing.
    static void applyZOrder(PieceView* view, int mode);

  private:
    void play(const char* piece, const char* shadow, const char* effect, bool pause);
    void zOrder(int mode);

    int m_value = 0;
    BoardHost* m_host = nullptr;
    bool m_placed = false;
    engine::Armature* m_piece = nullptr;
    engine::Armature* m_shadow = nullptr;
    engine::Armature* m_effect = nullptr;
    int m_file = 0, m_rank = 0;
    int m_x = 0, m_y = 0;
    int m_actionCode = 0;
    int m_targetX = 0, m_targetY = 0;
    Style m_style;
};

// --- the build table of the 32 views: layout names in slot order, their tags

// Layout name of a slot ("xq14_1" .. "xq16_1"); with swapped colours the black names come
// first ("xq22_1" .. "xq8_1").
const char* slotName(int slot, bool swapped = false);
// The piece code in a slot's (unswapped) name: 14 .. 8, 22 .. 16.
int slotCode(int slot);
int shadowTag(int slot);
int effectTag(int slot);
// Layout tag of a piece armature by its layout name, 0 for a name not in the table.
int nameStr2Id(const std::string& name);

// --- the 32 views of a table, searched in slot order (first match)

template <class V>
V* findByValueFree(V* const (&views)[PieceView::kCount], int value) {
    for (V* v : views)
        if (v && v->getValue() == value && !v->isPlaced()) return v;
    return nullptr;
}

template <class V>
V* findBySquare(V* const (&views)[PieceView::kCount], int square) {
    for (V* v : views)
        if (v && v->getSquare() == square) return v;
    return nullptr;
}

template <class V>
V* findByValue(V* const (&views)[PieceView::kCount], int value) {
    for (V* v : views)
        if (v && v->getValue() == value) return v;
    return nullptr;
}

template <class V>
void hideAll(V* const (&views)[PieceView::kCount]) {
    for (V* v : views)
        if (v) v->hideXqPiece();
}

template <class V>
void normalAll(V* const (&views)[PieceView::kCount]) {
    for (V* v : views)
        if (v) v->normal();
}

template <class V>
void deleteAll(V* (&views)[PieceView::kCount]) {
    for (V*& v : views) {
        delete v;
        v = nullptr;
    }
}

// The view slides to a square with the code, then lands (capture pose when captured).
void slideTo(PieceView* view, int square, int code, bool captured, const BoardGeometry& geometry);

// Plays a packed move (source + 256 destination) on the views: the view on the destination, if
// any, is hidden; the view on the source, if any, slides there with the code and lands. The
// captured view's value, or -1 when the destination was empty.
template <class V>
int moveOnViews(V* const (&views)[PieceView::kCount], int move, int code,
                const BoardGeometry& geometry) {
    int src = move & 0xff, dst = (move >> 8) & 0xff;
    int captured = -1;
    if (V* target = findBySquare(views, dst)) {
        captured = target->getValue();
        target->hideXqPiece();
    }
    if (V* mover = findBySquare(views, src)) slideTo(mover, dst, code, captured != -1, geometry);
    return captured;
}

}  // namespace board
