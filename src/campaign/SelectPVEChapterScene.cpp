/*
 * Shows the campaign chapters as a scrolling list, one cloned entry per readable chapter, and
 * opens the map of the chosen one. createUI() reads the chapters from the models, fills the list
 * and asks the server for player numbers, and execute() rewrites the labels when those arrive.
 * Touches and the remote's confirm key meet in onBtnEventCallBack(), which leads to pressChapter()
 * or back to the lobby. Two numberings run side by side: m_chapter and the entries' tags count
 * from 1, while the model, m_buttons, m_labels and m_states count from 0.
 */
#include "campaign/SelectPVEChapterScene.h"

#include <cstdio>
#include <vector>

#include "android/log.h"
#include "board/RemoteKey.h"
#include "campaign/CampaignMapRules.h"
#include "campaign/CampaignServices.h"
#include "campaign/PveMapScene.h"
#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/SceneReader.h"
#include "engine/TextureCache.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "frame/DialogNewScene.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "models/LoginModel.h"
#include "models/PVEInfoModel.h"
#include "models/PlayerInfoModel.h"
#include "session/MsgSDK.h"
#include "util/Utils.h"

using engine::ui::Widget;
using ZorOdariClientConfig::TPVEChapter;

namespace {
constexpr const char* kLayout = "chess_pve_select_chapter/pve_select_chapter_main.ExportJson";
constexpr const char* kEntryLayout = "chess_pve_select_chapter/chapter_btn_layout.ExportJson";
constexpr const char* kLogTag = "pveChapter";

// A null root gives null, so callers can pass on the result of a failed cast or lookup and check
// only once.
Widget* child(Widget* root, const char* name) {
    return root ? engine::ui::Helper::seekWidgetByName(root, name) : nullptr;
}

unsigned currentLevel() {
    return static_cast<unsigned>(PlayerInfoModel::Get()->getMyInfo()->stPVEInfo.iCurrentPVELevel);
}

// The first level position of every chapter, by the level counts of those before it (a
// chapter that cannot be read counts no levels).
std::vector<unsigned> chapterFirsts(int count) {
    // Level sums of 10, 0 and 15 give the firsts 0, 10 and 10: an empty chapter shares its first
    // position with the next one. To read firsts[c], a caller must ask for at least c + 1
    // chapters.
    std::vector<unsigned> firsts;
    unsigned first = 0;
    for (int c = 0; c < count; ++c) {
        firsts.push_back(first);
        TPVEChapter chapter;
        if (PVEInfoModel::Get()->getChapterByIndex(static_cast<unsigned>(c), chapter) &&
            chapter.iLevelSum > 0)
            first += static_cast<unsigned>(chapter.iLevelSum);
    }
    return firsts;
}

// Call it only with iLevelSum above 0: with 0 levels the unsigned last would fall one below first,
// and wrap around at first 0. The range includes both ends, so first 10 with 15 levels covers
// positions 10 to 24, which are turned into level ids before the lookup.
int playersOf(const TPVEChapter& chapter, unsigned first) {
    PVEInfoModel* pve = PVEInfoModel::Get();
    const unsigned last = first + static_cast<unsigned>(chapter.iLevelSum) - 1;
    return pve->getChapterNumByLevelID(static_cast<unsigned>(pve->getLevelIDByIndex(first)),
                                       static_cast<unsigned>(pve->getLevelIDByIndex(last)));
}

std::string people(int n) {
    return std::to_string(n) + "人";
}
}  // namespace

SelectPVEChapterScene* SelectPVEChapterScene::create() {
    return createScene<SelectPVEChapterScene>();
}

SelectPVEChapterScene::~SelectPVEChapterScene() {
    m_buttons.clear();
    m_labels.clear();
    m_states.clear();
}

bool SelectPVEChapterScene::init() {
    // The earlier screens' layouts and animations go.
    engine::SceneReader::destroyInstance();
    engine::ArmatureDataManager::destroyInstance();
    // This purge drops only textures that nothing holds any more, so it comes after the two
    // managers are gone and before this screen loads its own.
    engine::Director::getInstance()->getTextureCache()->removeUnusedTextures();
    if (!BaseScene::init(kLayout) || !createUI()) return false;
    // Set after createUI() but still before the first focus is drawn, because scrollPosition()
    // runs from a timer and not inside createUI().
    m_area = AREA_LIST;
    m_chapter = 1;
    PVEInfoModel::Get()->setLastChooseLevel(-1);
    return true;
}

// Returns false, and so fails init(), when the scroll view, the entry template or the back button
// is missing. The bar and the back button's focus frame are optional.
bool SelectPVEChapterScene::createUI() {
    addFullScreenBackground("common_bg_new2.jpg");
    auto* scroll = dynamic_cast<engine::ui::ScrollView*>(getNodeByName("ScrollView"));
    if (!scroll) return false;
    m_scroll = scroll;
    scroll->setInertiaScrollEnabled(true);
    if (Widget* bar = getNodeByName("ImageView_57")) {
        // Stretches the bar over the visible width, for example by 1.5 for a bar of 640 on a
        // screen of 960. The check on w avoids a division by zero.
        const float w = bar->getContentSize().width;
        if (w > 0) bar->setScaleX(engine::Director::getInstance()->getVisibleSize().width / w);
    }
    // Serves only as a template: it is cloned for each chapter and measured, but never added to
    // the list itself.
    Widget* entry = engine::ui::LayoutReader::widgetFromJsonFile(kEntryLayout);
    m_back = getNodeByName("btn_back");
    if (!entry || !m_back) return false;
    addBtnEventListener(m_back);
    m_backFrame = getNodeByName("backbtn_select");
    if (m_backFrame) m_backFrame->setVisible(false);

    m_buttons.clear();
    PVEInfoModel* pve = PVEInfoModel::Get();
    const int count = pve->getChapterSum();
    const std::vector<unsigned> firsts = chapterFirsts(count);
    const unsigned current = currentLevel();
    const bool loginFlag = LoginModel::Get()->getOnlineNumFlag();
    m_entryHeight = entry->getContentSize().height;
    m_levelTotal = 0;
    // Positions grow upwards, so the last chapter lies at the bottom and chapter 1 on top. With 5
    // chapters, i = 5 gets y = 0 and i = 1 gets four entry heights.
    for (int i = count; i >= 1; --i) {
        const int c = i - 1;
        TPVEChapter chapter;
        const bool read = pve->getChapterByIndex(static_cast<unsigned>(c), chapter);
        // Added before the widget check below, so a chapter whose entry is skipped still counts
        // its levels and the total stays in step with chapterFirsts().
        if (read && chapter.iLevelSum > 0) m_levelTotal += chapter.iLevelSum;
        Widget* copy = entry->clone();
        Widget* button = child(copy, "chapterBtn");
        Widget* label = child(copy, "numberLabel");
        auto* info = dynamic_cast<engine::ui::ImageView*>(child(copy, "infoImage"));
        auto* state = dynamic_cast<engine::ui::ImageView*>(child(copy, "passImage"));
        Widget* cover = child(copy, "image_bg");
        if (!read || !button || !label || !info || !state || !cover) {
            // One bad entry costs only itself.
            __android_log_print(ANDROID_LOG_DEBUG, kLogTag, "chapter %d skipped", i);
            continue;
        }
        if (Widget* frame = child(copy, "pveBtn_select")) frame->setVisible(false);
        char picture[32];
        std::snprintf(picture, sizeof picture, "select_pve_0%d.png", i);
        info->loadTexture(Utils::getResPath(picture));
        auto* text = dynamic_cast<engine::ui::Text*>(label);
        if (chapter.iLevelSum > 0) {
            const campaignmap::ChapterState s =
                campaignmap::chapterState(chapter.iLevelSum, firsts[c], current);
            state->loadTexture(campaignmap::chapterStateImage(s));
            cover->setVisible(campaignmap::chapterCovered(s));
            if (text) text->setString(people(playersOf(chapter, firsts[c])));
            button->setTouchEnabled(true);
        } else {
            // A chapter without levels has no range to compare with my level, so its state is
            // fixed here. With loginFlag set it shows zero players, no state picture and takes no
            // touch; otherwise it shows the coming-soon text and stays touchable, so that a press
            // can bring up the notice.
            state->loadTexture(
                campaignmap::chapterStateImage(campaignmap::ChapterState::NotOnline));
            cover->setVisible(true);
            if (text) text->setString(loginFlag ? "0人" : "即将上线");
            state->setVisible(!loginFlag);
            button->setTouchEnabled(!loginFlag);
        }
        Utils::setTextMediumFont(label);
        copy->setPosition(0, static_cast<float>(count - i) * m_entryHeight);
        m_buttons[button] = c;
        m_labels[c] = label;
        m_states[c] = state;
        addBtnEventListener(button);
        // The tag is the chapter number from 1, by which setFocus() and the confirm key find the
        // entry again.
        scroll->addChild(copy, 0, i);
    }
    // The height counts every chapter, including skipped ones, whose rows stay empty; positions
    // computed from the chapter number therefore remain right.
    scroll->setInnerContainerSize(
        engine::Size(entry->getContentSize().width, static_cast<float>(count) * m_entryHeight));
    scroll->setTouchEnabled(true);
    scaleToFitScene(true);
    // Asks for all level positions at once, 0 to 24 for a total of 25. With no levels it asks for
    // 0 to 0, since -1 would turn into a huge unsigned number.
    MsgSDK::Get()->requestGetLevelUserNum(
        0, static_cast<unsigned>(m_levelTotal > 0 ? m_levelTotal - 1 : 0));
    scheduleOnce([this](float) { scrollPosition(); }, 0.01f, "scrollPosition");
    return true;
}

void SelectPVEChapterScene::relayoutControls() {
    if (!m_rootWidget) return;
    if (Utils::isiPadAdaptation()) m_rootWidget->setPosition(0, 0);
    // Centres the 640 wide panel: a visible width of 960 puts it at x = 160. Narrower screens keep
    // the layout's own position.
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    if (m_scroll && width >= 640)
        if (Widget* panel = getNodeByName("panel")) panel->setPositionX((width - 640) / 2);
}

void SelectPVEChapterScene::layoutAfterVisit(engine::EventCustom*) {
    if (m_back) m_back->setPosition(engine::Vec2(58, 64));
    __android_log_print(ANDROID_LOG_INFO, kLogTag, "chapter list drawn");
}

void SelectPVEChapterScene::scrollPosition() {
    // The top is where chapter 1 lies, the entry that gets the first focus.
    if (auto* scroll = dynamic_cast<engine::ui::ScrollView*>(m_scroll)) scroll->jumpToTop();
    setFocus(1, true);
}

// Which mark changes depends on m_area, and in the back area the chapter number is ignored. So
// switch the old mark off before changing m_area or m_chapter, and the new one on afterwards;
// otherwise the old mark stays lit. A skipped chapter has no entry and nothing happens.
void SelectPVEChapterScene::setFocus(int chapter, bool on) {
    if (m_area == AREA_BACK) {
        if (m_backFrame) m_backFrame->setVisible(on);
        return;
    }
    auto* scroll = dynamic_cast<engine::ui::ScrollView*>(m_scroll);
    if (!scroll) return;
    auto* entry = dynamic_cast<Widget*>(scroll->getInnerContainer()->getChildByTag(chapter));
    if (Widget* frame = child(entry, "pveBtn_select")) frame->setVisible(on);
}

// Moves the list only as far as needed to show the whole focused entry. With 6 entries of 200 in a
// view of 800, the top position is y = -400; chapter 5 lies at 200, which would be 200 below the
// view's lower edge, so y becomes -200.
void SelectPVEChapterScene::scrollToFocus() {
    auto* scroll = dynamic_cast<engine::ui::ScrollView*>(m_scroll);
    if (!scroll || m_entryHeight <= 0) return;
    const float viewHeight = scroll->getContentSize().height;
    const float innerHeight = scroll->getInnerContainerSize().height;
    const float entryY =
        static_cast<float>(PVEInfoModel::Get()->getChapterSum() - m_chapter) * m_entryHeight;
    float y = scroll->getInnerContainerPosition().y;
    if (entryY + y < 0)
        y = -entryY;
    else if (entryY + m_entryHeight + y > viewHeight)
        y = viewHeight - entryY - m_entryHeight;
    // Keeps the list's ends from being pulled into the view. If the list is shorter than the view,
    // lowest is positive and the second clamp wins, leaving y at 0.
    const float lowest = viewHeight - innerHeight;
    if (y < lowest) y = lowest;
    if (y > 0) y = 0;
    scroll->setInnerContainerPosition(engine::Vec2(scroll->getInnerContainerPosition().x, y));
}

// Text for one chapter index from the model's present numbers, empty if the chapter cannot be
// read. Index 0 alone also adds the players from getOldVersionUserNum().
std::string SelectPVEChapterScene::countText(int c) const {
    TPVEChapter chapter;
    if (!PVEInfoModel::Get()->getChapterByIndex(static_cast<unsigned>(c), chapter)) return "";
    if (chapter.iLevelSum <= 0) return LoginModel::Get()->getOnlineNumFlag() ? "0人" : "即将上线";
    const std::vector<unsigned> firsts = chapterFirsts(c + 1);
    int n = playersOf(chapter, firsts[c]);
    if (c == 0) n += PVEInfoModel::Get()->getOldVersionUserNum();
    return people(n);
}

void SelectPVEChapterScene::refreshOnlineNumber() {
    for (auto& [c, label] : m_labels)
        if (auto* text = dynamic_cast<engine::ui::Text*>(label)) text->setString(countText(c));
}

int SelectPVEChapterScene::execute(Msg* msg) {
    if (!msg || msg->id != MSG_LEVEL_USER_COUNTS) return 0;
    refreshOnlineNumber();
    return 1;
}

void SelectPVEChapterScene::notifyEvent(BaseScene* sender, int eventId, int result) {
    BaseScene::notifyEvent(sender, eventId, result);
}

// A null scene changes nothing, so m_leaving stays false and the back key can be tried again.
void SelectPVEChapterScene::leave(BaseScene* next) {
    if (!next) return;
    m_leaving = true;
    engine::Director::getInstance()->replaceScene(next);
}

// Reports the key as handled in every case. Once a replacement has begun, further presses are
// ignored, so the lobby is not created twice.
int SelectPVEChapterScene::onKeyBackReleased() {
    if (m_leaving) return 1;
    CampaignServices& services = CampaignServices::get();
    if (services.createLobbyScene) leave(services.createLobbyScene());
    return 1;
}

// Takes an index from 0. A playable chapter opens its map; an empty or locked one only brings up a
// notice, and an unreadable one does nothing.
void SelectPVEChapterScene::pressChapter(int index) {
    if (m_opening || index < 0 || index >= PVEInfoModel::Get()->getChapterSum()) return;
    TPVEChapter chapter;
    if (!PVEInfoModel::Get()->getChapterByIndex(static_cast<unsigned>(index), chapter)) return;
    const char* notice = nullptr;
    if (chapter.iLevelSum <= 0) {
        notice = "即将上线,敬请期待!";
    } else {
        const std::vector<unsigned> firsts = chapterFirsts(index + 1);
        const campaignmap::ChapterState s =
            campaignmap::chapterState(chapter.iLevelSum, firsts[index], currentLevel());
        if (campaignmap::chapterPlayable(s)) {
            // Set before the map is built and taken back only if building fails, so a second press
            // cannot open another map while this scene is being replaced.
            m_opening = true;
            if (PveMapScene* map = PveMapScene::create(index))
                engine::Director::getInstance()->replaceScene(map);
            else
                m_opening = false;
            return;
        }
        notice = "关卡未解锁,请完成上一章节!";
    }
    // One notice at a time: the tag shows whether one is already up, and receiveKeyCode() finds it
    // by the same tag.
    if (getChildByTag(kNoticeTag)) return;
    if (DialogNewScene* d = DialogNewScene::create(103, 214, 2, notice))
        addChild(d, 10, kNoticeTag);
}

void SelectPVEChapterScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    auto* widget = dynamic_cast<Widget*>(sender);
    auto found = m_buttons.find(widget);
    switch (type) {
        case Widget::TouchEventType::BEGAN:
        case Widget::TouchEventType::MOVED:
            // The chapter is remembered here and used at ENDED, so a caller that imitates a touch
            // must send BEGAN first. The back button needs no BEGAN, as its branch does not read
            // m_touched.
            if (found != m_buttons.end()) m_touched = found->second;
            break;
        case Widget::TouchEventType::ENDED:
            if (widget && widget == m_back)
                onKeyBackReleased();
            else if (found != m_buttons.end())
                pressChapter(m_touched);
            break;
        default:
            break;
    }
}

void SelectPVEChapterScene::receiveKeyCode(int key) {
    // While a notice is up it gets all keys, so the list behind it neither moves nor opens
    // anything.
    if (auto* notice = dynamic_cast<BaseScene*>(getChildByTag(kNoticeTag))) {
        notice->receiveKeyCode(key);
        return;
    }
    const int count = PVEInfoModel::Get()->getChapterSum();
    switch (key) {
        case RemoteKey::Back:
            onKeyBackReleased();
            break;
        case RemoteKey::Up:
        case RemoteKey::Down: {
            if (m_area != AREA_LIST) break;
            const int next = key == RemoteKey::Up ? m_chapter - 1 : m_chapter + 1;
            // The focus stops at both ends instead of wrapping round.
            if (next < 1 || next > count) break;
            setFocus(m_chapter, false);
            m_chapter = next;
            setFocus(m_chapter, true);
            scrollToFocus();
            break;
        }
        case RemoteKey::Left:
            if (m_area != AREA_LIST) break;
            // m_chapter is left alone while the back button has the focus, so Right returns to the
            // same entry.
            setFocus(m_chapter, false);
            m_area = AREA_BACK;
            setFocus(m_chapter, true);
            break;
        case RemoteKey::Right:
            if (m_area != AREA_BACK) break;
            setFocus(m_chapter, false);
            m_area = AREA_LIST;
            setFocus(m_chapter, true);
            break;
        default:
            if (!RemoteKey::isConfirm(key)) break;
            if (m_area == AREA_LIST) {
                auto* scroll = dynamic_cast<engine::ui::ScrollView*>(m_scroll);
                auto* entry = scroll ? dynamic_cast<Widget*>(
                                           scroll->getInnerContainer()->getChildByTag(m_chapter))
                                     : nullptr;
                // Confirm plays a full touch on the focused entry's button, so the remote and the
                // finger share the same checks and notices.
                if (Widget* button = child(entry, "chapterBtn")) {
                    onBtnEventCallBack(button, Widget::TouchEventType::BEGAN);
                    onBtnEventCallBack(button, Widget::TouchEventType::ENDED);
                    break;
                }
            }
            onBtnEventCallBack(m_back, Widget::TouchEventType::ENDED);
            break;
    }
}
