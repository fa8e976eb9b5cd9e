#pragma once
// Skeletal armatures from our own animation description (JSON, see resources/README.md).
//
// An armature is a tree of bones; each bone shows one of its displays (a sheet frame, a
// picture or any node). A movement has a length in frames and keyframes per bone (position,
// scale, rotation, opacity, display index), tweened in between; it plays once or loops at the
// description's frame rate. Time comes from the frame clock: after n frames of 1/fps seconds
// the movement stands on frame n. Movement events (start, complete, loop complete) and frame
// events (a named event on a frame) are sent during the frame on which they happen.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/ui/Widget.h"

namespace engine {

class JsonValue;

// --- description data

struct DisplayData {
    enum class Kind { FRAME, FILE };
    Kind kind = Kind::FRAME;
    std::string name;  // a sheet frame name, or a picture file
};

struct BoneData {
    std::string name;
    std::string parent;
    float x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0;
    int z = 0;
    uint8_t opacity = 255;
    std::vector<DisplayData> displays;
};

struct FrameData {
    int frame = 0;
    float x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0;
    uint8_t opacity = 255;
    int display = 0;  // -1 hides the bone
    bool tween = true;
    static constexpr int kKeepZ = INT32_MIN;
    int z = kKeepZ;
};

struct MovementBoneData {
    std::string bone;
    std::vector<FrameData> frames;  // by frame, the first at 0
};

struct FrameEventData {
    int frame = 0;
    std::string bone;
    std::string name;
};

struct MovementData {
    std::string name;
    int duration = 1;  // frames
    bool loop = false;
    float speed = 1;
    int durationTo = 0;  // blend frames when it starts
    std::vector<MovementBoneData> bones;
    std::vector<FrameEventData> events;  // by frame
};

struct ArmatureData {
    std::string name;
    float fps = 60;
    std::vector<BoneData> bones;  // parents before children
    std::vector<MovementData> movements;
    const MovementData* findMovement(const std::string& name) const;
};

// Registered descriptions and their sheets.
class ArmatureDataManager {
  public:
    static ArmatureDataManager* getInstance();
    // Forgets every description (sheets stay with the sprite frame cache).
    static void destroyInstance();

    // Loads the sheet (picture and property list) into the sprite frame cache and the
    // description; one description may come with several sheets. False when the description
    // does not load (logged); the sheet may still have loaded.
    bool addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                             const std::string& configFilePath);
    bool addArmatureFileInfo(const std::string& configFilePath);
    // Reads a description from memory (fuzzing, tests); the armatures it holds replace those
    // of the same names. False with the reason on malformed input.
    bool addArmatureFromJson(const std::string& json, const std::string& origin,
                             std::string* error = nullptr);
    void removeArmatureFileInfo(const std::string& configFilePath);
    const ArmatureData* getArmatureData(const std::string& name) const;
    std::shared_ptr<const ArmatureData> shareArmatureData(const std::string& name) const;
    size_t getArmatureCount() const { return m_armatures.size(); }

  private:
    ArmatureDataManager() = default;
    std::map<std::string, std::shared_ptr<const ArmatureData>> m_armatures;
    std::map<std::string, std::vector<std::string>> m_files;  // description -> armature names
};

class Armature;

class Bone : public Node {
  public:
    static Bone* create();
    static Bone* create(const std::string& name);
    using Node::init;
    bool init(const std::string& name);
    ~Bone() override;

    // Puts display at index (replacing what was there); the bone shows it after
    // changeDisplayWithIndex. Indices beyond the end append.
    void addDisplay(Node* display, int index);
    void addDisplay(const DisplayData& data, int index);
    void removeDisplay(int index);
    // Shows display index; -1 shows nothing. force: even when already shown.
    void changeDisplayWithIndex(int index, bool force = false);
    void changeDisplayByIndex(int index, bool force = false) {
        changeDisplayWithIndex(index, force);
    }
    int getCurrentDisplayIndex() const { return m_displayIndex; }
    Node* getDisplayRenderNode() const;
    size_t getDisplayCount() const { return m_displays.size(); }
    // Movements leave this bone alone (bones made in code).
    void setIgnoreMovementBoneData(bool ignore) { m_ignoreMovement = ignore; }
    bool getIgnoreMovementBoneData() const { return m_ignoreMovement; }
    Armature* getArmature() const { return m_armature; }
    Bone* getParentBone() const;
    const std::string& getBoneName() const { return m_boneName; }

  public:
    Bone();

  private:
    friend class Armature;
    friend class ArmatureAnimation;
    std::string m_boneName;
    std::vector<Node*> m_displays;  // retained; null for an empty slot
    int m_displayIndex = -1;
    bool m_ignoreMovement = false;
    Armature* m_armature = nullptr;
    BoneData m_rest;
};

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

class ArmatureAnimation {
  public:
    using MovementCallback = std::function<void(Armature*, MovementEventType, const std::string&)>;
    using FrameCallback = std::function<void(Bone*, const std::string&, int, int)>;

    explicit ArmatureAnimation(Armature* armature) : m_armature(armature) {}

    // durationTo: blend frames (-1: the movement's own), over which the bones move from the
    // pose they had into the movement's; the movement's time runs meanwhile.
    // loop: -1 as the movement says, 0 once, above 0 looping.
    void play(const std::string& movement, int durationTo = -1, int loop = -1);
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    void playByIndex(int index, int durationTo = -1, bool loop = false) {
        playWithIndex(index, durationTo, loop ? 1 : 0);
    }
    // Jumps to the frame of the current movement and plays on from there.
    void gotoAndPlay(int frameIndex);
    // Jumps to the frame and holds it.
    void gotoAndPause(int frameIndex);
    void pause();
    void resume();
    void stop();
    void setSpeedScale(float s) { m_speedScale = s; }
    float getSpeedScale() const { return m_speedScale; }

    bool isPlaying() const { return m_playing; }
    bool isPaused() const { return m_paused; }
    bool isComplete() const { return m_complete; }
    const std::string& getCurrentMovementID() const;
    int getCurrentFrameIndex() const;
    int getRawDuration() const;
    int getMovementCount() const;
    bool hasMovement(const std::string& name) const;

    void setMovementEventCallFunc(const MovementCallback& cb) { m_movementCallback = cb; }
    void setFrameEventCallFunc(const FrameCallback& cb) { m_frameCallback = cb; }

    // Steps the movement by dt seconds (Armature::update).
    void update(float dt);
    // A bone leaving the armature.
    void forgetBone(Bone* bone);

  private:
    void start(const MovementData* movement, int durationTo, int loop);
    void bindBones();
    void applyPose(double frame);
    void fireFrameEvents(int from, int to);
    void sendMovementEvent(MovementEventType type);

    Armature* m_armature;
    const MovementData* m_movement = nullptr;
    std::vector<std::pair<Bone*, const MovementBoneData*>> m_bound;
    double m_frame = 0;        // where the movement stands, in frames
    int m_lastEventFrame = 0;  // frame events up to here are sent
    bool m_playing = false;
    bool m_paused = false;
    bool m_complete = false;
    bool m_loop = false;
    bool m_startPending = false;
    float m_speedScale = 1;
    struct Pose {
        float x, y, scaleX, scaleY, rotation;
        uint8_t opacity;
    };
    int m_blendFrames = 0;          // 0: no blend under way
    std::vector<Pose> m_blendFrom;  // per bound bone
    MovementCallback m_movementCallback;
    FrameCallback m_frameCallback;
};

class Armature : public Node {
  public:
    // An empty armature (no bones, no movements) when no description holds the name.
    static Armature* create(const std::string& name);
    static Armature* create();
    using Node::init;
    bool init(const std::string& name);
    ~Armature() override;

    const std::string& getArmatureName() const { return m_armatureName; }
    ArmatureAnimation* getAnimation() { return &m_animation; }
    const ArmatureData* getArmatureData() const { return m_data.get(); }
    Bone* getBone(const std::string& name) const;
    // Adds bone under the named parent bone (the armature itself when "" or not found).
    void addBone(Bone* bone, const std::string& parentName);
    void removeBone(Bone* bone, bool recursion = true);
    const std::map<std::string, Bone*>& getBoneDic() const { return m_bones; }

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

  public:
    Armature();

  private:
    std::string m_armatureName;
    std::shared_ptr<const ArmatureData> m_data;  // kept while the armature lives
    std::map<std::string, Bone*> m_bones;        // not retained: they are children
    ArmatureAnimation m_animation{this};
};

namespace armature {
// Reads an armature description into the data (for the manager and the fuzz target).
bool parseDescription(const JsonValue& doc, std::vector<ArmatureData>& out, std::string& error);
}  // namespace armature

}  // namespace engine
