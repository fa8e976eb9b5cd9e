/*
 * Gives interface widgets their touch handling, percent placement, cloning and lookup. A touch
 * enters through the listener made in setTouchEnabled; each phase updates m_highlighted, tells the
 * nearest widget ancestor and then runs the callbacks. The highlight also decides whether a lifted
 * finger counts as ENDED or CANCELED, so an ancestor can call off a click by clearing it. Cloning
 * makes an empty instance of the right class, then copies common properties, special ones and
 * child widgets, in that order. Listeners, layout parameters and cached sprites are counted by
 * hand with retain and release.
 */
#include "engine/ui/Widget.h"

#include "TextLayout.h"
#include "engine/Director.h"
#include "engine/Picture.h"
#include "engine/Utf8.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

LayoutParameter* LayoutParameter::create() {
    return createWithInit<LayoutParameter>();
}

Widget::Widget() {
    m_anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Widget::~Widget() {
    // The listener's callbacks hold a bare pointer to this widget, so it must leave the dispatcher
    // before the widget is gone. With no Director left there is no dispatcher to tell, and only
    // the reference is given back.
    if (m_touchListener) {
        if (Director* d = Director::peekInstance())
            d->getEventDispatcher()->removeEventListener(m_touchListener);
        m_touchListener->release();
    }
    if (m_layoutParameter) m_layoutParameter->release();
    if (m_nineSlice) m_nineSlice->release();
}

Widget* Widget::create() {
    return createWithInit<Widget>();
}

bool Widget::init() {
    return true;
}

void Widget::onEnter() {
    Node::onEnter();
    // setPositionPercent can only store the percent while there is no parent with a size, so the
    // real position is worked out again here.
    if (m_positionType == PositionType::PERCENT) setPositionPercent(m_positionPercent);
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == m_touchEnabled) return;
    m_touchEnabled = enabled;
    EventDispatcher* dispatcher = getEventDispatcher();
    if (enabled) {
        m_touchListener = EventListenerTouchOneByOne::create();
        // Our own reference keeps the pointer usable for setSwallowTouches and for the removal
        // later; each path that drops it must also release it.
        m_touchListener->retain();
        m_touchListener->setSwallowTouches(m_swallow);
        m_touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        m_touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        m_touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        m_touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        dispatcher->addEventListenerWithSceneGraphPriority(m_touchListener, this);
    } else if (m_touchListener) {
        dispatcher->removeEventListener(m_touchListener);
        m_touchListener->release();
        m_touchListener = nullptr;
    }
}

void Widget::setSwallowTouches(bool swallow) {
    m_swallow = swallow;
    if (m_touchListener) m_touchListener->setSwallowTouches(swallow);
}

void Widget::setBright(bool bright) {
    m_bright = bright;
    if (m_bright) {
        // NONE makes the next call see a change. Otherwise a widget going from dim back to NORMAL
        // would return early in setBrightStyle and keep its disabled look.
        m_brightStyle = BrightStyle::NONE;
        setBrightStyle(BrightStyle::NORMAL);
    } else {
        onPressStateChangedToDisabled();
    }
}

void Widget::setBrightStyle(BrightStyle style) {
    if (m_brightStyle == style) return;
    m_brightStyle = style;
    if (style == BrightStyle::HIGHLIGHT)
        onPressStateChangedToPressed();
    else
        onPressStateChangedToNormal();
}

void Widget::setFocused(bool focused) {
    // Only the step from unfocused to focused scrolls; setting the focus again leaves the view
    // where it is. The nearest ScrollView above is moved, and outer ones are not.
    const bool gained = focused && !m_focused;
    m_focused = focused;
    if (!gained) return;
    for (Node* n = getParent(); n; n = n->getParent())
        if (auto* view = dynamic_cast<ScrollView*>(n)) {
            view->scrollToChild(this, view->getFocusScrollTime());
            return;
        }
}

void Widget::setHighlighted(bool h) {
    if (h == m_highlighted) return;
    // The flag follows the touch even on a dim widget, since onTouchEnded relies on it; only the
    // change of look is held back.
    m_highlighted = h;
    if (!m_bright) return;
    setBrightStyle(h ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL);
}

bool Widget::parentSize(Size& out) const {
    if (!m_parent) return false;
    out = m_parent->getContentSize();
    // One positive side is enough, so callers that divide must still check each side for zero.
    return out.width > 0 || out.height > 0;
}

void Widget::setPosition(const Vec2& pos) {
    Node::setPosition(pos);
    Size ps;
    // Keeps the percent in step with the position: x 50 in a parent 200 wide stores 0.25. Without
    // a sized parent the earlier percent stays.
    if (parentSize(ps))
        m_positionPercent =
            Vec2(ps.width > 0 ? pos.x / ps.width : 0, ps.height > 0 ? pos.y / ps.height : 0);
}

void Widget::setPositionPercent(const Vec2& percent) {
    m_positionPercent = percent;
    Size ps;
    // Goes to Node directly, because Widget::setPosition would work the percent out again and lose
    // it on a side where the parent measures 0.
    if (parentSize(ps)) Node::setPosition(Vec2(ps.width * percent.x, ps.height * percent.y));
}

const Vec2& Widget::getPositionPercent() {
    Size ps;
    // The position is what holds, not the stored percent: if the parent has grown from 200 to 400,
    // x 50 now reads as 0.125.
    if (parentSize(ps))
        m_positionPercent = Vec2(ps.width > 0 ? m_position.x / ps.width : 0,
                                 ps.height > 0 ? m_position.y / ps.height : 0);
    return m_positionPercent;
}

void Widget::setSizePercent(const Vec2& percent) {
    m_sizePercent = percent;
    Size ps;
    // The size is taken from the parent as it is at this call; with no sized parent only the
    // percent is stored.
    if (parentSize(ps)) setContentSize(Size(ps.width * percent.x, ps.height * percent.y));
}

Vec2 Widget::getWorldPosition() const {
    return convertToWorldSpace(getAnchorPointInPoints());
}

float Widget::getLeftBoundary() const {
    return getBoundingBox().getMinX();
}
float Widget::getBottomBoundary() const {
    return getBoundingBox().getMinY();
}
float Widget::getRightBoundary() const {
    return getBoundingBox().getMaxX();
}
float Widget::getTopBoundary() const {
    return getBoundingBox().getMaxY();
}

void Widget::setLayoutParameter(LayoutParameter* p) {
    // Retained before the old one is released, so passing the same parameter again cannot destroy
    // it in between. Null clears it.
    if (p) p->retain();
    if (m_layoutParameter) m_layoutParameter->release();
    m_layoutParameter = p;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // Testing in the widget's own space makes rotation and scale count without further work.
    // Children that stick out of the content box do not widen it.
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(0, 0, m_contentSize.width, m_contentSize.height).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    // Goes up to the root, as a clipping widget at any level can hide the point; ancestors that
    // are not widgets are passed over.
    for (Node* p = m_parent; p; p = p->getParent()) {
        auto* w = dynamic_cast<Widget*>(p);
        if (w && w->isClippingEnabled() && !w->hitTest(worldPoint)) return false;
    }
    return true;
}

void Widget::emit(TouchEventType type) {
    if (!m_touchCallback && !(type == TouchEventType::ENDED && m_clickCallback)) return;
    // The callback may remove this widget; keep it alive until the call returns.
    retain();
    // Called through a copy, because the callback may set another one on this widget and so
    // destroy the function that is still running.
    TouchCallback cb = m_touchCallback;
    if (cb) cb(this, type);
    // A click follows the ENDED touch callback, never a CANCELED one. m_clickCallback is read only
    // now, so a change made by the touch callback already counts.
    if (type == TouchEventType::ENDED && m_clickCallback) {
        ClickCallback click = m_clickCallback;
        click(this);
    }
    release();
}

void Widget::propagateTouchEvent(TouchEventType event, Touch* touch) {
    if (!m_propagate) return;
    // Only the nearest widget ancestor is told; going further is up to its interceptTouchEvent.
    // Each level can stop the chain with its own m_propagate, and the sender stays the widget that
    // was touched.
    for (Node* p = m_parent; p; p = p->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(p)) {
            w->interceptTouchEvent(event, this, touch);
            return;
        }
    }
}

void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    // Plain widgets pass it further up.
    if (!m_propagate) return;
    for (Node* p = m_parent; p; p = p->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(p)) {
            w->interceptTouchEvent(event, sender, touch);
            return;
        }
    }
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    // Cleared directly, so a highlight left over from an earlier touch cannot make
    // setHighlighted(true) below return early.
    m_highlighted = false;
    if (!isVisibleInTree() || !m_enabled || !m_touchEnabled) return false;
    // One disabled widget anywhere above switches off the whole branch below it.
    for (Node* p = m_parent; p; p = p->getParent()) {
        auto* w = dynamic_cast<Widget*>(p);
        if (w && !w->isEnabled()) return false;
    }
    Vec2 p = touch->getLocation();
    if (!hitTest(p) || isClippedOut(p)) return false;
    m_touchBegan = p;
    // Ancestors and callbacks may remove this widget; the reference keeps it alive through the
    // steps that follow.
    retain();
    setHighlighted(true);
    propagateTouchEvent(TouchEventType::BEGAN, touch);
    emit(TouchEventType::BEGAN);
    release();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    m_touchMoved = touch->getLocation();
    retain();
    // Set before the ancestors hear of the move, so one that starts to scroll can still turn the
    // highlight off. The next move over the widget turns it on again, and such an ancestor must
    // then clear it again.
    setHighlighted(hitTest(m_touchMoved));
    propagateTouchEvent(TouchEventType::MOVED, touch);
    emit(TouchEventType::MOVED);
    release();
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    m_touchEnded = touch->getLocation();
    retain();
    // A parent that scrolled turns the highlight off: then the touch is a cancel here.
    if (m_highlighted) m_highlighted = hitTest(m_touchEnded);
    propagateTouchEvent(TouchEventType::ENDED, touch);
    // Read after the ancestors had their say and before the highlight is cleared, as it picks the
    // outcome: a finger lifted outside the widget gives CANCELED and no click.
    bool highlighted = m_highlighted;
    setHighlighted(false);
    if (highlighted)
        releaseUpEvent();
    else
        cancelUpEvent();
    release();
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    retain();
    // Unlike onTouchEnded, the place of the finger does not matter: the outcome is CANCELED even
    // over the widget.
    setHighlighted(false);
    propagateTouchEvent(TouchEventType::CANCELED, touch);
    cancelUpEvent();
    release();
}

void Widget::releaseUpEvent() {
    emit(TouchEventType::ENDED);
}

void Widget::cancelUpEvent() {
    emit(TouchEventType::CANCELED);
}

// ---------------------------------------------------------------- clone

Widget* Widget::createCloneInstance() {
    // Classes with state of their own override this together with copySpecialProperties; otherwise
    // clone() would yield a plain Widget.
    return Widget::create();
}

void Widget::copySpecialProperties(Widget*) {}

void Widget::copyClonedWidgetChildren(Widget* model) {
    // Only child widgets are cloned, each with its own subtree; children that are plain nodes are
    // left out.
    for (Node* child : model->getChildren())
        if (auto* w = dynamic_cast<Widget*>(child))
            if (Widget* copy = w->clone()) addChild(copy, copy->getLocalZOrder());
}

void Widget::copyProperties(Widget* model) {
    setName(model->getName());
    setTag(model->getTag());
    setCallbackName(model->getCallbackName());
    setAnchorPoint(model->getAnchorPoint());
    setContentSize(model->getContentSize());
    // Position and percents are taken over as they stand, because during clone() the copy has no
    // parent to work them out from.
    Node::setPosition(model->getPosition());
    m_positionPercent = model->m_positionPercent;
    m_positionType = model->m_positionType;
    m_sizePercent = model->m_sizePercent;
    m_sizeType = model->m_sizeType;
    m_ignoreSize = model->m_ignoreSize;
    setScaleX(model->getScaleX());
    setScaleY(model->getScaleY());
    setRotation(model->getRotation());
    setOpacity(model->getOpacity());
    setColor(model->getColor());
    setVisible(model->isVisible());
    setLocalZOrder(model->getLocalZOrder());
    setFlippedX(model->isFlippedX());
    setFlippedY(model->isFlippedY());
    setUserData(model->getUserData());
    setSwallowTouches(model->isSwallowTouches());
    setPropagateTouchEvents(model->isPropagateTouchEvents());
    setClippingEnabled(model->isClippingEnabled());
    setEnabled(model->isEnabled());
    setBright(model->isBright());
    // Does not scroll anything during clone(), as the copy has no ScrollView above it yet.
    setFocused(model->isFocused());
    setFocusEnabled(model->isFocusEnabled());
    // Also needed when the model has touch off: a Button turns it on in init, and this turns it
    // off again.
    setTouchEnabled(model->isTouchEnabled());
    // The functions are copied with whatever they captured, but emit hands them the clone as the
    // sender.
    m_touchCallback = model->m_touchCallback;
    m_clickCallback = model->m_clickCallback;
    // Shared, not copied: a change to the parameter shows in both the model and the clone.
    setLayoutParameter(model->getLayoutParameter());
}

Widget* Widget::clone() {
    Widget* copy = createCloneInstance();
    if (!copy) return nullptr;
    copy->copyProperties(this);
    // After the common properties, because overrides set the content size again as their last
    // step.
    copy->copySpecialProperties(this);
    copy->copyClonedWidgetChildren(this);
    return copy;
}

// ---------------------------------------------------------------- Layout

Layout::Layout() {
    // A container is placed by its lower left corner, where a plain Widget is placed by its
    // middle.
    m_anchorPoint = Vec2::ZERO;
}

Layout::~Layout() = default;

Layout* Layout::create() {
    return createWithInit<Layout>();
}

void Layout::setBackGroundImage(const std::string& file, TextureResType type) {
    // Only the name is kept here; the picture is looked up when the layout is drawn.
    m_backGroundImage = file;
    m_backGroundResType = type;
}

Widget* Layout::createCloneInstance() {
    return Layout::create();
}

void Layout::copySpecialProperties(Widget* model) {
    auto* m = dynamic_cast<Layout*>(model);
    if (!m) return;
    setBackGroundImage(m->m_backGroundImage, m->m_backGroundResType);
    m_backGroundScale9 = m->m_backGroundScale9;
    m_backGroundCapInsets = m->m_backGroundCapInsets;
    m_colorType = m->m_colorType;
    m_backGroundColor = m->m_backGroundColor;
    m_backGroundEndColor = m->m_backGroundEndColor;
    m_backGroundOpacity = m->m_backGroundOpacity;
    m_layoutType = m->m_layoutType;
}

// ---------------------------------------------------------------- ImageView

ImageView::ImageView() = default;
ImageView::~ImageView() = default;

ImageView* ImageView::create() {
    return createWithInit<ImageView>();
}

ImageView* ImageView::create(const std::string& file, TextureResType type) {
    ImageView* v = create();
    if (v) v->loadTexture(file, type);
    return v;
}

void ImageView::loadTexture(const std::string& file, TextureResType type) {
    m_texture = file;
    m_texType = type;
    // A view without a size of its own takes the picture's.
    Picture p;
    // One missing side is enough to take both from the picture. Once the view has a size, later
    // pictures are stretched into that same box.
    if ((m_contentSize.width <= 0 || m_contentSize.height <= 0) && findPicture(file, p))
        setContentSize(p.size);
}

Widget* ImageView::createCloneInstance() {
    return ImageView::create();
}

void ImageView::copySpecialProperties(Widget* model) {
    auto* m = dynamic_cast<ImageView*>(model);
    if (!m) return;
    loadTexture(m->m_texture, m->m_texType);
    m_scale9 = m->m_scale9;
    m_capInsets = m->m_capInsets;
    // loadTexture may have given a model without a size the picture's size; this puts the model's
    // own size back.
    setContentSize(m->getContentSize());
}

// ---------------------------------------------------------------- Text

Text* Text::create() {
    return createWithInit<Text>();
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* t = create();
    if (t) {
        t->setString(text);
        t->setFontName(fontName);
        t->setFontSize(fontSize);
    }
    return t;
}

void Text::setString(const std::string& text) {
    m_text = text;
    adaptSize();
}

void Text::setFontName(const std::string& name) {
    m_fontName = name;
    adaptSize();
}

void Text::setFontSize(float size) {
    m_fontSize = size;
    adaptSize();
}

void Text::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    // A size given from outside holds; an empty one leaves the text to size itself.
    if (!m_adapting) m_adaptSize = size.width <= 0 && size.height <= 0;
    if (m_adaptSize && !m_adapting) adaptSize();
}

void Text::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    m_adaptSize = ignore;
    adaptSize();
}

void Text::adaptSize() {
    // m_adapting keeps the size change below from starting another measuring round.
    if (!m_adaptSize || m_adapting) return;
    m_adapting = true;
    Widget::setContentSize(getTextSize());
    m_adapting = false;
}

ssize_t Text::getStringLength() const {
    ssize_t n = 0;
    // decodeUtf8 moves i past one whole character, so characters are counted and not bytes: an
    // accented letter stored in two bytes adds 1.
    for (size_t i = 0; i < m_text.size(); ++n) decodeUtf8(m_text, i);
    return n;
}

Widget* Text::createCloneInstance() {
    return Text::create();
}

void Text::copySpecialProperties(Widget* model) {
    auto* m = dynamic_cast<Text*>(model);
    if (!m) return;
    setFontName(m->m_fontName);
    setFontSize(m->m_fontSize);
    setTextColor(m->m_textColor);
    setTextHorizontalAlignment(m->m_hAlign);
    setTextVerticalAlignment(m->m_vAlign);
    setTextAreaSize(m->m_areaSize);
    m_outlineColor = m->m_outlineColor;
    m_outlineSize = m->m_outlineSize;
    m_shadow = m->m_shadow;
    setString(m->m_text);
    // The setters above may have measured the text again, so the flag and the size come last.
    // Widget::setContentSize is called by name because the Text version would work out m_adaptSize
    // anew from the size.
    m_adaptSize = m->m_adaptSize;
    Widget::setContentSize(m->getContentSize());
}

// ---------------------------------------------------------------- Button

Button::Button() = default;

Button* Button::create() {
    return createWithInit<Button>();
}

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled, TextureResType type) {
    Button* b = create();
    if (b) b->loadTextures(normal, pressed, disabled, type);
    return b;
}

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, TextureResType type) {
    m_normal = normal;
    m_pressed = pressed;
    m_disabled = disabled;
    // One type serves all three names; loading a single picture later changes it for the others as
    // well.
    m_texType = type;
    adoptTextureSize();
}

void Button::loadTextureNormal(const std::string& f, TextureResType type) {
    m_normal = f;
    m_texType = type;
    adoptTextureSize();
}

void Button::adoptTextureSize() {
    // Only the normal picture can size the button, and only while a side is missing, so changing
    // state never resizes it.
    if (m_contentSize.width > 0 && m_contentSize.height > 0) return;
    Picture p;
    if (findPicture(m_normal, p)) setContentSize(p.size);
}
void Button::loadTexturePressed(const std::string& f, TextureResType type) {
    m_pressed = f;
    m_texType = type;
}
void Button::loadTextureDisabled(const std::string& f, TextureResType type) {
    m_disabled = f;
    m_texType = type;
}

const std::string& Button::getCurrentTexture() const {
    // A missing picture falls through to the next choice: a dim button without a disabled one ends
    // at the normal one, which draw then greys.
    if ((!m_bright || !m_enabled) && !m_disabled.empty()) return m_disabled;
    if (m_bright && m_highlighted && !m_pressed.empty()) return m_pressed;
    return m_normal;
}

Widget* Button::createCloneInstance() {
    return Button::create();
}

void Button::copySpecialProperties(Widget* model) {
    auto* m = dynamic_cast<Button*>(model);
    if (!m) return;
    loadTextures(m->m_normal, m->m_pressed, m->m_disabled, m->m_texType);
    m_title = m->m_title;
    m_titleFontName = m->m_titleFontName;
    m_titleFontSize = m->m_titleFontSize;
    m_titleColor = m->m_titleColor;
    m_pressedAction = m->m_pressedAction;
    m_scale9 = m->m_scale9;
    m_capInsets = m->m_capInsets;
    // Puts back the model's size in case loadTextures took the normal picture's.
    setContentSize(m->getContentSize());
}

// ---------------------------------------------------------------- lookup

Widget* seekWidgetByName(Widget* root, const std::string& name) {
    if (!root || name.empty()) return nullptr;
    // The root itself counts, then children in order, each with its whole subtree before the next;
    // with duplicate names the first met wins.
    if (root->getName() == name) return root;
    for (Node* child : root->getChildren()) {
        // A child that is not a widget ends the search on that branch, even if widgets hang below
        // it. Helper::seekNodeByName goes through such nodes.
        if (auto* w = dynamic_cast<Widget*>(child))
            if (Widget* hit = seekWidgetByName(w, name)) return hit;
    }
    return nullptr;
}

Widget* seekWidgetByTag(Widget* root, int tag) {
    if (!root) return nullptr;
    if (root->getTag() == tag) return root;
    for (Node* child : root->getChildren()) {
        if (auto* w = dynamic_cast<Widget*>(child))
            if (Widget* hit = seekWidgetByTag(w, tag)) return hit;
    }
    return nullptr;
}

Node* Helper::seekNodeByName(Node* root, const std::string& name) {
    if (!root || name.empty()) return nullptr;
    if (root->getName() == name) return root;
    for (Node* child : root->getChildren())
        if (Node* hit = seekNodeByName(child, name)) return hit;
    return nullptr;
}

Node* Helper::seekNodeByTag(Node* root, int tag) {
    // INVALID_TAG finds nothing here, while seekWidgetByTag compares whatever tag it is given.
    if (!root || tag == Node::INVALID_TAG) return nullptr;
    if (root->getTag() == tag) return root;
    for (Node* child : root->getChildren())
        if (Node* hit = seekNodeByTag(child, tag)) return hit;
    return nullptr;
}

}  // namespace engine::ui
