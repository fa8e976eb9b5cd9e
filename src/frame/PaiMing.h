#pragma once
// The ranking animation: my card passing another player's card, my rank shown at the arrow.
// One on show at a time; one that goes with its parent clears the pointer itself.
#include <string>

#include "engine/Armature.h"
#include "engine/Node.h"
#include "engine/Types.h"

class PaiMingDelegate {
  public:
    virtual ~PaiMingDelegate() = default;
    virtual void PaiMingAnimationFinish() = 0;
};

class PaiMing : public engine::Node {
  public:
    static void showPaiMing(engine::Node* parent, PaiMingDelegate* delegate,
                            const engine::Vec2& point, int selfRank,
                            const std::string& selfHeadFile, const std::string& selfName,
                            const std::string& selfText, int otherRank,
                            const std::string& otherHeadFile, const std::string& otherName,
                            const std::string& otherText);
    // Removes it if shown; always null.
    static PaiMing* delPaiMing();
    static PaiMing* getShown() { return s_shown; }
    ~PaiMing() override;

    void animationFinishCallBack(engine::Armature* armature, engine::MovementEventType type,
                                 const std::string& movement);
    void animationFrameCallBack(engine::Bone* bone, const std::string& event, int originFrame,
                                int currentFrame);

    PaiMingDelegate* m_delegate = nullptr;
    int m_selfRank = 0;

  public:
    PaiMing() = default;

  private:
    static PaiMing* s_shown;
};
