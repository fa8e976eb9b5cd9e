#pragma once
// What a piece view asks of the scene that shows it: the armatures of its layout, board input
// off while a man slides, the stacking of a view's containers, and the end of a slide. The
// online table base and the single-player base both answer it.
namespace engine {
class Armature;
class Node;
}  // namespace engine

namespace board {

class PieceView;

class BoardHost {
  public:
    virtual ~BoardHost() = default;

    // The armature of the layout child with this tag; null when there is none.
    virtual engine::Armature* getArmatureByID(int tag) = 0;
    // Board input (touches and the confirm key).
    virtual void setInputEnabled(bool on) = 0;
    // The z-order of a view's three containers (mode 4 reset, 2 raise, 3 lower).
    virtual void changePieceZOrder(PieceView* view, int mode);
    // A view's slide has ended on the node of its effect armature; code as given to moveTo.
    virtual void pieceMoveEnded(engine::Node* node, PieceView* view, int code) = 0;
};

}  // namespace board
