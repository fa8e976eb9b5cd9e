/*
 * Reads skeletal animation descriptions from JSON and plays them on trees of bone nodes.
 * ArmatureDataManager parses a file into immutable ArmatureData; Armature::init takes a share of
 * one entry and builds a Bone node for each bone in it. The scheduled Armature::update then drives
 * ArmatureAnimation, which advances a fractional frame, sends events and writes the interpolated
 * pose onto the bones. The animation holds plain pointers into the shared data and to the bones,
 * so the data must outlive it and removed bones must be unbound. Callbacks run in the middle of an
 * update and may change the movement.
 */
#include "engine/Armature.h"

#include <android/log.h>

#include <algorithm>
#include <cmath>

#include "engine/FileUtils.h"
#include "engine/Json.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace engine {

namespace {
const char* kTag = "engine";
// Slack for summed frame times, so that 11.9999995 counts as frame 12 and an event or keyframe
// there is not put off to the next step.
constexpr double kEps = 1e-6;
// Bounds on what a description may ask for (descriptions can come with resource updates).
constexpr size_t kMaxArmatures = 256;
constexpr size_t kMaxBones = 512;
constexpr size_t kMaxMovements = 256;
constexpr size_t kMaxDisplays = 64;
constexpr size_t kMaxKeyframes = 4096;
constexpr size_t kMaxEvents = 4096;
constexpr int kMaxDuration = 100000;
}  // namespace

// ---------------------------------------------------------------- description

const MovementData* ArmatureData::findMovement(const std::string& name) const {
    // Movement names are not checked for duplicates on reading, so the first match wins here; a
    // later one of the same name can still be reached through playWithIndex.
    for (const MovementData& m : movements)
        if (m.name == name) return &m;
    return nullptr;
}

namespace armature {

namespace {

// Infinities and NaN give the default, and other values are held within ten million either way, so
// one odd number cannot spread through the pose arithmetic.
float f(const JsonValue& v, const char* key, float def) {
    double d = v.number(key, def);
    return std::isfinite(d) ? static_cast<float>(std::clamp(d, -1e7, 1e7)) : def;
}

bool readBone(const JsonValue& v, BoneData& b, std::string& error) {
    if (!v.isObject()) {
        error = "a bone is not an object";
        return false;
    }
    b.name = v.string("name");
    if (b.name.empty()) {
        error = "a bone has no name";
        return false;
    }
    b.parent = v.string("parent");
    b.x = f(v, "x", 0);
    b.y = f(v, "y", 0);
    // Each axis falls back to "scale" and then to 1: "scale" 2 with "scaleY" 3 gives scaleX 2 and
    // scaleY 3.
    b.scaleX = f(v, "scaleX", f(v, "scale", 1));
    b.scaleY = f(v, "scaleY", f(v, "scale", 1));
    b.rotation = f(v, "rotation", 0);
    b.z = v.integer("z", 0, -100000, 100000);
    b.opacity = static_cast<uint8_t>(v.integer("opacity", 255, 0, 255));
    if (const JsonValue* ds = v.find("displays")) {
        if (!ds->isArray() || ds->items().size() > kMaxDisplays) {
            error = "bone \"" + b.name + "\": bad displays";
            return false;
        }
        for (const JsonValue& d : ds->items()) {
            DisplayData data;
            // A frame name wins when a display gives both keys.
            if (d.find("frame")) {
                data.kind = DisplayData::Kind::FRAME;
                data.name = d.string("frame");
            } else if (d.find("file")) {
                data.kind = DisplayData::Kind::FILE;
                data.name = d.string("file");
            } else {
                error = "bone \"" + b.name + "\": a display names no frame or file";
                return false;
            }
            b.displays.push_back(std::move(data));
        }
    }
    return true;
}

// Needs arm.bones to be complete, since each keyframe takes its missing values from the bone it
// names. On failure m may be half filled and has to be dropped.
bool readMovement(const JsonValue& v, const ArmatureData& arm, MovementData& m,
                  std::string& error) {
    if (!v.isObject()) {
        error = "a movement is not an object";
        return false;
    }
    m.name = v.string("name");
    m.duration = v.integer("duration", 1, 1, kMaxDuration);
    m.loop = v.flag("loop", false);
    m.speed = std::clamp(f(v, "speed", 1), 0.0f, 100.0f);
    m.durationTo = v.integer("durationTo", 0, 0, kMaxDuration);
    if (const JsonValue* bones = v.find("bones")) {
        if (!bones->isObject() || bones->members().size() > kMaxBones) {
            error = "movement \"" + m.name + "\": \"bones\" is not an object of bones";
            return false;
        }
        for (const auto& [boneName, frames] : bones->members()) {
            const BoneData* rest = nullptr;
            for (const BoneData& b : arm.bones)
                if (b.name == boneName) rest = &b;
            // A track for an unknown bone fails the whole description rather than being skipped,
            // so a misspelt name shows at load time.
            if (!rest) {
                error = "movement \"" + m.name + "\": no bone \"" + boneName + "\"";
                return false;
            }
            // applyPose reads keyframe 0 without a check, so an empty track must be refused here.
            if (!frames.isArray() || frames.items().empty() ||
                frames.items().size() > kMaxKeyframes) {
                error = "movement \"" + m.name + "\", bone \"" + boneName + "\": bad keyframes";
                return false;
            }
            MovementBoneData mb;
            mb.bone = boneName;
            for (const JsonValue& k : frames.items()) {
                if (!k.isObject()) {
                    error = "movement \"" + m.name + "\": a keyframe is not an object";
                    return false;
                }
                FrameData fd;
                fd.frame = k.integer("frame", 0, 0, m.duration);
                // Left out: the bone's own value.
                fd.x = f(k, "x", rest->x);
                fd.y = f(k, "y", rest->y);
                fd.scaleX = f(k, "scaleX", f(k, "scale", rest->scaleX));
                fd.scaleY = f(k, "scaleY", f(k, "scale", rest->scaleY));
                fd.rotation = f(k, "rotation", rest->rotation);
                fd.opacity = static_cast<uint8_t>(k.integer("opacity", rest->opacity, 0, 255));
                // With displays, the default is the first one. Without them, both the default and
                // the upper bound come to -1, which shows nothing.
                fd.display = k.integer("display", rest->displays.empty() ? -1 : 0, -1,
                                       static_cast<int>(rest->displays.size()) - 1);
                fd.tween = k.flag("tween", true);
                // Only a keyframe that says so moves the bone in the drawing order.
                fd.z = k.integer("z", FrameData::kKeepZ, -100000, 100000);
                mb.frames.push_back(fd);
            }
            // applyPose walks the keyframes in frame order. The stable sort keeps file order for
            // equal frames, where the later one wins: with two keyframes at frame 10, the pose at
            // 10 is the second's.
            std::stable_sort(
                mb.frames.begin(), mb.frames.end(),
                [](const FrameData& a, const FrameData& b) { return a.frame < b.frame; });
            m.bones.push_back(std::move(mb));
        }
    }
    if (const JsonValue* events = v.find("events")) {
        if (!events->isArray() || events->items().size() > kMaxEvents) {
            error = "movement \"" + m.name + "\": bad events";
            return false;
        }
        for (const JsonValue& e : events->items()) {
            if (!e.isObject()) {
                error = "movement \"" + m.name + "\": an event is not an object";
                return false;
            }
            FrameEventData fe;
            fe.frame = e.integer("frame", 0, 0, m.duration);
            fe.bone = e.string("bone");
            fe.name = e.string("name");
            m.events.push_back(std::move(fe));
        }
        // fireFrameEvents stops at the first event past its range, so it depends on this order.
        // Events on the same frame go out in file order.
        std::stable_sort(
            m.events.begin(), m.events.end(),
            [](const FrameEventData& a, const FrameEventData& b) { return a.frame < b.frame; });
    }
    return true;
}

bool readArmature(const JsonValue& v, ArmatureData& a, std::string& error) {
    if (!v.isObject()) {
        error = "an armature is not an object";
        return false;
    }
    a.name = v.string("name");
    if (a.name.empty()) {
        error = "an armature has no name";
        return false;
    }
    a.fps = std::clamp(f(v, "fps", 60), 1.0f, 1000.0f);
    const JsonValue* bones = v.find("bones");
    // A missing list is accepted and leaves the armature without bones; a list of the wrong type
    // or size is an error.
    if (bones && (!bones->isArray() || bones->items().size() > kMaxBones)) {
        error = a.name + ": bad bones";
        return false;
    }
    if (bones) {
        for (const JsonValue& b : bones->items()) {
            BoneData bd;
            if (!readBone(b, bd, error)) return false;
            // Names are the keys of the armature's bone map, and addBone would refuse the second
            // bone of a pair.
            for (const BoneData& other : a.bones)
                if (other.name == bd.name) {
                    error = a.name + ": bone \"" + bd.name + "\" twice";
                    return false;
                }
            // A parent comes first, so that the tree is built in one pass and has no cycle.
            if (!bd.parent.empty() &&
                std::none_of(a.bones.begin(), a.bones.end(),
                             [&](const BoneData& p) { return p.name == bd.parent; })) {
                error =
                    a.name + ": bone \"" + bd.name + "\" before its parent \"" + bd.parent + "\"";
                return false;
            }
            // Added only after the parent check, so a bone that names itself as its parent is
            // refused too.
            a.bones.push_back(std::move(bd));
        }
    }
    const JsonValue* movements = v.find("movements");
    if (movements && (!movements->isArray() || movements->items().size() > kMaxMovements)) {
        error = a.name + ": bad movements";
        return false;
    }
    if (movements) {
        for (const JsonValue& m : movements->items()) {
            MovementData md;
            if (!readMovement(m, a, md, error)) return false;
            a.movements.push_back(std::move(md));
        }
    }
    return true;
}

}  // namespace

// On failure out still holds the armatures read before the bad one, so the caller has to discard
// it, as addArmatureFromJson does with its local list.
bool parseDescription(const JsonValue& doc, std::vector<ArmatureData>& out, std::string& error) {
    const JsonValue* list = doc.find("armatures");
    if (!list || !list->isArray() || list->items().size() > kMaxArmatures) {
        error = "no \"armatures\" array";
        return false;
    }
    for (const JsonValue& a : list->items()) {
        ArmatureData data;
        if (!readArmature(a, data, error)) return false;
        out.push_back(std::move(data));
    }
    return true;
}

}  // namespace armature

// ---------------------------------------------------------------- data manager

namespace {
ArmatureDataManager* g_manager = nullptr;
}

// Created on first use without a lock, so first calls must not race each other.
ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!g_manager) g_manager = new ArmatureDataManager();
    return g_manager;
}

// A later getInstance starts again with an empty manager. Live armatures keep their data through
// their own shares.
void ArmatureDataManager::destroyInstance() {
    delete g_manager;
    g_manager = nullptr;
}

bool ArmatureDataManager::addArmatureFromJson(const std::string& json, const std::string& origin,
                                              std::string* errorOut) {
    JsonValue doc;
    std::string error;
    std::vector<ArmatureData> parsed;
    // Nothing is registered until the whole document has parsed, so one bad armature leaves the
    // manager as it was.
    if (!parseJson(json, doc, error) || !armature::parseDescription(doc, parsed, error)) {
        __android_log_print(ANDROID_LOG_ERROR, kTag, "armature %s: %s", origin.c_str(),
                            error.c_str());
        if (errorOut) *errorOut = origin + ": " + error;
        return false;
    }
    // The entry also marks the origin as read, even for an empty list. A failed file gets no
    // entry, so the next addArmatureFileInfo tries it again.
    std::vector<std::string>& names = m_files[origin];
    for (ArmatureData& a : parsed) {
        names.push_back(a.name);
        // Copied first, because the move on the next line takes the name along with the rest. An
        // entry already under this name is replaced, while armatures built from the earlier data
        // keep their share of it.
        std::string name = a.name;
        m_armatures[name] = std::make_shared<const ArmatureData>(std::move(a));
    }
    return true;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& configFilePath) {
    if (m_files.count(configFilePath)) return true;  // read once; later sheets just add frames
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(configFilePath);
    if (full.empty()) {
        __android_log_print(ANDROID_LOG_ERROR, kTag, "armature %s: file not found",
                            configFilePath.c_str());
        return false;
    }
    return addArmatureFromJson(fu->getStringFromFile(full), configFilePath);
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath,
                                              const std::string& plistPath,
                                              const std::string& configFilePath) {
    // Runs even when the description has been read before. Its outcome is not part of the result,
    // which speaks only for the description.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistPath, imagePath);
    return addArmatureFileInfo(configFilePath);
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& configFilePath) {
    auto it = m_files.find(configFilePath);
    if (it == m_files.end()) return;
    for (const std::string& name : it->second) m_armatures.erase(name);
    m_files.erase(it);
}

// For callers that need the data to outlive the manager's entry. getArmatureData gives a plain
// pointer, good only while the manager or another share holds the data.
std::shared_ptr<const ArmatureData> ArmatureDataManager::shareArmatureData(
    const std::string& name) const {
    auto it = m_armatures.find(name);
    return it == m_armatures.end() ? nullptr : it->second;
}

const ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = m_armatures.find(name);
    return it == m_armatures.end() ? nullptr : it->second.get();
}

// ---------------------------------------------------------------- Bone

Bone::Bone() {
    m_ignoreAnchor = true;
}

// Every filled slot holds its own reference, taken in addDisplay, whether or not the node is
// attached at the moment.
Bone::~Bone() {
    for (Node* d : m_displays)
        if (d) d->release();
}

Bone* Bone::create() {
    return create("");
}

Bone* Bone::create(const std::string& name) {
    return createWithInit<Bone>(name);
}

bool Bone::init(const std::string& name) {
    m_boneName = name;
    setName(name);
    return true;
}

// An index past the end appends instead of leaving a gap: with 2 displays, index 5 fills slot 2.
// Appending shows nothing, while replacing the slot in use also swaps the attached node.
void Bone::addDisplay(Node* display, int index) {
    if (!display || index < 0 || static_cast<size_t>(index) > kMaxDisplays) return;
    // Retained before the old node is released, so that setting the same node again does not
    // destroy it halfway.
    display->retain();
    if (static_cast<size_t>(index) >= m_displays.size()) {
        index = static_cast<int>(m_displays.size());
        m_displays.push_back(display);
    } else {
        Node* old = m_displays[static_cast<size_t>(index)];
        if (old) {
            if (old->getParent() == this) removeChild(old, true);
            old->release();
        }
        m_displays[static_cast<size_t>(index)] = display;
        // The index has not changed, so without force the call would return early and leave the
        // new node unattached.
        if (index == m_displayIndex) changeDisplayWithIndex(index, true);
    }
}

// Keyframes pick displays by number, so a missing image must still take a slot: dropping display 0
// would make display 1 answer to index 0.
void Bone::addDisplay(const DisplayData& data, int index) {
    Sprite* s = nullptr;
    if (data.kind == DisplayData::Kind::FRAME) s = Sprite::createWithSpriteFrameName(data.name);
    if (!s && data.kind == DisplayData::Kind::FILE) s = Sprite::create(data.name);
    if (!s) {
        // Kept under its name so that the bone still counts its displays.
        s = Sprite::create();
        s->setName(data.name);
    }
    addDisplay(s, index);
}

void Bone::removeDisplay(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_displays.size()) return;
    Node* d = m_displays[static_cast<size_t>(index)];
    // Done while the slot still exists, because changeDisplayWithIndex looks the node up there to
    // detach it.
    if (index == m_displayIndex) changeDisplayWithIndex(-1, true);
    if (d) d->release();
    m_displays.erase(m_displays.begin() + index);
}

// A negative index hides the display, and an index past the end is ignored. With force the switch
// runs even for the same index, as needed when the slot's node was replaced.
void Bone::changeDisplayWithIndex(int index, bool force) {
    if (index >= static_cast<int>(m_displays.size())) return;
    if (index == m_displayIndex && !force) return;
    if (m_displayIndex >= 0 && static_cast<size_t>(m_displayIndex) < m_displays.size()) {
        Node* old = m_displays[static_cast<size_t>(m_displayIndex)];
        // The slot's own reference keeps the detached node alive, so a later keyframe can show it
        // again.
        if (old && old->getParent() == this) removeChild(old, false);
    }
    m_displayIndex = index < 0 ? -1 : index;
    if (m_displayIndex >= 0) {
        Node* d = m_displays[static_cast<size_t>(m_displayIndex)];
        // Under the bone's child bones.
        if (d && !d->getParent()) addChild(d, INT_MIN / 2);
    }
}

Node* Bone::getDisplayRenderNode() const {
    if (m_displayIndex < 0 || static_cast<size_t>(m_displayIndex) >= m_displays.size())
        return nullptr;
    return m_displays[static_cast<size_t>(m_displayIndex)];
}

// Null for a bone attached straight to the armature, since that parent is not a Bone.
Bone* Bone::getParentBone() const {
    return dynamic_cast<Bone*>(m_parent);
}

// ---------------------------------------------------------------- animation

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    // Gives the returned reference something lasting to point at when no movement has been
    // started.
    static const std::string none;
    return m_movement ? m_movement->name : none;
}

int ArmatureAnimation::getCurrentFrameIndex() const {
    return static_cast<int>(std::floor(m_frame + kEps));
}

int ArmatureAnimation::getRawDuration() const {
    return m_movement ? m_movement->duration : 0;
}

int ArmatureAnimation::getMovementCount() const {
    const ArmatureData* d = m_armature->getArmatureData();
    return d ? static_cast<int>(d->movements.size()) : 0;
}

bool ArmatureAnimation::hasMovement(const std::string& name) const {
    const ArmatureData* d = m_armature->getArmatureData();
    return d && d->findMovement(name);
}

// Resolves bone names once per start, so that applyPose needs no lookups. Bones the armature no
// longer has are skipped, and a bone added later is not driven until the next start.
void ArmatureAnimation::bindBones() {
    m_bound.clear();
    if (!m_movement) return;
    m_bound.reserve(m_movement->bones.size());
    for (const MovementBoneData& mb : m_movement->bones)
        if (Bone* b = m_armature->getBone(mb.bone)) m_bound.emplace_back(b, &mb);
}

// Must run before a bone goes away, or the next applyPose would write through a stale pointer.
// Blending ends as well, because m_blendFrom matches m_bound by index and the removal shifts those
// indices.
void ArmatureAnimation::forgetBone(Bone* bone) {
    m_bound.erase(std::remove_if(m_bound.begin(), m_bound.end(),
                                 [bone](const auto& b) { return b.first == bone; }),
                  m_bound.end());
    m_blendFrames = 0;
    m_blendFrom.clear();
}

// Negative arguments mean the movement's own settings. For loop, 0 plays once and a positive value
// repeats. The movement must belong to the data the armature holds, since plain pointers into it
// are kept.
void ArmatureAnimation::start(const MovementData* movement, int durationTo, int loop) {
    if (!movement) return;
    m_movement = movement;
    m_loop = loop < 0 ? movement->loop : loop > 0;
    m_frame = 0;
    // One before frame 0, so that events on frame 0 are sent by the first update.
    m_lastEventFrame = -1;
    m_playing = true;
    m_paused = false;
    m_complete = false;
    // START goes out with the next update, so play does not call back into its own caller.
    m_startPending = true;
    bindBones();
    // Blending starts from where the bones stand (their rest pose before any movement).
    m_blendFrames = durationTo < 0 ? movement->durationTo : durationTo;
    m_blendFrom.clear();
    if (m_blendFrames > 0) {
        // One saved pose per bound bone, at the same index; applyPose relies on that pairing.
        m_blendFrom.reserve(m_bound.size());
        for (auto& [bone, mb] : m_bound)
            m_blendFrom.push_back({bone->getPositionX(), bone->getPositionY(), bone->getScaleX(),
                                   bone->getScaleY(), bone->getRotation(), bone->getOpacity()});
    }
    // With blending the weight is 0 here, so position, scale, rotation and opacity stay put, while
    // display and drawing order may switch at once. Without blending the bones jump to frame 0.
    applyPose(0);
}

// An unknown name only logs a warning, and whatever is playing goes on.
void ArmatureAnimation::play(const std::string& movement, int durationTo, int loop) {
    const ArmatureData* d = m_armature->getArmatureData();
    if (!d) return;
    const MovementData* m = d->findMovement(movement);
    if (!m) {
        __android_log_print(ANDROID_LOG_WARN, kTag, "armature %s: no movement \"%s\"",
                            d->name.c_str(), movement.c_str());
        return;
    }
    start(m, durationTo, loop);
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    const ArmatureData* d = m_armature->getArmatureData();
    if (!d || index < 0 || static_cast<size_t>(index) >= d->movements.size()) return;
    start(&d->movements[static_cast<size_t>(index)], durationTo, loop);
}

// Jumps without blending. The last event frame is set one back, so events on the target frame
// itself still go out: after gotoAndPlay(10), the next update starts its events at 10.
void ArmatureAnimation::gotoAndPlay(int frameIndex) {
    if (!m_movement) return;
    m_frame = std::clamp(frameIndex, 0, m_movement->duration);
    m_lastEventFrame = static_cast<int>(m_frame) - 1;
    m_blendFrames = 0;
    m_playing = true;
    m_paused = false;
    m_complete = false;
    applyPose(m_frame);
}

// Shows the frame and waits for resume, which is why m_playing is set along with m_paused. The
// target frame counts as already reported: after gotoAndPause(10) and resume, events start at 11.
void ArmatureAnimation::gotoAndPause(int frameIndex) {
    if (!m_movement) return;
    m_frame = std::clamp(frameIndex, 0, m_movement->duration);
    m_lastEventFrame = static_cast<int>(m_frame);
    m_blendFrames = 0;
    m_playing = true;
    m_paused = true;
    m_complete = false;
    applyPose(m_frame);
}

void ArmatureAnimation::pause() {
    m_paused = true;
}

void ArmatureAnimation::resume() {
    m_paused = false;
}

// The bones keep their present pose and m_movement stays set, so gotoAndPlay can pick it up again,
// while resume alone cannot. A START not yet sent is dropped.
void ArmatureAnimation::stop() {
    m_playing = false;
    m_paused = false;
    m_startPending = false;
}

namespace {
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
}  // namespace

// Computes each bound bone's pose in two steps: the tween between the keyframes around the frame,
// then, during the lead-in, a mix from the pose saved by start. The frame may be fractional.
void ArmatureAnimation::applyPose(double frame) {
    if (m_blendFrames > 0 && frame >= m_blendFrames) {
        m_blendFrames = 0;
        m_blendFrom.clear();
    }
    const bool blending = m_blendFrames > 0 && m_blendFrom.size() == m_bound.size();
    const auto w = blending ? static_cast<float>(frame / m_blendFrames) : 1.0f;
    for (size_t n = 0; n < m_bound.size(); ++n) {
        auto& [bone, mb] = m_bound[n];
        // Skipped inside the loop rather than left out of m_bound, so that n still matches
        // m_blendFrom.
        if (bone->m_ignoreMovement) continue;
        const std::vector<FrameData>& k = mb->frames;
        // The last keyframe at or before the frame.
        size_t i = 0;
        while (i + 1 < k.size() && k[i + 1].frame <= frame + kEps) ++i;
        // Before the first keyframe this is k[0], held unchanged, because the tween below needs a
        // frame later than a.frame.
        const FrameData& a = k[i];
        // Display and drawing order are not interpolated: they keep keyframe a's values until the
        // next keyframe is reached.
        FrameData p = a;
        if (a.tween && i + 1 < k.size() && frame > a.frame) {
            const FrameData& b = k[i + 1];
            // The search above stopped because b lies past the frame, so the divisor is at least
            // 1. With keyframes at 10 and 20, frame 14 gives t = 0.4, and x from 0 to 50 comes to
            // 20.
            float t = static_cast<float>((frame - a.frame) / (b.frame - a.frame));
            p.x = lerp(a.x, b.x, t);
            p.y = lerp(a.y, b.y, t);
            p.scaleX = lerp(a.scaleX, b.scaleX, t);
            p.scaleY = lerp(a.scaleY, b.scaleY, t);
            // Plain numeric interpolation with no shortest way round: halfway from 350 to 10 is
            // 180, not 0.
            p.rotation = lerp(a.rotation, b.rotation, t);
            p.opacity = static_cast<uint8_t>(std::lround(lerp(a.opacity, b.opacity, t)));
        }
        // With a lead-in of 10 frames, frame 4 gives w = 0.4: a bone saved at x 0 whose keyframes
        // say 100 stands at 40. From frame 10 on the keyframes count alone.
        if (blending) {
            const Pose& f = m_blendFrom[n];
            p.x = lerp(f.x, p.x, w);
            p.y = lerp(f.y, p.y, w);
            p.scaleX = lerp(f.scaleX, p.scaleX, w);
            p.scaleY = lerp(f.scaleY, p.scaleY, w);
            p.rotation = lerp(f.rotation, p.rotation, w);
            p.opacity = static_cast<uint8_t>(std::lround(lerp(f.opacity, p.opacity, w)));
        }
        bone->setPosition(p.x, p.y);
        bone->setScaleX(p.scaleX);
        bone->setScaleY(p.scaleY);
        bone->setRotation(p.rotation);
        bone->setOpacity(p.opacity);
        if (p.z != FrameData::kKeepZ && bone->getLocalZOrder() != p.z) bone->setLocalZOrder(p.z);
        bone->changeDisplayWithIndex(p.display);
    }
}

void ArmatureAnimation::sendMovementEvent(MovementEventType type) {
    if (!m_movementCallback || !m_movement) return;
    // Callback and name are copied because the call may install another callback or start another
    // movement while they are in use.
    MovementCallback cb = m_movementCallback;
    std::string name = m_movement->name;
    cb(m_armature, type, name);
}

// Frame events on frames from..to (inclusive), in order.
void ArmatureAnimation::fireFrameEvents(int from, int to) {
    if (!m_frameCallback || !m_movement || from > to) return;
    const MovementData* m = m_movement;
    for (const FrameEventData& e : m->events) {
        if (e.frame < from) continue;
        if (e.frame > to) break;
        // Null when the event's bone name matches no bone of the armature, so callbacks have to
        // allow for that.
        Bone* bone = m_armature->getBone(e.bone);
        FrameCallback cb = m_frameCallback;
        // The last argument is the animation's own position, which may lag behind the event: in a
        // step from 3.2 to 6.1, an event on frame 5 is reported with 5 and 3.
        cb(bone, e.name, e.frame, getCurrentFrameIndex());
        // The callback may play another movement or stop this one.
        if (m_movement != m || !m_playing) return;
    }
}

// Advances the movement by dt seconds and sends what falls due on the way. After a callback it
// checks that the same movement is still playing, and otherwise leaves the new state alone. A call
// handles at most 1000 rounds, which bounds the work when a huge dt meets a short movement.
void ArmatureAnimation::update(float dt) {
    if (!m_playing || m_paused || !m_movement) return;
    const MovementData* m = m_movement;
    if (m_startPending) {
        m_startPending = false;
        sendMovementEvent(MovementEventType::START);
        if (m_movement != m || !m_playing) return;
    }
    const ArmatureData* data = m_armature->getArmatureData();
    double fps = data ? data->fps : 60;
    // The step is in frames: 0.1 s at 60 fps with movement speed 0.5 and scale 1 adds 3.
    double next = m_frame + static_cast<double>(dt) * fps * m->speed * m_speedScale;
    const int duration = m->duration;
    // Round after round while looping: events of each round, then its loop completion.
    for (int guard = 0; guard < 1000; ++guard) {
        // Capped at the duration before the cast, so a long step neither overflows int nor reports
        // frames past the end of this round.
        int reached =
            static_cast<int>(std::floor(std::min(next, static_cast<double>(duration)) + kEps));
        if (reached > m_lastEventFrame) {
            int from = m_lastEventFrame + 1;
            m_lastEventFrame = reached;
            fireFrameEvents(from, reached);
            if (m_movement != m || !m_playing) return;
        }
        if (next + kEps < duration) break;
        if (!m_loop) {
            // The end state is complete before COMPLETE is sent, so a callback that plays the next
            // movement is not overwritten; hence the return right after it.
            m_frame = duration;
            applyPose(m_frame);
            m_playing = false;
            m_complete = true;
            sendMovementEvent(MovementEventType::COMPLETE);
            return;
        }
        // The overshoot carries into the next round. With duration 30, a step from 28 to 33.5
        // sends events 29 to 30, then LOOP_COMPLETE, then events 0 to 3, and ends at 3.5.
        next -= duration;
        m_lastEventFrame = -1;  // the next round sends its events from frame 0 again
        // The frame starts over, so a lead-in still running would drop its weight back and pull
        // the bones towards the old pose again.
        m_blendFrames = 0;
        m_frame = next;
        applyPose(m_frame);
        sendMovementEvent(MovementEventType::LOOP_COMPLETE);
        if (m_movement != m || !m_playing) return;
    }
    m_frame = next;
    applyPose(m_frame);
}

// ---------------------------------------------------------------- Armature

Armature::Armature() {
    m_ignoreAnchor = true;
}

Armature::~Armature() = default;

Armature* Armature::create() {
    return create("");
}

Armature* Armature::create(const std::string& name) {
    return createWithInit<Armature>(name);
}

// An unknown name still succeeds and gives an armature without data or bones, on which play does
// nothing.
bool Armature::init(const std::string& name) {
    m_armatureName = name;
    setName(name);
    if (!ArmatureDataManager::getInstance()->getArmatureData(name)) return true;  // empty
    // Held while the armature lives, even when the manager forgets it.
    m_data = ArmatureDataManager::getInstance()->shareArmatureData(name);
    // Parents come first in the description, so addBone finds each one already registered.
    for (const BoneData& bd : m_data->bones) {
        Bone* b = Bone::create(bd.name);
        b->m_rest = bd;
        b->setPosition(bd.x, bd.y);
        b->setScaleX(bd.scaleX);
        b->setScaleY(bd.scaleY);
        b->setRotation(bd.rotation);
        b->setOpacity(bd.opacity);
        // Set before addBone, which passes the bone's current order on to addChild.
        b->setLocalZOrder(bd.z);
        for (size_t i = 0; i < bd.displays.size(); ++i)
            b->addDisplay(bd.displays[i], static_cast<int>(i));
        // Adding displays shows none of them, so the first is picked here.
        b->changeDisplayWithIndex(bd.displays.empty() ? -1 : 0, true);
        addBone(b, bd.parent);
    }
    return true;
}

Bone* Armature::getBone(const std::string& name) const {
    auto it = m_bones.find(name);
    return it == m_bones.end() ? nullptr : it->second;
}

// A bone that already has a parent, or whose name is taken, is ignored. An unknown parent name is
// no error: the bone then hangs directly on the armature.
void Armature::addBone(Bone* bone, const std::string& parentName) {
    if (!bone || bone->getParent()) return;
    const std::string& name = bone->getBoneName().empty() ? bone->getName() : bone->getBoneName();
    if (m_bones.count(name)) return;
    bone->m_armature = this;
    m_bones[name] = bone;
    Bone* parent = parentName.empty() ? nullptr : getBone(parentName);
    if (parent)
        parent->addChild(bone, bone->getLocalZOrder());
    else
        addChild(bone, bone->getLocalZOrder());
}

void Armature::removeBone(Bone* bone, bool recursion) {
    if (!bone || bone->m_armature != this) return;
    if (recursion) {
        // Gathered first, because each removal changes the child list being walked.
        std::vector<Bone*> kids;
        for (Node* c : bone->getChildren())
            if (auto* b = dynamic_cast<Bone*>(c)) kids.push_back(b);
        for (Bone* b : kids) removeBone(b, true);
    }
    // The name entry and the animation's binding go first, since leaving the parent may destroy
    // the bone. The key must be chosen as in addBone.
    m_bones.erase(bone->getBoneName().empty() ? bone->getName() : bone->getBoneName());
    bone->m_armature = nullptr;
    m_animation.forgetBone(bone);
    bone->removeFromParentAndCleanup(true);
}

void Armature::update(float dt) {
    retain();  // a movement event may remove the armature
    m_animation.update(dt);
    release();
}

// Updates are scheduled from entering to leaving, so the movement stands still while the armature
// is off stage and goes on from the same frame afterwards.
void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Armature::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

}  // namespace engine
