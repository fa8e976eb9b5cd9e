#pragma once
// The feedback form: the player's text posted to the feedback service with the account line,
// the channel, the version and the device; a notice tells whether the service took it.
#include <string>

#include "frame/BaseScene.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine
namespace engine::ui {
class TextField;
}

// What the post is made of, read from the models and the device when it is sent.
struct FeedbackSender {
    int loginStatus = 0;
    int loginType = 0;
    unsigned uin = 0;
    int channel = 0;
    std::string version;
    std::string device;
};

namespace Feedback {
inline constexpr int kGameId = 27;
inline constexpr unsigned kForumId = 1039;
inline constexpr int kRefererKind = 64;
inline constexpr const char* kPath = "/cgi-bin/addpost";
inline constexpr const char* kTag = "FeedBack";
inline constexpr const char* kThanks = "感谢您对Velmo的支持！";
inline constexpr const char* kEmpty = "请输入内容！";
inline constexpr const char* kFailed = "反馈发送失败，请稍后再试！";

// Every byte but the unreserved ones (letters, digits, "-._~") as %XX.
std::string percentEncode(const std::string& field);
// "27_<version>_<device>", at most 255 bytes (cut at a character boundary).
std::string title(const FeedbackSender& who);
// The account line, then the content and the sender's details, one a line.
std::string text(const FeedbackSender& who, const std::string& content);
// The form body, each field percent-encoded.
std::string body(const FeedbackSender& who, const std::string& content);
// The one header of the post.
std::string referer(const std::string& refererBase);
// The sender as the models and the device say now.
FeedbackSender currentSender();
}  // namespace Feedback

class FeedBackScene : public BaseScene {
  public:
    static constexpr int kClosed = 411;
    static constexpr int kBackClosed = 412;

    static FeedBackScene* create();
    ~FeedBackScene() override;

    using BaseScene::init;
    bool init() override;
    void layoutAfterVisit(engine::EventCustom* event) override;
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;

    // The send button: the notice for an empty text, else the post.
    void onSend();
    engine::ui::TextField* textField() const { return m_field; }
    engine::ui::Widget* widget(const char* name) { return getNodeByName(name); }
    bool isSending() const { return m_sending; }

  private:
    void sendFeedback(const std::string& content);
    void onFeedbackResponse(engine::HttpClient* client, engine::HttpResponse* response);
    void showNotice(const char* text);
    bool closeKeyboard();

    engine::ui::TextField* m_field = nullptr;
    engine::ui::Widget* m_background = nullptr;
    engine::ui::Widget* m_close = nullptr;
    engine::ui::Widget* m_send = nullptr;
    bool m_sending = false;
};
