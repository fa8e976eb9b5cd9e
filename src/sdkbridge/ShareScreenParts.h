#pragma once
// What every share screen does alike, whichever board base it stands on: the two share
// buttons in the pictures of the login type's messenger, dimmed once their kind was shared,
// my head panel for the picture, the notices of a share result and the marks of a success.
#include <functional>
#include <string>

#include "engine/Types.h"
#include "engine/ui/Widget.h"

class BaseScene;

namespace ShareScreenParts {

// A screenshot that produced no file.
constexpr const char* kNoPicture = "截图失败，请稍后再试";

// The friend and circle buttons get the second messenger's pictures for login types 101
// and 102, else the first's; they are shown and routed to the scene unless the login type
// is 102 (then hidden).
void dressButtons(BaseScene* scene, engine::ui::Widget* friendButton,
                  engine::ui::Widget* circleButton);
// A button whose kind was shared (the table model's flags) is dim and untouchable.
void dimShared(engine::ui::Widget* friendButton, engine::ui::Widget* circleButton);
// My head into "image_head", my name cut to nameChars Chinese characters into "nick", and the
// text into the label named rankLabel (when given).
void fillMyPanel(BaseScene* scene, int nameChars, const char* rankLabel,
                 const std::string& rankText);
constexpr const char* kSent = "发送成功!";
constexpr const char* kNotSent = "发送失败!";
// The notice of a share result (message 1305's parameter): kSent for 0; for another value
// kNotSent when anyNonZeroFails, else only for -1; "" for no notice.
std::string resultNotice(int param, bool anyNonZeroFails);
// A notice (103, 214, 2 s) added to the running scene at z-order 10 on the engine thread's
// next pass; an empty text shows nothing.
void noticeOnRunningScene(const std::string& text);
// A screenshot of the share look: look(true), the capture of the frame it drew (the whole
// screen for an empty rectangle, "share.jpg" for an empty name), look(false). The node stays
// alive until the answer: written(path) runs when it is still on the screen by then, gone()
// when it was taken off.
void captureShareLook(engine::Node* node, const engine::Rect& rect, std::string name,
                      const std::function<void(bool)>& look,
                      std::function<void(const std::string&)> written, std::function<void()> gone);
// A notice (103, 214, 2 s) on the scene at z-order 10.
void notice(BaseScene* scene, const std::string& text);
// The table model's flag of a kind: friend (true) or circle.
void markShared(bool friendKind);

}  // namespace ShareScreenParts
