/*
 * A two-state widget built on one selected flag, a set of picture names and a single listener
 * slot. Code changes the flag through the inline setters, which store it and do nothing else,
 * while touches come in through the onTouchEnded() override. Cloning goes through the two
 * protected overrides at the end.
 */
#pragma once
// A box that a touch ends on turns over between selected and not, and says so.
#include <functional>

#include "engine/ui/Widget.h"

namespace engine::ui {

class CheckBox : public Widget {
  public:
    enum class EventType { SELECTED, UNSELECTED };
    using Callback = std::function<void(Ref*, EventType)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& backGround, const std::string& cross,
                            TextureResType type = TextureResType::LOCAL);
    bool init() override;
    std::string getDescription() const override { return "CheckBox"; }
    void draw(Renderer* renderer, const AffineTransform& nodeToTarget, uint8_t opacity) override;

    // The cross comes third here but second in create(); all five names are strings, so a swapped
    // pair still compiles.
    void loadTextures(const std::string& backGround, const std::string& backGroundSelected,
                      const std::string& cross, const std::string& backGroundDisabled,
                      const std::string& crossDisabled,
                      TextureResType type = TextureResType::LOCAL);
    const std::string& getBackGroundTexture() const { return m_backGround; }
    const std::string& getBackGroundSelectedTexture() const { return m_backGroundSelected; }
    const std::string& getCrossTexture() const { return m_cross; }
    const std::string& getBackGroundDisabledTexture() const { return m_backGroundDisabled; }
    const std::string& getCrossDisabledTexture() const { return m_crossDisabled; }
    TextureResType getTextureResType() const { return m_texType; }

    // Setting the state from code sends no event.
    void setSelected(bool selected) { m_selected = selected; }
    bool isSelected() const { return m_selected; }
    void setSelectedState(bool selected) { setSelected(selected); }
    bool getSelectedState() const { return m_selected; }
    void addEventListener(const Callback& cb) { m_callback = cb; }
    // The Ref* is ignored and not retained, so whatever the callback captures must stay valid by
    // other means. Either registration method replaces the previous listener.
    void addEventListenerCheckBox(Ref*, const Callback& cb) { m_callback = cb; }

  public:
    CheckBox() = default;

  protected:
    void releaseUpEventCheck();
    void onTouchEnded(Touch* touch, Event* event) override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    std::string m_backGround, m_backGroundSelected, m_cross, m_backGroundDisabled, m_crossDisabled;
    // One type covers all five names, so they cannot mix sources.
    TextureResType m_texType = TextureResType::LOCAL;
    bool m_selected = false;
    // Empty until a listener is set; calling an empty std::function throws, so test it first.
    Callback m_callback;
};

}  // namespace engine::ui
