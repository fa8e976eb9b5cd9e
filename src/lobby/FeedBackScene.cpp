/*
 * Collects a text from the player, posts it as a web form and reports the outcome in a notice.
 * onSend() turns away an empty text or a second post, sendFeedback() takes a snapshot of the
 * sender and builds the request with the Feedback helpers, and onFeedbackResponse() ends the
 * round. m_sending spans the time between the two, so it must be cleared on each answer or no
 * further post could go out. The helpers work on plain strings and a FeedbackSender and touch no
 * widget.
 */
#include "lobby/FeedBackScene.h"

#include <cstdio>

#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"
#include "env/ServerEnv.h"
#include "frame/DialogNewScene.h"
#include "lobby/LobbyRequests.h"
#include "models/LoginModel.h"
#include "util/Utils.h"

using engine::ui::Widget;

namespace {
constexpr const char* kLayout = "chess_settingSceneUI_new/feedback.ExportJson";
constexpr size_t kTitleBytes = 255;

// The longest prefix of at most max bytes that does not end inside a UTF-8 sequence.
std::string cutUtf8(const std::string& s, size_t max) {
    if (s.size() <= max) return s;
    // s[end] is the first byte to be dropped. While it is a continuation byte (10xxxxxx) the cut
    // lies inside a character and moves back: with max 255 and a three-byte character starting at
    // 254, end becomes 254 and the whole character goes.
    size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    return s.substr(0, end);
}
}  // namespace

namespace Feedback {

std::string percentEncode(const std::string& field) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(field.size());
    // Read as unsigned, since a UTF-8 byte above 0x7F could be negative as a plain char and give a
    // bad index into hex. The character 人 (E4 BA BA) becomes "%E4%BA%BA".
    for (unsigned char c : field) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string title(const FeedbackSender& who) {
    // The limit applies to the raw bytes; body() encodes afterwards, so the title can be longer
    // than 255 on the wire.
    return cutUtf8(std::to_string(kGameId) + "_" + who.version + "_" + who.device, kTitleBytes);
}

std::string text(const FeedbackSender& who, const std::string& content) {
    std::string account;
    // The account number is written for logged-in players and guests. Type 102 with uin 12345
    // gives "GUEST:12345"; a login type outside the three cases gives no account line, and the
    // text then starts with "Content:".
    if (who.loginStatus != LOGIN_STATUS_LOGINED && who.loginStatus != LOGIN_STATUS_GUEST) {
        account = "NO Login\n\n";
    } else {
        const std::string uin = std::to_string(who.uin);
        switch (who.loginType) {
            case 101:
                account = "SV:" + uin + "\n\n";
                break;
            case 100:
                account = "PIM:" + uin + "\n\n";
                break;
            case 102:
                account = "GUEST:" + uin + "\n\n";
                break;
            default:
                break;
        }
    }
    return account + "Content:\n" + content + "\n" + "Channel:" + std::to_string(who.channel) +
           "\n" + "GameVersion:" + who.version + "\n" + "Platform:" + who.device + "\n" +
           "GameID:" + std::to_string(kGameId) + "\n";
}

std::string body(const FeedbackSender& who, const std::string& content) {
    // The variable parts are encoded because a "&" or "=" typed by the player would otherwise
    // split the form into extra fields.
    return "json=1&fid=" + std::to_string(kForumId) +
           "&moodtag=0&yk=1&title=" + percentEncode(title(who)) +
           "&text=" + percentEncode(text(who, content)) + "&info=" + percentEncode(who.device) +
           "&lock=0";
}

std::string referer(const std::string& base) {
    return "referer: " + base + "/" + std::to_string(kGameId) + "/" + std::to_string(kRefererKind) +
           "/0";
}

FeedbackSender currentSender() {
    FeedbackSender who;
    LoginModel* login = LoginModel::Get();
    who.loginStatus = login->getLoginStatus();
    who.loginType = LobbyRequests::getLoginType();
    who.uin = login->getUin();
    who.channel = Utils::getChannel();
    who.version = Utils::getVersionName();
    who.device = Utils::getDeviceName();
    return who;
}

}  // namespace Feedback

FeedBackScene* FeedBackScene::create() {
    return createScene<FeedBackScene>();
}

FeedBackScene::~FeedBackScene() {
    // Detaches the input method from the field before the panel goes, in whatever way it is
    // closed.
    closeKeyboard();
}

bool FeedBackScene::init() {
    if (!BaseScene::init(kLayout)) return false;
    m_background = getNodeByName("image_bg");
    if (m_background) {
        m_background->setTouchEnabled(true);
        addBtnEventListener(m_background);
    }
    m_close = getNodeByName("common_close");
    if (m_close) {
        m_close->setTouchEnabled(true);
        addBtnEventListener(m_close);
    }
    m_send = getNodeByName("sendButton");
    if (m_send) {
        m_send->setTouchEnabled(true);
        addBtnEventListener(m_send);
    }
    m_field = dynamic_cast<engine::ui::TextField*>(getNodeByName("textfield"));
    if (m_field) m_field->setTextAreaSize(m_field->getContentSize());
    if (Widget* panel = getNodeByName("panel"); panel && !Utils::isiPadAdaptation()) {
        engine::Director* director = engine::Director::getInstance();
        const engine::Size visible = director->getVisibleSize();
        const engine::Vec2 origin = director->getVisibleOrigin();
        panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        panel->setPosition(
            engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
    }
    scaleToFitScene(true);
    return true;
}

void FeedBackScene::layoutAfterVisit(engine::EventCustom*) {}

// Returns true when a keyboard was open and has been closed, which callers use to tell whether the
// tap is already spent.
bool FeedBackScene::closeKeyboard() {
    if (!m_field || !m_field->getAttachWithIME()) return false;
    m_field->detachWithIME();
    return true;
}

int FeedBackScene::onKeyBackReleased() {
    // Leaving the parent may drop the last reference, and notifyEvent still needs this object.
    // Unlike the close button, the back key takes the form off the screen first and then reports
    // kBackClosed.
    retain();
    if (getParent()) removeFromParentAndCleanup(true);
    BaseScene::notifyEvent(this, kBackClosed, -1);
    release();
    return 1;
}

void FeedBackScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || !sender) return;
    if (sender == m_background) {
        closeKeyboard();
    } else if (sender == m_close) {
        // With the keyboard open the first tap just puts it away; the next one closes the form.
        if (!closeKeyboard()) BaseScene::notifyEvent(this, kClosed, -1);
    } else if (sender == m_send) {
        onSend();
    }
}

void FeedBackScene::onSend() {
    // A layout without the text field counts as empty input and ends in the same notice.
    const std::string content = m_field ? m_field->getString() : std::string();
    if (content.empty()) {
        showNotice(Feedback::kEmpty);
        return;
    }
    // One post at a time: the notice of the first answer decides.
    if (m_sending) return;
    sendFeedback(content);
}

void FeedBackScene::sendFeedback(const std::string& content) {
    const std::string data = Feedback::body(Feedback::currentSender(), content);
    auto* request = new engine::HttpRequest();
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setUrl(FEEDBACK_SVR_URL + Feedback::kPath);
    request->setHeaders({Feedback::referer(FEEDBACK_REFERER_URL),
                         "Content-Type: application/x-www-form-urlencoded"});
    request->setRequestData(data.data(), data.size());
    request->setTag(Feedback::kTag);
    // The request holds the panel until its answer has been handled.
    request->setResponseCallback(this, &FeedBackScene::onFeedbackResponse);
    engine::HttpClient::getInstance()->send(request);
    // Gives up the reference from new; the request pointer must not be used below this line.
    request->release();
    m_sending = true;
}

void FeedBackScene::onFeedbackResponse(engine::HttpClient*, engine::HttpResponse* response) {
    m_sending = false;
    bool taken = false;
    if (response && response->getResponseCode() == 200) {
        const std::vector<char>* data = response->getResponseData();
        // The body must be exactly "OK" along with status 200; even "OK" with a line break after
        // it counts as a failure.
        taken = std::string(data->begin(), data->end()) == "OK";
    }
    // Cleared on success alone, so after a failure the player can send the same text again.
    if (taken && m_field) m_field->setString("");
    showNotice(taken ? Feedback::kThanks : Feedback::kFailed);
}

void FeedBackScene::showNotice(const char* text) {
    DialogNewScene* notice = DialogNewScene::create(100, 200, 0, text);
    if (!notice) return;
    // The panel may have gone while the post was on its way: the notice then shows over the
    // screen the player is on.
    engine::Node* over = getParent() ? static_cast<engine::Node*>(this)
                                     : engine::Director::getInstance()->getRunningScene();
    if (over) over->addChild(notice, 10);
}
