/*
 * Runs the level map of one campaign chapter, from building its points to starting the chosen
 * level. init works out which levels belong to the chapter, createUI and loadMaps clone a panel
 * and an icon per point, and the update methods then dress those icons from the shared models. A
 * tap or the confirm key goes through onClickPoint, for a boss through its animation, to
 * enterLevel, which sends a request; the answer comes back through execute and replaces the scene.
 * Levels are numbered across the whole campaign while icons are indexed from zero within the
 * chapter, so m_first is added or subtracted wherever the two meet. Popups and dialogs report
 * through notifyEvent, and their remove methods detach them before they leave the tree.
 */
#include "campaign/PveMapScene.h"

#include <android/log.h>

#include <cstdio>

#include "board/RemoteKey.h"
#include "campaign/CampaignServices.h"
#include "campaign/LevelFriendsRankScene.h"
#include "campaign/SelectPVEChapterScene.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/MaskedSprite.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/UserDefault.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "frame/DialogNewScene.h"
#include "frame/Loading.h"
#include "frame/ManageMsg.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "models/CommConfigInfoModel.h"
#include "models/LoginModel.h"
#include "models/PVEInfoModel.h"
#include "models/PlayerInfoModel.h"
#include "models/PveInfoManager.h"
#include "models/RankInfoModel.h"
#include "sdkbridge/ManageTovik.h"
#include "session/MsgSDK.h"
#include "single/SingleGameScene.h"
#include "table/PlayerInfoScene.h"
#include "util/MD5Run.h"
#include "util/Utils.h"
#include "xqengine/CXQAI.h"

using engine::ui::Widget;
using ZorOdariZoneProto::TUserRankInfo;

namespace {
constexpr const char* kLogTag = "PveMapScene";
constexpr const char* kMainLayout = "chess_pvemap_new/chess_pvemap_main.json";
constexpr const char* kMapLayout = "chess_pvemap_new/chess_pvemap_new.json";
constexpr const char* kBossLayout = "chess_pvemap_new/chess_pvemap_boss_layout.json";
constexpr const char* kPointSheet = "chess_pvemap_new/guanqia_points0.plist";
constexpr const char* kMapSheet = "chess_pvemap_new/pvemap_marks0.plist";
// The three timer keys name the same timer when it is scheduled and when it is unscheduled, so
// both sides must use these constants.
constexpr const char* kEnergyKey = "updateEnergyTime";
constexpr const char* kEnterCheckKey = "updateEnterPve";
constexpr const char* kEnterTimeoutKey = "loadingTimeOut";
constexpr float kScrollTime = 0.3f;
// Marks the map's own scroll action, so that scrollToPage can stop its earlier move without
// touching other actions of the inner container.
constexpr int kScrollActionTag = 0x5c7011;
constexpr int kLoginGuest = 102;

struct ArmatureFiles {
    const char* sheet;
    const char* plist;
    const char* description;
};
// The three flag animations, which play one after another when a flag is raised: shaoqizhi on the
// level just passed, qizhi on the new current level, then qizhi_zhan looping there.
// armatureActionCallBack tells them apart by these armature names.
constexpr ArmatureFiles kFlagFiles[] = {
    {"chess_animation_new/shaoqizhi/shaoqizhi0.png",
     "chess_animation_new/shaoqizhi/shaoqizhi0.plist",
     "chess_animation_new/shaoqizhi/shaoqizhi.ExportJson"},
    {"chess_animation_new/qizhi/qizhi0.png", "chess_animation_new/qizhi/qizhi0.plist",
     "chess_animation_new/qizhi/qizhi.ExportJson"},
    {"chess_animation_new/qizhi_zhan/qizhi_zhan0.png",
     "chess_animation_new/qizhi_zhan/qizhi_zhan0.plist",
     "chess_animation_new/qizhi_zhan/qizhi_zhan.ExportJson"}};

// Loads the frames of each flag before its armature description. loadMaps calls this before it
// creates any flag, and layoutAfterVisit calls it again.
void registerFlagFiles() {
    auto* frames = engine::SpriteFrameCache::getInstance();
    auto* armatures = engine::ArmatureDataManager::getInstance();
    for (const ArmatureFiles& f : kFlagFiles) {
        frames->addSpriteFramesWithFile(f.plist, f.sheet);
        armatures->addArmatureFileInfo(f.description);
    }
}

// Loads both sheets and the description of the boss animation and reports whether all three
// succeeded.
bool registerBossFiles() {
    auto* frames = engine::SpriteFrameCache::getInstance();
    bool ok =
        frames->addSpriteFramesWithFile("chess_animation_new/JY_guangxiao/JY_guangxiao0.plist",
                                        "chess_animation_new/JY_guangxiao/JY_guangxiao0.png");
    // The call stands before "&& ok" so that the second sheet is loaded even when the first one
    // failed; the other way round, short-circuiting would skip it. The return below keeps the same
    // order.
    ok = frames->addSpriteFramesWithFile("chess_animation_new/JY_guangxiao/JY_guangxiao1.plist",
                                         "chess_animation_new/JY_guangxiao/JY_guangxiao1.png") &&
         ok;
    return engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(
               "chess_animation_new/JY_guangxiao/JY_guangxiao.ExportJson") &&
           ok;
}

// Passes a null root on as null. With byTag, show and setText doing the same, lookups can be
// chained without checks: a widget absent from a layout simply stays unchanged.
Widget* seek(Widget* root, const char* name) {
    return root ? engine::ui::Helper::seekWidgetByName(root, name) : nullptr;
}

// Gives null when the child with this tag is missing or is not a widget.
Widget* byTag(Widget* icon, int tag) {
    return icon ? dynamic_cast<Widget*>(icon->getChildByTag(tag)) : nullptr;
}

void show(Widget* w, bool on) {
    if (w) w->setVisible(on);
}

// Takes a plain Widget because the labels are kept as such; one that is not a Text is left alone.
void setText(Widget* w, const std::string& text) {
    if (auto* t = dynamic_cast<engine::ui::Text*>(w)) t->setString(text);
}

int loginType() {
    return ManageTovik::Get()->getLoginType();
}

int currentLevel() {
    return PlayerInfoModel::Get()->getMyInfo()->stPVEInfo.iCurrentPVELevel;
}

// The first value of an entry is the level the friend stands on. Entries with fewer than two
// values are not counted at all, although only the first value is read here.
bool standsOn(const TUserRankInfo& e, int level) {
    return e.vecValue.size() >= 2 && e.vecValue[0] == level;
}

// Names the cached picture after the MD5 of its address, so one address gives one file and a
// changed address gives a new one. The buffer holds 32 hexadecimal digits and the closing zero.
std::string cachedHeadPath(const std::string& url) {
    char digest[33] = {};
    MD5Run(reinterpret_cast<const unsigned char*>(url.c_str()), digest);
    return Utils::getWritableDir("file") + digest;
}

// The round head of a picture at the map's size.
engine::Node* mapHead(const std::string& path) {
    engine::Sprite* picture = engine::Sprite::create(path);
    if (!picture) return nullptr;
    // The size is read from the source picture before the head is made from it, since the scale
    // below is worked out from the picture and not from the head.
    const engine::Size size = picture->getContentSize();
    engine::Sprite* head = Utils::getHeadSprite(picture);
    if (!head) return nullptr;
    // Narrow pictures are scaled by 50 over their own size on each axis: 40 by 80 gives 1.25 and
    // 0.625. The tests above zero keep the divisions valid; other pictures, from a width of 90 up,
    // get the fixed 0.6.
    if (size.width < 90 && size.width > 0 && size.height > 0) {
        head->setScaleX(50 / size.width);
        head->setScaleY(50 / size.height);
    } else {
        head->setScale(0.6f);
    }
    return head;
}

void notice(engine::Node* over, const char* text) {
    if (DialogNewScene* d = DialogNewScene::create(103, 214, 2, text)) over->addChild(d, 10);
}
}  // namespace

// Two-step creation: the object joins the autorelease pool only after init succeeded, so on
// failure it has no other owner and is deleted directly.
PveMapScene* PveMapScene::create(int chapter) {
    auto* map = new PveMapScene();
    if (map->init(chapter)) {
        map->autorelease();
        return map;
    }
    delete map;
    return nullptr;
}

// The armatures carry callbacks that capture this scene and an extra reference taken when they
// were created, so each slot has to go through cleanupArmatureNode here. The player panel is
// detached first, so that it no longer points at the map.
PveMapScene::~PveMapScene() {
    removePlayerPanel();
    cleanupArmatureNode(m_flagStand);
    cleanupArmatureNode(m_flagRaise);
    cleanupArmatureNode(m_flagWave);
    cleanupArmatureNode(m_boss);
    // Only the map's own head downloads end with it.
    if (DownloadManger* downloads = DownloadManger::peekDownloadManger())
        downloads->cancelTask(static_cast<DownloadRespHandler*>(this));
    unschedule(kEnergyKey);
    unschedule(kEnterCheckKey);
    Loading::delLoading(m_loading);
}

// Computes the chapter's level range before the focus grid and the widgets, which both depend on
// it. When the layout cannot be loaded it fails; a chapter without a record still succeeds.
bool PveMapScene::init(int chapter) {
    if (!BaseScene::init(kMainLayout)) return false;
    m_chapter = chapter;
    PVEInfoModel* pve = PVEInfoModel::Get();
    ZorOdariClientConfig::TPVEChapter record;
    if (pve->getChapterByIndex(static_cast<unsigned>(chapter), record)) {
        m_chapterId = record.iID;
        m_levelCount = record.iLevelSum > 0 ? record.iLevelSum : 0;
    }
    // The first level is the sum of the level counts of the earlier chapters. With earlier
    // chapters of 12 and 18 levels, the chapter with index 2 starts at level 30. Missing records
    // and counts that are not positive add nothing.
    m_first = 0;
    for (int c = 0; c < chapter; ++c) {
        ZorOdariClientConfig::TPVEChapter earlier;
        if (pve->getChapterByIndex(static_cast<unsigned>(c), earlier) && earlier.iLevelSum > 0)
            m_first += earlier.iLevelSum;
    }
    // Integer division, so only full panels are counted; loadMaps builds its points from this
    // number.
    m_panelCount = m_levelCount / campaignmap::kPointsPerPanel;
    m_reconnect = false;
    m_entering = false;
    m_leaving = false;
    m_buttonsEnabled = true;
    initIndexMap();
    createUI();
    // Sent after the points exist. updateFriendIcon has by now drawn the friends already stored in
    // the model, and runs again when the answer arrives as MSG_FRIEND_PVE_LEVELS.
    MsgSDK::Get()->requestGetFriendsPVELevelInfo(1000, 0);
    return true;
}

// Puts the focus on the player's current level. When that level lies outside this chapter, cellOf
// fails and the focus falls back to the first cell; a negative position counts as 0 for the page.
void PveMapScene::initIndexMap() {
    m_grid = campaignmap::FocusGrid(m_levelCount);
    m_current = currentLevel();
    if (!m_grid.cellOf(m_current - m_first, m_row, m_column)) m_row = m_column = 0;
    m_page = campaignmap::pageOf(focusPosition() < 0 ? 0 : focusPosition());
}

// Looks up the controls in order and returns at the first required one that is missing, so
// everything after it stays unset and the map is not loaded. init does not treat this as a
// failure, which is why later methods check m_map and m_mask before use.
void PveMapScene::createUI() {
    m_map = dynamic_cast<engine::ui::ScrollView*>(getNodeByName("ScrollView_map"));
    if (!m_map) return;
    m_map->setInertiaScrollEnabled(true);
    m_up = getNodeByName("Upmap");
    m_down = getNodeByName("Downmap");
    if (m_up && m_down) {
        m_up->setVisible(true);
        m_down->setVisible(false);
    }
    m_back = getNodeByName("btn_back");
    if (!m_back) return;
    addBtnEventListener(m_back);
    m_addBtn = getNodeByName("addBtn");
    if (!m_addBtn) return;
    addBtnEventListener(m_addBtn);
    m_addBtn->setVisible(false);
    // A guest cannot tap the button. openEnergyDialog still checks for guests itself, because a
    // refused level entry reaches it without this button.
    m_addBtn->setTouchEnabled(loginType() != kLoginGuest);
    m_energyLabel = getNodeByName("contentLabel");
    if (!m_energyLabel) return;
    setText(m_energyLabel, std::to_string(PVEInfoModel::Get()->getCurEnergyValue()));
    m_timerLabel = getNodeByName("timerLabel");
    if (!m_timerLabel) return;
    setText(m_timerLabel, "00:00");
    m_energyBg = getNodeByName("energyBgView");
    if (m_energyBg) {
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        m_energyBg->setPosition(
            engine::Vec2(m_energyBg->getContentSize().width * 0.5f + 20, visible.height - 50));
    }
    m_mask = getNodeByName("maskLayout");
    if (!m_mask) return;
    // The mask covers the map only while a boss animation plays; until then it must neither show
    // nor catch touches.
    m_mask->setTouchEnabled(false);
    m_mask->setVisible(false);
    loadMaps();
    // Called once by hand before scheduling: it fills the label at once and sets m_energyStopped
    // when the energy is already full, in which case no timer is started.
    updateEnergyTime(0);
    if (!m_energyStopped) schedule([this](float dt) { updateEnergyTime(dt); }, 1.0f, kEnergyKey);
    scaleToFitScene(false);
}

// Builds the panels and points, then fills them in. The order matters: updatePoints reads the
// one-time flag setting that the animation choice below depends on, and updateFriendIcon needs
// m_headUins to be as long as m_points. Without a panel template or the first icon style nothing
// is built.
void PveMapScene::loadMaps() {
    Widget* mapRoot = engine::ui::LayoutReader::widgetFromJsonFile(kMapLayout);
    Widget* panelTemplate = seek(mapRoot, "Panel_map");
    if (!panelTemplate) return;
    Widget* style1 =
        engine::ui::LayoutReader::widgetFromJsonFile("chess_pvemap_new/pve_icon_style1.json");
    Widget* icon1 = seek(style1, "pve_icon");
    if (!icon1) return;
    Widget* style2 =
        engine::ui::LayoutReader::widgetFromJsonFile("chess_pvemap_new/pve_icon_style2.json");
    Widget* icon2 = seek(style2, "pve_icon");
    Widget* icon = icon1;
    // The second icon style is used only when the first is not 200 wide and the second is exactly
    // 201 wide; in every other case the first one is cloned.
    if (icon1->getContentSize().width != 200 && icon2 && icon2->getContentSize().width == 201)
        icon = icon2;
    registerFlagFiles();
    auto* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(kPointSheet, "chess_pvemap_new/guanqia_points0.png");
    frames->addSpriteFramesWithFile(kMapSheet, "chess_pvemap_new/pvemap_marks0.png");

    m_panels.clear();
    m_points.clear();
    m_paths.clear();
    m_levelButtons.clear();
    m_headButtons.clear();
    const engine::Size panelSize = panelTemplate->getContentSize();
    for (int i = 0; i < m_panelCount; ++i) {
        Widget* panel = panelTemplate->clone();
        // Panels are stacked upwards from the bottom of the container, so later levels lie higher
        // and scrolling to them moves the container down.
        panel->setPosition(0, static_cast<float>(i) * panelSize.height);
        show(seek(panel, "chapter_name"), false);
        m_map->addChild(panel);
        m_panels.push_back(panel);
        for (int n = 1; n <= campaignmap::kPointsPerPanel; ++n) {
            // The position counts through all panels from zero while the widget names count from 1
            // within a panel: n = 1 on the second panel gives kPointsPerPanel, the first position
            // after the first panel.
            const int p = campaignmap::kPointsPerPanel * i + n - 1;
            char name[32];
            std::snprintf(name, sizeof name, "info_point_%d", n);
            Widget* holder = seek(panel, name);
            Widget* copy = icon->clone();
            if (holder) holder->addChild(copy);
            m_points.push_back(copy);
            if (Widget* button = seek(copy, "level_btn")) {
                addBtnEventListener(button);
                // Keyed by the button, with the campaign-wide level as the value, so that a tap
                // leads directly to the level.
                m_levelButtons[button] = m_first + p;
            }
            std::snprintf(name, sizeof name, "path_%d", n);
            // Stored even when the panel has no such path, so that the index in m_paths stays
            // equal to the point's position.
            m_paths.push_back(seek(panel, name));
            Widget* number = seek(copy, "numberLabel");
            Widget* numberLow = seek(copy, "numberLowLabel");
            auto* fire = dynamic_cast<engine::ui::ImageView*>(seek(copy, "mapFirleImage"));
            auto* noFire = dynamic_cast<engine::ui::ImageView*>(seek(copy, "mapNoFireNewImage"));
            if (!number || !numberLow || !fire || !noFire) continue;
            show(number, false);
            show(numberLow, false);
            show(fire, false);
            show(noFire, false);
            // Only the player's current level carries the badge with the number of players; on the
            // other points the four widgets stay hidden.
            if (m_first + p != m_current) continue;
            const int players =
                PVEInfoModel::Get()->getCurrentChapterNumByIndex(static_cast<unsigned>(m_current));
            const std::string text = std::to_string(players) + "人";
            setText(number, text);
            setText(numberLow, text);
            const int heat = CommConfigInfoModel::Get()->checkHeatLevel(players);
            // Heat 0 shows the low label with the plain picture and heat 2 the normal label with
            // the fire. Any other value leaves the badge hidden.
            if (heat == 0) {
                show(numberLow, true);
                noFire->loadTexture("chess_pvemap_new/common_v_new.png");
                show(noFire, true);
            } else if (heat == 2) {
                show(number, true);
                fire->loadTexture("chess_pvemap_new/common_fire.png");
                show(fire, true);
            }
        }
    }
    // Zero means that no friend's head has been placed on the point yet, so the first
    // updateFriendIcon builds the heads it needs.
    m_headUins.assign(m_points.size(), 0);
    m_map->setInnerContainerSize(
        engine::Size(panelSize.width, static_cast<float>(m_panelCount) * panelSize.height));
    m_map->setTouchEnabled(true);
    m_map->setInertiaScrollEnabled(true);
    updatePoints();
    updateFriendIcon();
    updateStars();

    const PVEInfoModel* pve = PVEInfoModel::Get();
    // A new flag is first taken from the previous level, which the first level of a chapter does
    // not have here. Taps are ignored while it plays; flagRaised allows them again.
    if (m_flagAnimation && !pve->isChapterFirstLevel(m_current)) {
        m_buttonsEnabled = false;
        playAnimationInIconLayout(m_flagRaise, "shaoqizhi", m_current - 1, 103, false);
    } else {
        playAnimationInIconLayout(m_flagStand, "qizhi_zhan", m_current, 102, true);
    }

    const int chosen = pve->getLastChooseLevel();
    // Coming back from a chosen level keeps the focus on it. With nothing chosen (-1), or after a
    // flag has just been won, the focus goes to the current level and the map scrolls there.
    const bool freshFocus = chosen == -1 || m_flagAnimation;
    const int focusLevel = freshFocus ? m_current : chosen;
    int row = 0, column = 0;
    // cellOf writes to local variables, so a focus level outside this chapter leaves the cell
    // picked by initIndexMap.
    if (m_grid.cellOf(focusLevel - m_first, row, column)) {
        m_row = row;
        m_column = column;
    }
    m_page = campaignmap::pageOf(focusPosition() < 0 ? 0 : focusPosition());
    if (freshFocus) scrollToPage(m_page);
    show(seek(pointIcon(focusPosition()), "level_btn_Focus"), true);
    showArrows();
}

// Takes a position within the chapter, not a level, and gives null outside the range, which the
// lookup helpers accept.
engine::ui::Widget* PveMapScene::pointIcon(int position) const {
    return position >= 0 && position < static_cast<int>(m_points.size()) ? m_points[position]
                                                                         : nullptr;
}

engine::ui::Widget* PveMapScene::levelButton(int position) const {
    return seek(pointIcon(position), "level_btn");
}

engine::ui::Widget* PveMapScene::headButton(int position) const {
    return byTag(pointIcon(position), 112);
}

// Reading the setting uses it up: a value other than zero is reset and flushed at once, so a
// second call returns false. The answer has to be kept in m_flagAnimation instead of being asked
// for again. The key is made per player and platform.
bool PveMapScene::isShowFlagAnimation() {
    const auto& me = PlayerInfoModel::Get()->getMyInfo()->tUserID;
    const std::string key = campaignmap::flagAnimationKey(me.uUin, me.iOpenPlatType);
    auto* settings = engine::UserDefault::getInstance();
    const int value = settings->getIntegerForKey(key.c_str(), 0);
    if (value != 0) {
        settings->setIntegerForKey(key.c_str(), 0);
        settings->flush();
    }
    return value != 0;
}

// Sets every point from the current level and remembers the scroll offset of the point in focus
// for onEnterTransitionDidFinish. The flag setting is read first because setPointStatus uses it.
void PveMapScene::updatePoints() {
    m_flagAnimation = isShowFlagAnimation();
    m_focusOffset = 0;
    const int chosen = PVEInfoModel::Get()->getLastChooseLevel();
    const int focusPos = (chosen >= 0 ? chosen : m_current) - m_first;
    for (int p = 0; p < static_cast<int>(m_points.size()); ++p) {
        const int offset = setPointStatus(m_first + p, m_current);
        if (p == focusPos) m_focusOffset = offset;
    }
    // A path is visible once the level at its position has been passed. With m_first 18 and
    // current level 20, paths 0 and 1 are shown and path 2 is not.
    for (size_t p = 0; p < m_paths.size(); ++p)
        show(m_paths[p], static_cast<int>(p) < m_current - m_first);
}

// Shows one point as passed, current or still closed and returns the scroll offset of its page. An
// icon without its picture widget returns 0 and is not updated further.
int PveMapScene::setPointStatus(int level, int current) {
    Widget* icon = pointIcon(level - m_first);
    if (!icon || m_panels.empty()) return 0;
    show(byTag(icon, 110), false);
    show(byTag(icon, 111), false);
    auto* picture = dynamic_cast<engine::ui::ImageView*>(byTag(icon, 101));
    Widget* index = seek(icon, "levelndex");
    if (!picture) return 0;
    if (campaignmap::showsLevelPicture(level)) {
        // Levels count from zero and the pictures from one: level 4 loads guanqia5.png. The number
        // label below is shifted in the same way.
        picture->loadTexture("guanqia" + std::to_string(level + 1) + ".png",
                             engine::ui::TextureResType::PLIST);
        show(index, false);
    } else {
        setText(index, std::to_string(level + 1));
        show(index, true);
    }
    show(picture, true);
    for (int tag : {102, 107, 108, 109}) show(byTag(icon, tag), false);
    const bool passed = level < current;
    // The marker of the current level stays hidden when a flag is about to be raised there. The
    // condition is the one loadMaps uses to start the animation, so the two must change together.
    if (level == current)
        show(byTag(icon, 102),
             !(m_flagAnimation && !PVEInfoModel::Get()->isChapterFirstLevel(level)));
    for (int tag = 103; tag <= 106; ++tag) show(byTag(icon, tag), passed);
    // Integer division puts six points on a page: position 13 gives 13 / 6 = 2, so the offset is
    // two page heights.
    return static_cast<int>(campaignmap::kPageHeight) * ((level - m_first) / 6);
}

// Has to run after setPointStatus, which shows tags 103 to 106 on passed levels: for levels whose
// config names a piece, this hides 104 to 109 again. The other levels get their stars from the
// recorded steps.
void PveMapScene::updateStars() {
    const auto& levels = PlayerInfoModel::Get()->getMyInfo()->stPVEInfo.vecLevelInfo;
    for (int p = 0; p < static_cast<int>(m_points.size()); ++p) {
        Widget* icon = m_points[p];
        const int level = m_first + p;
        // A level without a record keeps 0 steps; should several records name one level, the last
        // one counts.
        int steps = 0;
        for (const auto& l : levels)
            if (l.iLevelID == level) steps = l.iStepNum;
        if (PVEInfoModel::Get()->getPVEConfigById(level).iPiecesID != 0) {
            for (int tag = 104; tag <= 109; ++tag) show(byTag(icon, tag), false);
            continue;
        }
        const int stars = campaignmap::starsForSteps(steps);
        // Two stars show tags 107 and 108 and hide 109.
        for (int k = 0; k < 3; ++k) show(byTag(icon, 107 + k), k < stars);
    }
}

// --- friends' heads

void PveMapScene::updateFriendIcon() {
    if (m_points.empty()) return;
    const ZorOdariZoneProto::TResponseFriendsRank friends =
        *RankInfoModel::Get()->getFriPVELevelData();
    for (int p = 0; p < static_cast<int>(m_points.size()); ++p) {
        Widget* icon = m_points[p];
        const int level = m_first + p;
        int count = 0;
        const TUserRankInfo* first = nullptr;
        for (const auto& e : friends.vecRankInfo)
            if (standsOn(e, level)) {
                if (!first) first = &e;
                ++count;
            }
        // The head is rebuilt only when the first friend has changed. Otherwise every refresh
        // would throw away a downloaded picture and load it again.
        if (first && m_headUins[p] != first->tUserID.uUin) {
            if (engine::Node* old = icon->getChildByTag(kHeadTag)) old->removeFromParent();
            getIconImg(*first, icon);
            m_headUins[p] = first->tUserID.uUin;
        }
        show(byTag(icon, 110), count == 1);
        show(byTag(icon, 111), count >= 2);
        if (count > 0) {
            if (Widget* head = byTag(icon, 112)) {
                m_headButtons[head] = level;
                addBtnEventListener(head);
            }
        } else {
            if (engine::Node* old = icon->getChildByTag(kHeadTag)) old->removeFromParent();
            m_headUins[p] = 0;
        }
    }
    updateStars();
}

// Adds the head under kHeadTag, by which it is found and removed later. The two frame widgets are
// raised one step above it, from 0 to 1, so that they are drawn over the head.
void PveMapScene::placeHead(Widget* icon, engine::Node* head) {
    if (!icon || !head) return;
    Widget* anchor = byTag(icon, 110);
    if (anchor) head->setPosition(anchor->getPosition());
    icon->addChild(head, 0, kHeadTag);
    const int z = head->getLocalZOrder() + 1;
    if (anchor) anchor->setLocalZOrder(z);
    if (Widget* many = byTag(icon, 111)) many->setLocalZOrder(z);
}

// Takes the picture from the cache if it can be made into a head. Otherwise it orders a download,
// when there is an address, and shows the default head meanwhile; a cached file that cannot be
// read therefore leads to a new download.
void PveMapScene::getIconImg(const TUserRankInfo& friendEntry, Widget* icon) {
    const std::string path = cachedHeadPath(friendEntry.stProfile.sHeadUrl);
    engine::Node* head = nullptr;
    if (Utils::isFileExist(path, true)) head = mapHead(path);
    if (!head) {
        if (!friendEntry.stProfile.sHeadUrl.empty()) {
            DownloadRequestInfo* request = DownloadRequestInfo::create();
            // The friend's number serves as the request id, by which onDownloadFinish finds the
            // point again.
            request->id = friendEntry.tUserID.uUin;
            request->url = friendEntry.stProfile.sHeadUrl;
            request->handler = this;
            DownloadManger::sharedDownloadManger()->addTask(request);
        }
        auto* masked = engine::MaskedSprite::create(engine::Sprite::create("defaultHead.png"),
                                                    "head_mask.png");
        if (masked) masked->setScale(0.6f);
        head = masked;
    }
    placeHead(icon, head);
}

// Puts the picture on the first point that still shows this friend. If another friend has taken
// the place in the meantime, no number matches and the picture is dropped; if the file gives no
// head, the present one stays.
void PveMapScene::onDownloadFinish(unsigned int id, char* path) {
    if (!path) return;
    for (size_t p = 0; p < m_headUins.size(); ++p) {
        if (m_headUins[p] != id) continue;
        Widget* icon = m_points[p];
        engine::Node* head = mapHead(path);
        if (!head) return;
        if (engine::Node* old = icon->getChildByTag(kHeadTag)) old->removeFromParent();
        placeHead(icon, head);
        return;
    }
}

// Opens the profile of one player, for the map's own heads as well as for the cards of the
// friends' popup. An earlier panel is removed first, so only one is open.
void PveMapScene::onPopPlayerInfoPanel(const TUserRankInfo& player) {
    removePlayerPanel();
    PlayerInfoScene* panel = PlayerInfoScene::create();
    if (!panel) return;
    panel->m_notifyTarget = this;
    addChild(panel, 10);
    m_playerPanel = panel;
    const ZorOdariCommProto::TPlayerInfo* me = PlayerInfoModel::Get()->getMyInfo();
    // Number and platform must both match for the player to count as oneself; then the full own
    // record is shown instead of the rank entry.
    if (player.tUserID.uUin == me->tUserID.uUin &&
        player.tUserID.iOpenPlatType == me->tUserID.iOpenPlatType) {
        panel->showPlayerInfo(me);
        return;
    }
    panel->showPlayerInfoRank(player);
}

// The notify target is cleared before removal, so that the panel cannot report to the map while it
// goes away. The pointer is nulled last because receiveKeyCode uses it to decide who gets the
// keys.
void PveMapScene::removePlayerPanel() {
    if (!m_playerPanel) return;
    m_playerPanel->m_notifyTarget = nullptr;
    m_playerPanel->removeFromParent();
    m_playerPanel = nullptr;
}

// The popup holds two pointers to the map, one for events and one for opening profiles. Both are
// cleared before it is removed.
void PveMapScene::removeFriendsPopup() {
    if (!m_friendsPopup) return;
    m_friendsPopup->m_notifyTarget = nullptr;
    m_friendsPopup->setPopPlayerInfoScene(nullptr);
    m_friendsPopup->removeFromParent();
    m_friendsPopup = nullptr;
}

void PveMapScene::removeEnergyDialog() {
    if (!m_energyDialog) return;
    m_energyDialog->m_notifyTarget = nullptr;
    m_energyDialog->removeFromParent();
    m_energyDialog = nullptr;
}

// --- flag and boss animations

void PveMapScene::cleanupArmatureNode(engine::Armature*& slot) {
    if (!slot) return;
    slot->getAnimation()->setMovementEventCallFunc(nullptr);
    slot->removeFromParent();
    slot->release();
    slot = nullptr;
}

// Plays an armature on a level's icon at the place of the widget with the given tag. A level
// outside the chapter leaves the slot as it was; past that check the old armature is gone, and the
// slot stays null if the new one cannot be made. redFlagMoveToFinish relies on that.
void PveMapScene::playAnimationInIconLayout(engine::Armature*& slot, const std::string& name,
                                            int level, int tag, bool loop) {
    if (level < m_first || level >= m_first + m_levelCount) return;
    cleanupArmatureNode(slot);
    Widget* icon = pointIcon(level - m_first);
    Widget* at = byTag(icon, tag);
    if (!at) return;
    engine::Armature* armature = engine::Armature::create(name);
    if (!armature) return;
    // The slot keeps its own reference, which cleanupArmatureNode releases; otherwise the pointer
    // would be valid only as long as the icon holds the armature.
    armature->retain();
    armature->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    armature->setPosition(at->getPosition());
    armature->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature* a, engine::MovementEventType type, const std::string& movement) {
            armatureActionCallBack(a, type, movement);
        });
    icon->addChild(armature, 2);
    slot = armature;
    armature->getAnimation()->playByIndex(0, -1, loop);
}

// Drops the red flag onto the given widget from half the window height above it: in a window 640
// high it starts 320 higher and takes a quarter of a second. The end of the move continues the
// chain in redFlagMoveToFinish.
void PveMapScene::playImageMoveTo(int level, int tag) {
    Widget* icon = pointIcon(level - m_first);
    Widget* at = byTag(icon, tag);
    engine::Sprite* flag = engine::Sprite::createWithSpriteFrameName("break_flag_red.png");
    if (!icon || !at || !flag) {
        // Without its picture the flag goes straight to its pole.
        redFlagMoveToFinish();
        return;
    }
    if (m_redFlag) m_redFlag->removeFromParent();
    const engine::Vec2 target = at->getPosition();
    const float drop = engine::Director::getInstance()->getWinSize().height * 0.5f;
    flag->setPosition(target.x, target.y + drop);
    icon->addChild(flag, 1);
    m_redFlag = flag;
    flag->runAction(
        engine::Sequence::create(engine::MoveTo::create(0.25f, target),
                                 engine::CallFunc::create([this] { redFlagMoveToFinish(); })));
}

void PveMapScene::redFlagMoveToFinish() {
    if (m_redFlag) {
        m_redFlag->removeFromParent();
        m_redFlag = nullptr;
    }
    // The waving flag plays once and its end leads to flagRaised. Without an armature no such end
    // would come, so the empty slot calls flagRaised directly and the taps are not left locked.
    playAnimationInIconLayout(m_flagWave, "qizhi", m_current, 102, false);
    if (!m_flagWave) flagRaised();
}

void PveMapScene::flagRaised() {
    m_buttonsEnabled = true;
    playAnimationInIconLayout(m_flagStand, "qizhi_zhan", m_current, 102, true);
    __android_log_print(ANDROID_LOG_INFO, kLogTag, "campaign map: flag raised on level %d",
                        m_current);
}

void PveMapScene::armatureActionCallBack(engine::Armature* armature, engine::MovementEventType type,
                                         const std::string&) {
    // Only the end of an animation matters; its start and the end of a loop pass are ignored. The
    // name of the armature then picks the next step.
    if (type != engine::MovementEventType::COMPLETE || !armature) return;
    const std::string& name = armature->getArmatureName();
    if (name == "shaoqizhi") {
        // The armature may not go while it reports: it is freed on the next frame.
        scheduleOnce(
            [this](float) {
                cleanupArmatureNode(m_flagRaise);
                playImageMoveTo(m_current, 102);
            },
            0, "flagRaised");
    } else if (name == "qizhi") {
        scheduleOnce(
            [this](float) {
                cleanupArmatureNode(m_flagWave);
                flagRaised();
            },
            0, "flagWaved");
    } else if (name == "JY_guangxiao") {
        scheduleOnce([this](float) { bossFinished(); }, 0, "bossFinished");
    }
}

// Plays the boss's entrance on the mask, with a layout showing his picture and words hung into one
// bone of the armature. bossFinished enters the level when it ends.
void PveMapScene::playBossAnimation(int level) {
    if (!campaignmap::isBossLevel(level)) return;
    registerBossFiles();
    cleanupArmatureNode(m_boss);
    engine::Armature* armature =
        engine::ArmatureDataManager::getInstance()->getArmatureData("JY_guangxiao")
            ? engine::Armature::create("JY_guangxiao")
            : nullptr;
    engine::Bone* bone = armature ? armature->getBone("renwu_img") : nullptr;
    Widget* layout = engine::ui::LayoutReader::widgetFromJsonFile(kBossLayout);
    auto* bossImg = dynamic_cast<engine::ui::ImageView*>(seek(layout, "bossImg"));
    Widget* talk = seek(layout, "bossTalkImg");
    Widget* message = seek(layout, "msgLabel");
    // All parts are checked before the mask is switched on, so a missing one cannot leave the map
    // covered.
    if (!armature || !bone || !m_mask || !bossImg || !talk || !message) {
        // A boss without its whole animation is entered all the same.
        abortBoss();
        enterLevel(level);
        return;
    }
    // From here until abortBoss the mask lies active over the map.
    m_mask->setTouchEnabled(true);
    m_mask->setVisible(true);
    // The picture number is one above the level: level 5 loads RO_lv6.png.
    bossImg->loadTexture("chess_gameover_common/RO_lv" + std::to_string(level + 1) + ".png");
    setText(message, PVEInfoModel::Get()->getPVEConfigById(level).sLvlInfo);
    layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layout->setPosition(engine::Vec2(0, 0));
    // The layout becomes display 0 of the bone and is selected at once, so it moves with the bone
    // during the animation.
    bone->addDisplay(layout, 0);
    bone->changeDisplayWithIndex(0, true);
    armature->retain();
    armature->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size size = m_mask->getContentSize();
    armature->setPosition(size.width / 2, size.height / 2);
    m_mask->addChild(armature);
    armature->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature* a, engine::MovementEventType type, const std::string& movement) {
            armatureActionCallBack(a, type, movement);
        });
    m_boss = armature;
    m_bossLayout = layout;
    armature->getAnimation()->playByIndex(0, -1, false);
}

void PveMapScene::abortBoss() {
    cleanupArmatureNode(m_boss);
    m_bossLayout = nullptr;
    if (m_mask) {
        m_mask->setTouchEnabled(false);
        m_mask->setVisible(false);
    }
}

// The mask is taken down before the level is entered. The level comes from the model, where
// onClickPoint stored it before starting the animation, because the animation's callback does not
// carry it.
void PveMapScene::bossFinished() {
    abortBoss();
    enterLevel(PVEInfoModel::Get()->getLastChooseLevel());
}

// --- entering a level

void PveMapScene::onClickPoint(int level) {
    if (m_entering) return;
    m_entering = true;
    PVEInfoModel::Get()->setLastChooseLevel(level);
    if (campaignmap::isBossLevel(level))
        playBossAnimation(level);
    else
        enterLevel(level);
}

// Shows the spinner, starts both timers and asks the server for permission. The level is stored in
// the model because the answer in execute reads it from there.
void PveMapScene::enterLevel(int level) {
    m_entering = true;
    PVEInfoModel::Get()->enterLevelId = level;
    showLogining();
    scheduleOnce([this](float dt) { updateEnterPve(dt); }, 3.0f, kEnterCheckKey);
    scheduleOnce([this](float dt) { loadingTimeOut(dt); }, 10.0f, kEnterTimeoutKey);
    MsgSDK::Get()->requestEnterPVE(static_cast<unsigned>(level));
}

void PveMapScene::showLogining() {
    if (m_loading) return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    m_loading = Loading::showLoading(this, engine::Vec2(visible.width / 2, visible.height / 2));
}

void PveMapScene::hideLogining() {
    m_entering = false;
    Loading::delLoading(m_loading);
}

// Three seconds after the request, a lost login is treated as a lost connection. In either case
// another level may be chosen from now on; if the login still holds, the spinner stays until the
// answer or the ten-second limit.
void PveMapScene::updateEnterPve(float) {
    if (!LoginModel::Get()->isLogined()) checkNetworkError();
    m_entering = false;
}

void PveMapScene::loadingTimeOut(float) {
    hideLogining();
}

// --- energy

void PveMapScene::updateEnergyTime(float) {
    PVEInfoModel* pve = PVEInfoModel::Get();
    if (pve->getCurEnergyValue() < pve->getMaxEnergyValue()) {
        const int t = PveInfoManager::getInstance()->getEnergyTime();
        if (t > 0) {
            setText(m_timerLabel, timeToStr(static_cast<unsigned long long>(t)));
            show(m_timerLabel, true);
        } else {
            // Nothing left to count: no "00:00" stays on screen.
            show(m_timerLabel, false);
        }
    } else {
        show(m_timerLabel, false);
        m_energyStopped = true;
        unschedule(kEnergyKey);
    }
    setText(m_energyLabel, std::to_string(pve->getCurEnergyValue()));
}

// Guests get only a short notice, as they are not offered to ask friends. For others the dialog
// replaces an earlier one and reports back under kEnergyDialogId.
void PveMapScene::openEnergyDialog(const char* text) {
    if (loginType() == kLoginGuest) {
        notice(this, "体力不足");
        return;
    }
    removeEnergyDialog();
    DialogNewScene* d = DialogNewScene::create(101, kEnergyDialogId, 0, text);
    if (!d) return;
    d->m_notifyTarget = this;
    addChild(d, 10);
    m_energyDialog = d;
}

// --- scene hooks

void PveMapScene::onEnterTransitionDidFinish() {
    BaseScene::onEnterTransitionDidFinish();
    if (!LoginModel::Get()->isLogined()) checkNetworkError();
    __android_log_print(ANDROID_LOG_INFO, kLogTag,
                        "campaign map shown: chapter %d, current level %d, focus on level %d",
                        m_chapter, m_current, m_first + focusPosition());
    if (!m_map || !m_mask) return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float width = m_map->getContentSize().width;
    if (visible.width > 0)
        m_map->setContentSize(engine::Size(width, width * visible.height / visible.width));
    m_mask->setContentSize(m_map->getContentSize());
    const float y = static_cast<float>(m_focusOffset);
    const float h = m_map->getInnerContainerSize().height;
    // Offsets up to 399 show the very bottom. Higher up the container moves down by the offset:
    // with an inner height of 2000, an offset of 1200 is below 1600 and places it at -1200.
    if (y <= 399)
        m_map->setInnerContainerPosition(engine::Vec2(0, 0));
    else if (y < h - 400)
        m_map->setInnerContainerPosition(engine::Vec2(0, -y));
}

void PveMapScene::layoutAfterVisit(engine::EventCustom*) {
    registerFlagFiles();
}

int PveMapScene::execute(Msg* msg) {
    if (!msg) return 0;
    switch (msg->id) {
        // The answer to enterLevel. Spinner and both timers are ended before the result is looked
        // at, so that neither timer acts on a request already answered. A parameter other than 0
        // offers to ask friends for energy.
        case MSG_ENTER_PVE_RESULT: {
            hideLogining();
            unschedule(kEnterCheckKey);
            unschedule(kEnterTimeoutKey);
            if (msg->param != 0) {
                openEnergyDialog("体力不足,是否向好友索要?");
                return 0;
            }
            const int level = PVEInfoModel::Get()->enterLevelId;
            const int d = PVEInfoModel::Get()->getPVEConfigById(level).iAILevel;
            CXQAI::SetDifficulty(static_cast<AIDIFFICULTY>(d));
            // The thinking time follows the difficulty but is at least 1: difficulty 3 gives 3 and
            // difficulty 0 gives 1.
            CXQAI::SetThinkOverTime(d > 0 ? d : 1);
            if (SingleGameScene* table = SingleGameScene::create()) {
                m_leaving = true;
                engine::Director::getInstance()->replaceScene(table);
            }
            return 0;
        }
        case MSG_ENERGY_VALUE:
        case MSG_ENERGY_CHANGED:
            setText(m_energyLabel, std::to_string(PVEInfoModel::Get()->getCurEnergyValue()));
            return 0;
        case MSG_LOGIN_RESULT:
            checkLogined();
            return 1;
        case MSG_LOGGING_IN:
            checkLogining();
            return 1;
        case MSG_PLATFORM_LOGIN_RESULT:
            checkTovikAuth(msg->param);
            return 1;
        case MSG_NETWORK_LOST:
            checkNetworkError();
            return 1;
        case MSG_FRIEND_PVE_LEVELS:
            updateFriendIcon();
            return 1;
        case MSG_CURRENT_LEVEL_FRIENDS:
            // The popup may have been closed while its request was under way; the answer is then
            // dropped.
            if (!m_friendsPopup) return 0;
            m_friendsPopup->setScrollViewContent(
                *RankInfoModel::Get()->getCurrentLevelFriendsInfo());
            return 1;
        default:
            return 0;
    }
}

void PveMapScene::notifyEvent(BaseScene* sender, int eventId, int result) {
    BaseScene::notifyEvent(sender, eventId, result);
    switch (eventId) {
        case PlayerInfoScene::EVENT_CLOSED:
            removePlayerPanel();
            return;
        case LevelFriendsRankScene::kClosedEvent:
            removeFriendsPopup();
            return;
        case kEnergyDialogId:
            // Of the dialog's results only the two buttons and closing take it down; any other one
            // leaves it open.
            if (result != DIALOG_FIRST_BUTTON && result != DIALOG_SECOND_BUTTON &&
                result != DIALOG_CLOSED)
                return;
            removeEnergyDialog();
            if (result != DIALOG_SECOND_BUTTON) return;
            if (loginType() == 101 || loginType() == kLoginGuest) {
                if (ManageTovik::Get()->isCanOpenSV())
                    ManageTovik::Get()->askToFriendEnergy();
                else
                    notice(this, "未安装Sarvo");
            } else if (ManageTovik::Get()->isCanOpenPim()) {
                ManageTovik::Get()->askToFriendEnergy();
            } else {
                notice(this, "未安装Pim");
            }
            return;
        case 212:
            if (result == DIALOG_FIRST_BUTTON) engine::Director::getInstance()->end();
            return;
        case 213:
            // Only the dialog now on screen is removed. A late event from one already replaced
            // must not take down its successor.
            if (sender && sender == m_connectionDialog) removeConnectionDialog();
            if (result == DIALOG_FIRST_BUTTON) {
                LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
                toLogin("");
            } else if (result == DIALOG_SECOND_BUTTON) {
                // A login attempt that starts posts MSG_LOGGING_IN, for which execute shows the
                // waiting dialog. One that cannot start posts MSG_NETWORK_LOST, which brings back
                // the offline dialog with the same choices.
                if (ManageTovik::Get()->autoTovikLogin() != 0) {
                    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_CONNECTING);
                    ManageMsg::Get()->appendMsg(MSG_LOGGING_IN, 0, nullptr, 0);
                } else {
                    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
                    ManageMsg::Get()->appendMsg(MSG_NETWORK_LOST, 0, nullptr, 0);
                }
            } else if (result == DIALOG_COUNTDOWN_OVER) {
                LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
                ManageMsg::Get()->appendMsg(MSG_NETWORK_LOST, 0, nullptr, 0);
                MsgSDK::Get()->requestLogout();
            }
            return;
        default:
            if (result == 307) {
                // Any child's 307 logs out.
                MsgSDK::Get()->requestLogout();
                LoginModel::Get()->startTipsShown = false;
                LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
                toLogin("");
            }
            return;
    }
}

// Goes to the login scene with a text to show there. When no creator is registered or it returns
// null, the map stays usable because m_leaving is set only after that check.
void PveMapScene::toLogin(const std::string& text) {
    CampaignServices& services = CampaignServices::get();
    BaseScene* login = services.createLoginScene ? services.createLoginScene(text) : nullptr;
    if (!login) return;
    m_leaving = true;
    engine::Director::getInstance()->replaceScene(login);
}

// --- connection

void PveMapScene::removeConnectionDialog() {
    if (!m_connectionDialog) return;
    m_connectionDialog->m_notifyTarget = nullptr;
    m_connectionDialog->removeFromParent();
    m_connectionDialog = nullptr;
}

// Replaces the current connection dialog, so at most one is tracked. The tag is needed as well:
// receiveKeyCode finds the dialog by it. With notify off, the map does not register for the
// dialog's events.
void PveMapScene::showConnectionDialog(DialogNewScene* dialog, bool notify) {
    removeConnectionDialog();
    if (!dialog) return;
    if (notify) dialog->m_notifyTarget = this;
    addChild(dialog, 10, kConnectionTag);
    m_connectionDialog = dialog;
}

// Brings the whole state to offline: spinner away, login status reset, server connection dropped,
// and a dialog with id 213 whose answer notifyEvent handles. m_reconnect marks that the connection
// was lost here.
void PveMapScene::checkNetworkError() {
    hideLogining();
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
    MsgSDK::Get()->requestDisconnSvr(false);
    showConnectionDialog(DialogNewScene::create(105, 213, 3, "您已断线，请检查网络设置！"), true);
    m_reconnect = true;
}

void PveMapScene::checkLogining() {
    // Without an earlier loss seen by this map the login goes on silently. checkLogined uses the
    // same mark, so the success message appears only after a loss and only once.
    if (!m_reconnect) return;
    showConnectionDialog(DialogNewScene::create(103, 213, 30, "正在拼命连接..."), true);
}

void PveMapScene::checkLogined() {
    removeConnectionDialog();
    if (!m_reconnect) return;
    showConnectionDialog(DialogNewScene::create(103, 214, 2, "重新连接成功！"), false);
    m_reconnect = false;
}

// Handles the result code of the platform login. 0 goes on connecting; the other codes choose a
// text, log out and lead to the login scene.
void PveMapScene::checkTovikAuth(unsigned int code) {
    const char* text = nullptr;
    switch (code) {
        case 0:
            LoginModel::Get()->setLoginStatus(LOGIN_STATUS_CONNECTING);
            return;
        case 3001:
        case 4294967294u:  // -2
            if (loginType() != 0) {
                LoginModel::Get()->setLoginStatus(LOGIN_STATUS_CONNECTING);
                // A new authorisation that could be started ends the handling here, with the
                // status at connecting. Otherwise the code falls through to the logout below.
                if (ManageTovik::Get()->clickPimAuth() != 0) return;
            }
            text = "登录失败，请重新登录!";
            break;
        case 1001:
        case 2002:
            text = "授权被取消，请重新登录！";
            break;
        case 2003:
            text = "您禁止了登陆授权，要授权才可以登录！";
            break;
        default:
            text = "登录失败，请稍后重试！";
            break;
    }
    MsgSDK::Get()->requestLogout();
    LoginModel::Get()->setLoginStatus(LOGIN_STATUS_LOGOUT);
    toLogin(text);
}

// --- taps and keys

int PveMapScene::levelOf(const std::map<Widget*, int>& map, engine::Ref* sender) const {
    auto it = map.find(dynamic_cast<Widget*>(sender));
    return it == map.end() ? -1 : it->second;
}

// m_leaving is set before the scene is replaced, so taps and keys that still arrive during the
// change are ignored.
void PveMapScene::leave() {
    m_leaving = true;
    if (SelectPVEChapterScene* list = SelectPVEChapterScene::create())
        engine::Director::getInstance()->replaceScene(list);
}

// Does not look at m_buttonsEnabled, so the back key works even while a flag is being raised.
int PveMapScene::onKeyBackReleased() {
    if (m_leaving) return 1;
    leave();
    return 1;
}

// Acts on the release of a touch only. The back and energy buttons are compared directly; heads
// and levels are looked up in the tables filled by updateFriendIcon and loadMaps.
void PveMapScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || !sender) return;
    if (m_leaving || !m_buttonsEnabled) return;
    if (sender == m_back) {
        leave();
        return;
    }
    if (sender == m_addBtn) {
        openEnergyDialog("是否向好友索要体力?");
        return;
    }
    const int headLevel = levelOf(m_headButtons, sender);
    if (headLevel >= 0) {
        // Works on a copy of the list, so the pointer to the found entry stays valid through
        // onPopPlayerInfoPanel whatever happens to the model.
        const ZorOdariZoneProto::TResponseFriendsRank friends =
            *RankInfoModel::Get()->getFriPVELevelData();
        const TUserRankInfo* only = nullptr;
        int count = 0;
        for (const auto& e : friends.vecRankInfo)
            if (standsOn(e, headLevel)) {
                only = &e;
                ++count;
            }
        // A single friend opens his profile at once. Several friends, or none if the list has
        // changed since the head was drawn, open the popup, which asks for its own list.
        if (count == 1) {
            onPopPlayerInfoPanel(*only);
            return;
        }
        removeFriendsPopup();
        LevelFriendsRankScene* popup = LevelFriendsRankScene::create(headLevel);
        if (!popup) return;
        popup->m_notifyTarget = this;
        popup->setPopPlayerInfoScene(this);
        addChild(popup, 10);
        // Stored before the request is sent, because execute drops the answer while this pointer
        // is null.
        m_friendsPopup = popup;
        MsgSDK::Get()->requestGetCurrentLevelFriends(1000, headLevel);
        return;
    }
    const int level = levelOf(m_levelButtons, sender);
    // Levels beyond the current one are still closed, so their buttons do nothing.
    if (level >= 0 && level <= m_current) onClickPoint(level);
}

// True for a cell that holds a point whose level is already open. Cells without a point have a
// negative position.
bool PveMapScene::reachable(int row, int column) const {
    const int p = m_grid.position(row, column);
    return p >= 0 && m_first + p <= m_current;
}

void PveMapScene::clearFocus(int position) {
    Widget* icon = pointIcon(position);
    show(seek(icon, "level_btn_Focus"), false);
    show(seek(icon, "HeadBtn_Focus"), false);
}

// The old highlight is cleared before the row and column change, since focusPosition is worked out
// from them.
void PveMapScene::moveFocus(int row, int column) {
    clearFocus(focusPosition());
    m_row = row;
    m_column = column;
    show(seek(pointIcon(focusPosition()), "level_btn_Focus"), true);
}

// Stops the previous page move and any scrolling left from a finger first, so that two movements
// do not pull the container at once. Page 2 ends at minus two page heights.
void PveMapScene::scrollToPage(int page) {
    if (!m_map) return;
    Widget* inner = m_map->getInnerContainer();
    inner->stopAllActionsByTag(kScrollActionTag);
    m_map->stopAutoScroll();
    engine::Action* move =
        engine::MoveTo::create(kScrollTime, engine::Vec2(0, -campaignmap::kPageHeight * page));
    move->setTag(kScrollActionTag);
    inner->runAction(move);
}

// Each arrow is shown only while there is a page in its direction, so this must be called after
// m_page changes.
void PveMapScene::showArrows() {
    const int last = campaignmap::lastPage(m_levelCount);
    show(m_down, m_page > 0);
    show(m_up, m_page < last);
}

void PveMapScene::onKeyLeft() {
    if (m_column > 0 && reachable(m_row, m_column - 1)) moveFocus(m_row, m_column - 1);
}

// Moves right within the row if that level is open. Otherwise it climbs one row in the same
// column, but only from a position that closes a group of three: position 5 gives 6 % 3 = 0 and
// climbs, position 4 gives 2 and stays.
void PveMapScene::onKeyRight() {
    if (m_column < 2 && reachable(m_row, m_column + 1)) {
        moveFocus(m_row, m_column + 1);
        return;
    }
    if (m_row + 1 < m_grid.rows() && reachable(m_row + 1, m_column) &&
        (focusPosition() + 1) % 3 == 0)
        moveFocus(m_row + 1, m_column);
}

// An open panel or dialog gets the key instead of the map, and the first one found takes it alone.
// The player panel is asked before the friends' popup because it can be opened from that popup.
void PveMapScene::receiveKeyCode(int key) {
    if (m_playerPanel) {
        m_playerPanel->receiveKeyCode(key);
        return;
    }
    if (auto* connection = dynamic_cast<BaseScene*>(getChildByTag(kConnectionTag))) {
        connection->receiveKeyCode(key);
        return;
    }
    if (m_friendsPopup) {
        m_friendsPopup->receiveKeyCode(key);
        return;
    }
    if (m_energyDialog) {
        m_energyDialog->receiveKeyCode(key);
        return;
    }
    const int last = campaignmap::lastPage(m_levelCount);
    switch (key) {
        case RemoteKey::Up: {
            if (m_row + 1 < m_grid.rows() && reachable(m_row + 1, m_column)) {
                moveFocus(m_row + 1, m_column);
                const int page = campaignmap::pageOf(focusPosition());
                if (page != m_page) {
                    m_page = page;
                    scrollToPage(m_page);
                }
            } else {
                // With no open level above, only the view moves on, so the player can look at
                // closed levels while the focus stays. The page stops at the last one, or at 0 if
                // there is none.
                m_page = std::min(m_page + 1, last < 0 ? 0 : last);
                scrollToPage(m_page);
            }
            showArrows();
            break;
        }
        case RemoteKey::Down: {
            // If the view was moved above the focus, Down first brings it back page by page. With
            // the focus on page 0 and the view on page 2, two presses scroll and only the third
            // can move the focus.
            if (campaignmap::pageOf(focusPosition()) < m_page) {
                m_page = std::max(m_page - 1, 0);
                scrollToPage(m_page);
            } else if (m_row > 0 && reachable(m_row - 1, m_column)) {
                moveFocus(m_row - 1, m_column);
                const int page = campaignmap::pageOf(focusPosition());
                if (page != m_page) {
                    m_page = page;
                    scrollToPage(m_page);
                }
            }
            showArrows();
            break;
        }
        case RemoteKey::Left:
            onKeyLeft();
            break;
        case RemoteKey::Right:
            onKeyRight();
            break;
        case RemoteKey::Back:
            onKeyBackReleased();
            break;
        default:
            if (RemoteKey::isConfirm(key)) {
                // The focus only stands on open levels; the check is the tap's all the same.
                const int level = m_first + focusPosition();
                if (focusPosition() >= 0 && level <= m_current && !m_leaving) onClickPoint(level);
            }
            break;
    }
}
