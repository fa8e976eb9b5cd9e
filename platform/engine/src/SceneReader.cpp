/*
 * Turns a JSON scene description into a tree of nodes with armature, sprite and layout components
 * attached. A scene file's text comes from a cache keyed by name, or is read and stored there, and
 * then takes the same path as JSON passed in directly: parse, find "scene", build recursively. One
 * failure in the tree fails the whole scene: the error text travels up through a reference, the
 * caller gets null, and the message is kept in m_lastError and logged. The armature lookups find a
 * component again under the name that building gave it.
 */
#include "engine/SceneReader.h"

#include <android/log.h>

#include "engine/FileUtils.h"
#include "engine/Json.h"
#include "engine/Sprite.h"
#include "engine/ui/LayoutReader.h"

namespace engine {

namespace {
const char* kTag = "engine";
SceneReader* g_reader = nullptr;
// The root has depth 0, so a chain of 33 nodes is accepted and a 34th level is refused.
constexpr int kMaxDepth = 32;
// Limit for a single "children" array, checked before its nodes are built.
constexpr size_t kMaxNodes = 20000;
}  // namespace

SceneReader* SceneReader::getInstance() {
    if (!g_reader) g_reader = new SceneReader();
    return g_reader;
}

void SceneReader::destroyInstance() {
    // The cached scene texts go with the instance; a later getInstance starts a new one, and
    // pointers obtained earlier are no longer valid.
    delete g_reader;
    g_reader = nullptr;
}

Armature* SceneReader::armatureOf(Node* node) {
    if (!node) return nullptr;
    if (auto* a = dynamic_cast<Armature*>(node)) return a;
    // An armature from a scene sits inside a render component, under the same name addComponent
    // uses. The casts turn a missing component or another kind of node into null.
    auto* render = dynamic_cast<RenderComponent*>(node->getComponent("armature"));
    return render ? dynamic_cast<Armature*>(render->getNode()) : nullptr;
}

Armature* SceneReader::armatureOfChild(Node* parent, int tag) {
    return parent ? armatureOf(parent->getChildByTag(tag)) : nullptr;
}

namespace {

float num(const JsonValue& v, const char* key, float def) {
    return static_cast<float>(v.number(key, def));
}

// On false, error holds the reason and build abandons the scene. Armature files registered before
// the failure stay registered.
bool addComponent(Node* node, const JsonValue& c, std::string& error) {
    if (!c.isObject()) {
        error = "a component is not an object";
        return false;
    }
    std::string kind = c.string("kind");
    if (kind == "Armature") {
        if (const JsonValue* files = c.find("files")) {
            if (!files->isArray()) {
                error = "armature \"files\" is not an array";
                return false;
            }
            for (const JsonValue& f : files->items()) {
                std::string description = f.string("description");
                if (description.empty()) {
                    error = "an armature file names no description";
                    return false;
                }
                std::string plist = f.string("plist");
                if (plist.empty())
                    ArmatureDataManager::getInstance()->addArmatureFileInfo(description);
                else
                    ArmatureDataManager::getInstance()->addArmatureFileInfo(f.string("image"),
                                                                            plist, description);
            }
        }
        Armature* a = Armature::create(c.string("name"));
        a->setPosition(num(c, "x", 0), num(c, "y", 0));
        a->setScale(num(c, "scale", 1));
        std::string movement = c.string("play");
        if (!movement.empty()) a->getAnimation()->play(movement, -1, c.integer("loop", -1, -1, 1));
        node->addComponent(RenderComponent::create(a, "armature"));
        return true;
    }
    if (kind == "Sprite") {
        Sprite* s = nullptr;
        // The frame is tried first, then the file, and an empty sprite is the last resort, so a
        // missing image does not fail the scene.
        if (c.find("frame")) s = Sprite::createWithSpriteFrameName(c.string("frame"));
        if (!s && c.find("file")) s = Sprite::create(c.string("file"));
        if (!s) s = Sprite::create();
        s->setPosition(num(c, "x", 0), num(c, "y", 0));
        node->addComponent(RenderComponent::create(s, "sprite"));
        return true;
    }
    if (kind == "Layout") {
        ui::Widget* w = ui::LayoutReader::widgetFromJsonFile(c.string("file"));
        if (!w) {
            error = ui::LayoutReader::getLastError();
            return false;
        }
        node->addComponent(RenderComponent::create(w, "layout"));
        return true;
    }
    error = "unknown component kind \"" + kind + "\"";
    return false;
}

}  // namespace

Node* SceneReader::build(const JsonValue& v, int depth, std::string& error) {
    if (!v.isObject()) {
        error = "a node is not an object";
        return nullptr;
    }
    if (depth > kMaxDepth) {
        error = "nodes nested too deep";
        return nullptr;
    }
    Node* node = Node::create();
    node->setName(v.string("name"));
    node->setTag(v.integer("tag", Node::INVALID_TAG));
    node->setPosition(num(v, "x", 0), num(v, "y", 0));
    // "scale" is the fallback for both axes: scale 2 with scaleX 3 gives 3 by 2, and with none of
    // them set the node keeps 1 by 1.
    node->setScaleX(num(v, "scaleX", num(v, "scale", 1)));
    node->setScaleY(num(v, "scaleY", num(v, "scale", 1)));
    node->setRotation(num(v, "rotation", 0));
    node->setLocalZOrder(v.integer("zOrder", 0));
    node->setVisible(v.flag("visible", true));
    node->setOpacity(static_cast<uint8_t>(v.integer("opacity", 255, 0, 255)));
    if (const JsonValue* comps = v.find("components")) {
        if (!comps->isArray()) {
            error = "\"components\" is not an array";
            return nullptr;
        }
        for (const JsonValue& c : comps->items())
            if (!addComponent(node, c, error)) return nullptr;
    }
    if (const JsonValue* kids = v.find("children")) {
        if (!kids->isArray() || kids->items().size() > kMaxNodes) {
            error = "\"children\" is not an array of nodes";
            return nullptr;
        }
        for (const JsonValue& c : kids->items()) {
            Node* child = build(c, depth + 1, error);
            // The child has already set error, so the failure passes up level by level and no
            // partial tree is returned.
            if (!child) return nullptr;
            node->addChild(child, child->getLocalZOrder());
        }
    }
    return node;
}

Node* SceneReader::createNodeWithSceneString(const std::string& json, const std::string& origin) {
    m_lastError.clear();
    JsonValue doc;
    std::string error;
    Node* root = nullptr;
    // A node level costs two JSON levels, its object and its "children" array. The 8 extra (72 in
    // all) leave room for the outer object and for component and file entries in the deepest
    // nodes.
    if (parseJson(json, doc, error, 2 * kMaxDepth + 8)) {
        const JsonValue* scene = doc.find("scene");
        if (!scene)
            error = "no \"scene\" node";
        else
            root = build(*scene, 0, error);
    }
    if (!root) {
        m_lastError = origin + ": " + error;
        __android_log_print(ANDROID_LOG_ERROR, kTag, "scene %s", m_lastError.c_str());
    }
    return root;
}

Node* SceneReader::createNodeWithSceneFile(const std::string& file) {
    auto it = m_cache.find(file);
    if (it == m_cache.end()) {
        FileUtils* fu = FileUtils::getInstance();
        std::string full = fu->fullPathForFilename(file);
        if (full.empty()) {
            // This path ends before createNodeWithSceneString, which would otherwise record and
            // log the error.
            m_lastError = file + ": file not found";
            __android_log_print(ANDROID_LOG_ERROR, kTag, "scene %s", m_lastError.c_str());
            return nullptr;
        }
        it = m_cache.emplace(file, fu->getStringFromFile(full)).first;
    }
    // Parsing works on a copy, so it does not depend on the cache entry staying in place while the
    // scene is built.
    std::string text = it->second;
    Node* root = createNodeWithSceneString(text, file);
    // Dropping a text that failed lets the next call read the file again instead of failing on the
    // cached one.
    if (!root) m_cache.erase(file);
    return root;
}

}  // namespace engine
