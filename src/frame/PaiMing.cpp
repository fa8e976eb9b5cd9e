/*
 * Builds the ranking overlay from the "paiming" armature and two player cards hung on its bones.
 * showPaiMing removes the overlay on show, makes a new one, attaches the cards, starts the first
 * movement and routes the armature's callbacks to the new node. From there the animation leads:
 * its "showArrow" frame event adds my rank at the arrow, and "animationFinish" tells the delegate.
 * s_shown points at the overlay on show and does not own it.
 */
#include "frame/PaiMing.h"

#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"
#include "frame/AnimationOverlay.h"
#include "util/StringHelper.h"
#include "util/Utils.h"

using engine::Armature;
using engine::Bone;
using engine::ui::ImageView;
using engine::ui::Text;
using engine::ui::Widget;

PaiMing* PaiMing::s_shown = nullptr;

namespace {

// A widget of another type than T gives null as well, so callers test the result before using it.
template <typename T>
T* find(Widget* root, const char* name) {
    return dynamic_cast<T*>(engine::ui::seekWidgetByName(root, name));
}

// A cached head picture in the writable "file" folder, else the default head.
std::string headPicture(const std::string& file) {
    // With an empty file name this path is the folder itself, so the name is tested before the
    // file is looked for.
    std::string path = Utils::getWritableDir("file") + file;
    return !file.empty() && Utils::isFileExist(path, true) ? path : "defaultHead.png";
}

// A card (or any layout) shown by a new bone attached under the named bone.
void attachCard(Armature* armature, Widget* card, const char* boneName, float x, float y, int z,
                const char* parentBone) {
    Bone* bone = Bone::create(boneName);
    bone->setPosition(x, y);
    bone->addDisplay(card, 0);
    bone->changeDisplayWithIndex(0, true);
    // A bone added at run time may have no data in the movement; without this flag, playing the
    // movement would hide its display.
    bone->setIgnoreMovementBoneData(true);
    bone->setLocalZOrder(z);
    armature->addBone(bone, parentBone);
}

Widget* makeCard(const char* layout, const char* headName, const std::string& headFile,
                 const std::string& name, const std::string& text) {
    Widget* card = engine::ui::LayoutReader::widgetFromJsonFile(layout);
    // Without its layout the card is left out and the animation still plays; a missing widget
    // inside a card is skipped in the same way.
    if (!card) return nullptr;
    if (auto* head = find<ImageView>(card, headName)) head->loadTexture(headPicture(headFile));
    if (auto* label = find<Text>(card, "label_name"))
        label->setString(StringHelper::clipStringByHanziNumber(name, label, 5));
    if (auto* label = find<Text>(card, "label_content")) label->setString(text);
    return card;
}

}  // namespace

PaiMing::~PaiMing() {
    // An overlay destroyed late, after a newer one was registered, must not clear the newer one's
    // pointer.
    if (s_shown == this) s_shown = nullptr;
}

void PaiMing::showPaiMing(engine::Node* parent, PaiMingDelegate* delegate,
                          const engine::Vec2& point, int selfRank, const std::string& selfHeadFile,
                          const std::string& selfName, const std::string& selfText, int otherRank,
                          const std::string& otherHeadFile, const std::string& otherName,
                          const std::string& otherText) {
    if (!parent) return;
    // The old overlay goes first, because s_shown is overwritten below and would no longer lead to
    // it.
    delPaiMing();
    auto* shown = engine::createWithInit<PaiMing>();
    s_shown = shown;
    shown->m_delegate = delegate;
    shown->m_selfRank = selfRank;
    overlay::place(shown, point);
    overlay::registerFiles("paiming", "paiming");

    Armature* armature = overlay::centredArmature("paiming");
    // Above the cards, which are attached at z-order 3.
    if (Bone* arrow = armature->getBone("自己箭头")) arrow->setLocalZOrder(10);
    if (Widget* self = makeCard("chess_animation_new/chess_paiming_self_item.ExportJson",
                                "image_head", selfHeadFile, selfName, selfText))
        attachCard(armature, self, "self", -283, -70, 3, "自己底板");
    if (Widget* other = makeCard("chess_animation_new/chess_paiming_other_item.ExportJson",
                                 "image_other_head", otherHeadFile, otherName, otherText)) {
        // The other player's rank is on the card from the start; mine waits for the "showArrow"
        // event.
        if (auto* num = find<Text>(other, "label_num")) num->setString(std::to_string(otherRank));
        attachCard(armature, other, "other", -50, -112, 3, "别人底板");
    }
    armature->getAnimation()->playWithIndex(0);
    shown->addChild(armature);
    parent->addChild(shown, 1);
    // Both lambdas hold the overlay as a plain pointer, so they rely on the armature, its child,
    // not outliving it.
    armature->getAnimation()->setMovementEventCallFunc(
        [shown](Armature* a, engine::MovementEventType type, const std::string& movement) {
            shown->animationFinishCallBack(a, type, movement);
        });
    armature->getAnimation()->setFrameEventCallFunc(
        [shown](Bone* bone, const std::string& event, int origin, int current) {
            shown->animationFrameCallBack(bone, event, origin, current);
        });
}

PaiMing* PaiMing::delPaiMing() {
    overlay::remove(s_shown);
    return nullptr;
}

// The end of a movement is ignored; the finish is reported by the "animationFinish" frame event
// instead.
void PaiMing::animationFinishCallBack(Armature*, engine::MovementEventType, const std::string&) {}

void PaiMing::animationFrameCallBack(Bone* bone, const std::string& event, int, int) {
    if (event == "showArrow") {
        Armature* armature = bone ? bone->getArmature() : nullptr;
        Widget* num = engine::ui::LayoutReader::widgetFromJsonFile(
            "chess_animation_new/chess_paiming_num.ExportJson");
        if (!armature || !num) return;
        if (auto* label = find<Text>(num, "label_num"))
            label->setString(std::to_string(m_selfRank));
        // Hung under the arrow's bone, so the number follows the arrow as it moves; the offset is
        // relative to that bone.
        attachCard(armature, num, "num", -12, -10, 100, "自己箭头");
    } else if (event == "animationFinish") {
        // The delegate is a plain pointer and must still exist when this event fires; a null one
        // is skipped.
        if (m_delegate) m_delegate->PaiMingAnimationFinish();
    }
}
