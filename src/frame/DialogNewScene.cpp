/*
 * Builds a dialog from two numbers and turns its buttons, keys and countdown into results for its
 * opener. The style picks the layout file and text arrangement, while the dialog id picks button
 * pictures and what an answer does. The factories fill in the texts and call init, which finds the
 * widgets, adjusts them, lays out the text and starts the countdown. Touches and the confirm key
 * meet in onBtnEventCallBack; most answers go through report to the notify target, and a few are
 * handled here by removing the dialog.
 */
#include "frame/DialogNewScene.h"

#include <algorithm>
#include <cstdio>

#include "board/RemoteKey.h"
#include "engine/Director.h"
#include "engine/ui/Widget.h"
#include "frame/FrameServices.h"
#include "frame/ManageMsg.h"
#include "frame/MsgId.h"
#include "util/StringHelper.h"
#include "util/Utils.h"

using engine::Director;
using engine::ui::Button;
using engine::ui::Text;
using engine::ui::Widget;

namespace {

// Used both to start and to stop the tick, so the two calls must share this key.
constexpr const char* kTickKey = "DialogNewScene::updateDialogTime";
constexpr const char* kButtonDir = "chess_gameui_common/tanchukuang2/";

std::string buttonFile(const char* name) {
    return std::string(kButtonDir) + name;
}

void loadButton(Button* button, const char* normal, const char* pressed) {
    if (button) button->loadTextures(buttonFile(normal), buttonFile(pressed), "");
}

// Changes look and touch together; pressFocused reads the touch flag, so the confirm key follows
// it too.
void setUsable(Widget* widget, bool usable) {
    if (!widget) return;
    widget->setBright(usable);
    widget->setTouchEnabled(usable);
}

// Measures text in the label's font without putting it into the label, so a layout can be chosen
// before the text is set.
int textWidth(const std::string& text, Text* fontOf) {
    if (!fontOf) return 0;
    return StringHelper::getStringWidth_UTF8(text, fontOf->getFontSize(), fontOf->getFontName());
}

// The label's own alignment types, wherever the engine declares them.
enum class Align { LEFT, CENTER, TOP };
// LEFT and CENTER set the horizontal alignment and TOP the vertical one, so TOP can be added to an
// earlier CENTER. The decltype calls are not executed; they only name the enum types.
void align(Text* label, Align a) {
    using H = decltype(label->getTextHorizontalAlignment());
    using V = decltype(label->getTextVerticalAlignment());
    if (a == Align::LEFT) label->setTextHorizontalAlignment(H::LEFT);
    if (a == Align::CENTER) label->setTextHorizontalAlignment(H::CENTER);
    if (a == Align::TOP) label->setTextVerticalAlignment(V::TOP);
}

// A fixed box the text wraps in.
void setArea(Text* label, const engine::Size& size) {
    label->setTextAreaSize(size);
    label->setContentSize(size);
}

bool isOneOf(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

// The folder name is also the file name: style 101 gives
// chess_gameui_common/tanchukuang2/tanchukuang2.ExportJson. Several styles may share one layout.
std::string DialogNewScene::layoutPath(int style) {
    const char* folder = nullptr;
    switch (style) {
        case 100:
        case 433:
        case 437:
            folder = "tanchukuang";
            break;
        case 101:
            folder = "tanchukuang2";
            break;
        case 103:
        case 427:
            folder = "tanchukuang11";
            break;
        case 104:
            folder = "tanchukuang4";
            break;
        case 105:
            folder = "tanchukuang5";
            break;
        case 107:
            folder = "tanchukuang7";
            break;
        case 416:
            folder = "tanchukuang6";
            break;
        case 420:
            folder = "tanchukuang8";
            break;
        case 422:
            folder = "tanchukuang9";
            break;
        case 424:
            folder = "tanchukuang10";
            break;
        case 436:
            folder = "tanchukuang12";
            break;
        case 10001:
            folder = "tanchukuangtvtips";
            break;
        // The empty path makes init fail, so the factories return null for a style not listed
        // here.
        default:
            return {};
    }
    return std::string("chess_gameui_common/") + folder + "/" + folder + ".ExportJson";
}

// Shows minutes and seconds within the hour: 3725 leaves 125 and gives "02:05". A negative
// remainder is moved up by an hour, so -5 becomes 3595 and gives "59:55".
std::string DialogNewScene::timeToStr(int seconds) {
    int s = seconds % 3600;
    if (s < 0) s += 3600;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", s / 60, s % 60);
    return buf;
}

DialogNewScene::DialogNewScene(int style, int dialogId, int seconds, const std::string& text)
    : m_style(style), m_dialogId(dialogId), m_seconds(seconds), m_text(text) {}

DialogNewScene::~DialogNewScene() {
    // The tick captures this dialog by plain pointer, so it must end with it.
    unschedule(kTickKey);
}

// Takes a newly constructed dialog and either hands it to reference counting or deletes it.
// Callers must not use their own pointer after a null result.
DialogNewScene* DialogNewScene::build(DialogNewScene* dialog) {
    if (dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

DialogNewScene* DialogNewScene::create(int style, int dialogId, int seconds,
                                       const std::string& text) {
    return build(new DialogNewScene(style, dialogId, seconds, text));
}

DialogNewScene* DialogNewScene::createWatch(int style, int dialogId, int seconds,
                                            const std::string& winner, const std::string& middle,
                                            const std::string& loser) {
    auto* d = new DialogNewScene(style, dialogId, seconds, "对局结束，");
    // The extra texts must be in place before build, because init already writes them into the
    // labels. Only style 416 reads these three.
    d->m_winText = winner;
    d->m_middleText = middle;
    d->m_loseText = loser;
    return build(d);
}

DialogNewScene* DialogNewScene::createUpdate(int style, int dialogId, int seconds,
                                             const std::string& text, const std::string& text2,
                                             const std::string& text3) {
    auto* d = new DialogNewScene(style, dialogId, seconds, text);
    // Set before build for the same reason; style 420 shows them in the second and third labels.
    d->m_text2 = text2;
    d->m_text3 = text3;
    return build(d);
}

bool DialogNewScene::init() {
    m_focus = 1;
    std::string path = layoutPath(m_style);
    // The base init also clears m_notifyTarget, so the opener sets it after the factory returns.
    if (path.empty() || !BaseScene::init(path.c_str())) return false;

    // Must come first: the steps below work on the widget pointers it stores.
    findWidgets();
    if (m_select1) m_select1->setVisible(true);
    if (m_select2) m_select2->setVisible(false);
    applyIdSettings();
    routeTouches();
    layoutTexts();

    // Zero or a negative number of seconds means no countdown at all, and so no result for its
    // end.
    if (m_seconds > 0) {
        // Every frame; a scheduled node only ticks once it is on stage.
        schedule([this](float dt) { updateDialogTime(dt); }, 0.0f, kTickKey);
        // Shows the full time at once instead of waiting for the first tick.
        if (m_style == 106 || m_style == 107) updateWritLabel(m_seconds);
    }
    // The countdown is measured from here, so time spent off stage counts as well.
    m_startTime = Utils::getCurrentTime();
    addChild(m_rootWidget);
    // These ids start with the second button focused. The frames and m_focus must change together.
    if (m_dialogId == 444 || m_dialogId == 445) {
        cancelFocus(1);
        setFocus(2);
        m_focus = 2;
    }
    return true;
}

// A widget that is missing from the layout, or of another type, leaves a null pointer; the methods
// that use these members test for it.
void DialogNewScene::findWidgets() {
    auto text = [this](const char* name) { return dynamic_cast<Text*>(getNodeByName(name)); };
    auto button = [this](const char* name) { return dynamic_cast<Button*>(getNodeByName(name)); };
    m_btn1 = button("comm_btn1");
    m_btn2 = button("comm_btn2");
    m_btn3 = button("comm_btn3");
    m_btn4 = button("comm_btn4");
    m_bg1 = getNodeByName("comm_bg1");
    m_bg2 = getNodeByName("comm_bg2");
    m_label1 = text("comm_label1");
    m_label2 = text("comm_label2");
    m_label3 = text("comm_label3");
    m_label4 = text("comm_label4");
    m_timeLabel = text("time_label");
    m_extraLabel = text("Label_5508");
    m_close = getNodeByName("comm_close");
    m_select1 = getNodeByName("comm_select1");
    m_select2 = getNodeByName("comm_select2");
}

void DialogNewScene::applyIdSettings() {
    // These pictures apply to style 101 only; an id not listed keeps the ones from the layout.
    if (m_style == 101) {
        switch (m_dialogId) {
            case 201:
                loadButton(m_btn1, "PU_button_cancel.png", "PU_button_cancelP.png");
                loadButton(m_btn2, "peace_btn.png", "peace_btnP.png");
                break;
            case 202:
                loadButton(m_btn1, "PU_button_cancel.png", "PU_button_cancelP.png");
                loadButton(m_btn2, "giveup_btn.png", "giveup_btnP.png");
                break;
            case 204:
            case 205:
                loadButton(m_btn1, "PU_button_refuse.png", "PU_button_refuseP.png");
                loadButton(m_btn2, "PU_button_agree.png", "PU_button_agreeP.png");
                break;
            case 212:
                loadButton(m_btn1, "PU_button_cancel.png", "PU_button_cancel.png");
                loadButton(m_btn2, "PU_button_quiteNOW.png", "PU_button_quiteNOWP.png");
                break;
            case 221:
                loadButton(m_btn1, "PU_button_cancel.png", "PU_button_cancel.png");
                loadButton(m_btn2, "PU_button_go2Sar.png", "PU_button_go2SarP.png");
                break;
            case 223:
                loadButton(m_btn1, "PU_button_cancel.png", "PU_button_cancelP.png");
                loadButton(m_btn2, "PU_button_change.png", "PU_button_changeP.png");
                break;
            case 413:
                loadButton(m_btn1, "PU_button_cancel.png", "PU_button_cancel.png");
                loadButton(m_btn2, "PU_button_goPim.png", "PU_button_goPimP.png");
                break;
            case 414:
            // Only the first button is changed here, and the second keeps its layout picture.
            case 415:
                loadButton(m_btn1, "PU_button_cancel.png", "PU_button_cancel.png");
                break;
            case 443:
                loadButton(m_btn1, "PU_button_cancel.png", "PU_button_cancelP.png");
                loadButton(m_btn2, "button_claim.png", "button_claimP.png");
                break;
            default:
                break;
        }
    }
    // Applies to these ids in whatever style they are shown.
    if (m_dialogId == 444 || m_dialogId == 445)
        loadButton(m_btn2, "vigor_button_gift.png", "vigor_button_giftpP.png");
    if (m_dialogId == 213 && m_style == 105) {
        // The button stays dimmed until the countdown reaches zero, where updateDialogTime enables
        // it and hides the time. The dialog therefore needs a positive number of seconds.
        setUsable(m_btn2, false);
        if (m_timeLabel) m_timeLabel->setVisible(true);
    }
    // Enabled again only by the style 433 branch at the end of the countdown, so these ids rely on
    // that style and a positive time.
    if (m_dialogId == 432 || m_dialogId == 434) setUsable(m_btn1, false);
    if (m_extraLabel) {
        if (m_dialogId == 425) m_extraLabel->setString("用Pim告诉TA");
        if (m_dialogId == 426) m_extraLabel->setString("用Sarvo告诉TA");
    }
}

// Widgets absent from the layout are skipped by addBtnEventListener.
void DialogNewScene::routeTouches() {
    addBtnEventListener(m_btn1);
    addBtnEventListener(m_btn2);
    addBtnEventListener(m_btn3);
    addBtnEventListener(m_btn4);
    addBtnEventListener(m_bg1);
    addBtnEventListener(m_bg2);
    // Style 424 connects its close widget in layoutTexts.
    if (m_style == 104) addBtnEventListener(m_close);
}

void DialogNewScene::layoutTexts() {
    switch (m_style) {
        case 103:
        case 427:
            if (m_label1) {
                int width = textWidth(m_text, m_label1);
                // The background has room for 13 full-width characters. If one is 20 wide the
                // limit is 260, and a text 300 wide widens the background by 40; shorter texts
                // leave it alone.
                int limit = 13 * textWidth("啊", m_label1);
                if (width > limit && m_bg1) {
                    engine::Size size = m_bg1->getContentSize();
                    size.width += static_cast<float>(width - limit);
                    m_bg1->setContentSize(size);
                }
                m_label1->setString(m_text);
            }
            break;
        case 416:
            layoutWatchRow();
            break;
        case 420:
            if (m_label1) m_label1->setString(m_text);
            if (m_label2) m_label2->setString(m_text2);
            if (m_label3) m_label3->setString(m_text3);
            break;
        case 424:
            if (m_label4) m_label4->setString(m_text);
            addBtnEventListener(m_close);
            break;
        default:
            wrapFirstLabel();
            break;
    }
}

// Grows the label downwards in whole lines of its original height. The size is read first, because
// setArea replaces it.
void DialogNewScene::wrapFirstLabel() {
    if (!m_label1) return;
    engine::Size size = m_label1->getContentSize();
    float fontSize = m_label1->getFontSize();
    int width = textWidth(m_text, m_label1);
    align(m_label1, Align::CENTER);
    // One font size is kept as a margin: in a box 200 wide with font size 20, a text over 180 is
    // aligned to the top.
    if (static_cast<float>(width) > size.width - fontSize) align(m_label1, Align::TOP);
    if (size.width > 0) {
        // A text 450 wide in a box 200 x 30 gives 2 + 1 = 3 lines and a height of 90. An exact
        // multiple also gets the extra line, so 400 gives 3. The test above avoids dividing by
        // zero.
        int lines = static_cast<int>(static_cast<float>(width) / size.width) + 1;
        setArea(m_label1, engine::Size(size.width, static_cast<float>(lines) * size.height));
    }
    m_label1->setString(m_text);
}

// Joins up to four labels into one row by placing each at the summed width of those before it.
void DialogNewScene::layoutWatchRow() {
    auto* win = dynamic_cast<Text*>(getNodeByName("win_label"));
    auto* middle = dynamic_cast<Text*>(getNodeByName("middle_label"));
    auto* lose = dynamic_cast<Text*>(getNodeByName("lose_label"));
    if (m_label1) m_label1->setString(m_text);
    // Names and middle text are cut to keep the row short; the widths below are measured after
    // cutting.
    if (win) win->setString(StringHelper::clipStringByHanziNumber(m_winText, win, 5));
    if (middle) middle->setString(StringHelper::clipStringByHanziNumber(m_middleText, middle, 5));
    if (lose) lose->setString(StringHelper::clipStringByHanziNumber(m_loseText, lose, 5) + " !");
    // One font is used for measuring the whole row; if neither label exists the widths are 0.
    Text* fontOf = win ? win : m_label1;
    float y = m_label1 ? m_label1->getPositionY() : 0.0f;
    float x = 0;
    for (Text* label : {m_label1, win, middle, lose}) {
        if (!label) continue;
        float w = static_cast<float>(textWidth(label->getString(), fontOf));
        // With the anchor at the lower left, x is the label's left edge. Widths 100, 80 and 40 put
        // the labels at 0, 100, 180 and 220.
        label->setAnchorPoint(engine::Vec2(0, 0));
        setArea(label, engine::Size(w, label->getContentSize().height));
        label->setPosition(x, y);
        x += w;
    }
}

void DialogNewScene::layoutAfterVisit(engine::EventCustom*) {}

// Builds the string from m_text each time, so the counter replaces the earlier one: "text(9)"
// follows "text(10)".
void DialogNewScene::updateWritLabel(int seconds) {
    if (!m_label1) return;
    std::string shown = m_text + "(" + std::to_string(seconds) + ")";
    // One font size less than the box, the same margin as in wrapFirstLabel.
    float limit = m_label1->getContentSize().width - m_label1->getFontSize();
    bool wide = static_cast<float>(textWidth(shown, m_label1)) > limit;
    align(m_label1, wide ? Align::LEFT : Align::CENTER);
    m_label1->setString(shown);
}

// Works from the clock and not from the frame time, so slow or missed frames do not stretch the
// countdown.
void DialogNewScene::updateDialogTime(float) {
    uint64_t elapsed = Utils::getCurrentTime() - m_startTime;
    // Whole seconds passed are subtracted: from 10, an elapsed value of 3400 leaves 7, and 10000
    // leaves 0. Signed arithmetic lets a late tick go below zero before it is clamped.
    long long left = static_cast<long long>(m_seconds) - static_cast<long long>(elapsed / 1000);
    int remaining = static_cast<int>(std::max(0LL, left));
    std::string n = std::to_string(remaining);
    if (m_style == 105) {
        if (m_timeLabel) m_timeLabel->setString(n);
    } else if (m_style == 106 || m_style == 107) {
        updateWritLabel(remaining);
    } else if (m_style == 427 && m_label1) {
        if (m_dialogId == 428) m_label1->setString("对方断线," + n + "秒后自动解散");
        if (m_dialogId == 429) m_label1->setString("对方断线," + n + "秒后将判他负，请等待...");
    } else if (m_style == 433 && (m_dialogId == 432 || m_dialogId == 434) && m_label1) {
        m_label1->setString("服务器繁忙,请" + n + "秒后再重试");
    }
    // Everything below belongs to the end of the countdown.
    if (remaining > 0) return;

    if (m_style == 103 && m_dialogId == 214) {
        // This pair closes without telling the opener.
        removeSelf();
    } else if (m_style == 105) {
        // Styles 105 and 433 do not report the end; they only release the button and leave the
        // answer to the user.
        setUsable(m_btn2, true);
        if (m_timeLabel) m_timeLabel->setVisible(false);
    } else if (m_style == 433) {
        setUsable(m_btn1, true);
    } else {
        report(m_dialogId, DIALOG_COUNTDOWN_OVER);
    }
}

// Sends a result to the notify target through the base class, with this dialog as sender.
void DialogNewScene::report(int eventId, int result) {
    // The opener usually removes the dialog from inside its notifyEvent.
    retain();
    notifyEvent(this, eventId, result);
    // A deferred release, not an immediate one: the calling methods are still running on this
    // object.
    autorelease();
}

// Closes without a report. The extra reference keeps the object valid for callers that go on after
// the removal, such as onSecondButton.
void DialogNewScene::removeSelf() {
    retain();
    removeFromParentAndCleanup(true);
    autorelease();
}

// The ids listed here are decided before the style is looked at, so id 200 reports 200 even in
// style 436.
void DialogNewScene::onFirstButton() {
    switch (m_dialogId) {
        case 200:
            report(m_dialogId, DIALOG_FIRST_BUTTON);
            return;
        case 220:
            FrameServices::get()->clearWakeupInvite();
            removeSelf();
            return;
        case 223:
            removeSelf();
            return;
        case 201:
        case 202:
            report(m_dialogId, DIALOG_FIRST_BUTTON);
            return;
        default:
            break;
    }
    // These styles report the style number in place of the dialog id, so their opener must compare
    // the event with 436, 437 or 10001.
    if (m_style == 436 || m_style == 437 || m_style == 10001)
        report(m_style, DIALOG_FIRST_BUTTON);
    else
        report(m_dialogId, DIALOG_FIRST_BUTTON);
}

void DialogNewScene::onSecondButton() {
    if (m_dialogId == 220) {
        // The confirmation goes out as a queued message, not through the notify target.
        ManageMsg::Get()->appendMsg(MSG_LOGOUT_CONFIRMED, 0, nullptr, 0);
        removeSelf();
    } else if (m_dialogId == 223) {
        // The dialog leaves the tree first, then the table is left, then the scene is replaced.
        removeSelf();
        FrameServices* services = FrameServices::get();
        services->requestLeaveTable();
        // Without a new scene the current one stays on screen.
        if (BaseScene* logo = services->createLogoScene())
            Director::getInstance()->replaceScene(logo);
    } else {
        report(m_dialogId, DIALOG_SECOND_BUTTON);
    }
}

void DialogNewScene::onSecondBackground() {
    if (m_style == 101) {
        // In style 101 a tap here counts as the first button for these ids and does nothing for
        // others.
        if (isOneOf(m_dialogId, {212, 221, 413, 414, 415})) report(m_dialogId, DIALOG_FIRST_BUTTON);
    } else if (m_dialogId == 200) {
        removeSelf();
    } else {
        report(m_dialogId, DIALOG_CLOSED);
    }
}

void DialogNewScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    // Acts on release only, so one tap gives one answer. A null sender is refused because it would
    // match a widget the layout lacks.
    if (type != Widget::TouchEventType::ENDED || !sender) return;
    if (sender == m_btn1) {
        onFirstButton();
    } else if (sender == m_btn2) {
        onSecondButton();
    } else if (sender == m_bg1) {
        report(m_dialogId, DIALOG_FIRST_BACKGROUND);
    } else if (sender == m_bg2) {
        onSecondBackground();
    } else if (sender == m_close) {
        // The same widget means closed in style 104 but the first button in style 424.
        if (m_style == 104) report(m_dialogId, DIALOG_CLOSED);
        if (m_style == 424) report(m_dialogId, DIALOG_FIRST_BUTTON);
    }
}

// Closes id 200 silently and reports all others, with a separate result for three ids so that the
// opener can tell back from closed.
int DialogNewScene::onKeyBackReleased() {
    if (m_dialogId == 200)
        removeSelf();
    else if (isOneOf(m_dialogId, {212, 414, 415}))
        report(m_dialogId, DIALOG_BACK);
    else
        report(m_dialogId, DIALOG_CLOSED);
    // Non-zero tells the panel loop in BaseScene::routeBackKey to stop asking.
    return 1;
}

// Shows the frame only; the caller must update m_focus and hide the other frame. Values other than
// 1 and 2 do nothing.
void DialogNewScene::setFocus(int focus) {
    Widget* frame = focus == 1 ? m_select1 : focus == 2 ? m_select2 : nullptr;
    if (frame) frame->setVisible(true);
}

void DialogNewScene::cancelFocus(int focus) {
    Widget* frame = focus == 1 ? m_select1 : focus == 2 ? m_select2 : nullptr;
    if (frame) frame->setVisible(false);
}

void DialogNewScene::pressFocused() {
    Button* button = m_focus == 2 ? m_btn2 : m_btn1;
    // A dimmed button takes no touch, so it takes no confirm key either.
    if (!button || !button->isTouchEnabled()) return;
    // Takes the same path as a finished touch, so keys and touches give the same results.
    onBtnEventCallBack(button, Widget::TouchEventType::ENDED);
}

void DialogNewScene::receiveKeyCode(int keyCode) {
    // Repeats the test made by the front search, for calls that arrive by another route.
    if (!takesKeys()) return;
    switch (keyCode) {
        case RemoteKey::Back:
            onKeyBackReleased();
            break;
        case RemoteKey::Left:
            if (m_focus == 2) {
                cancelFocus(2);
                setFocus(1);
                m_focus = 1;
            }
            break;
        case RemoteKey::Right:
            // Focus moves only to a second button that exists and is visible, so a one-button
            // dialog stays on the first.
            if (m_focus == 1 && m_btn2 && m_btn2->isVisible()) {
                cancelFocus(1);
                setFocus(2);
                m_focus = 2;
            }
            break;
        case RemoteKey::Ok:
        case RemoteKey::Enter:
            // The answer may remove the dialog, so nothing here touches its members afterwards.
            pressFocused();
            break;
        default:
            break;
    }
}
