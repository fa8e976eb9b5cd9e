#include "ladder/MatchMapScene.h"

#include <android/log.h>

#include <cstdio>
#include <string>

#include "board/RemoteKey.h"
#include "campaign/LevelFriendsRankScene.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrameCache.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "frame/DialogNewScene.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "frame/PanelPictures.h"
#include "frame/Zhan.h"
#include "ladder/LadderPanels.h"
#include "ladder/MatchGameScene.h"
#include "ladder/MatchRankScene.h"
#include "models/PlayerInfoModel.h"
#include "models/RankInfoModel.h"
#include "session/MsgSDK.h"
#include "table/BaseGame.h"
#include "table/PlayerInfoScene.h"
#include "util/Utils.h"
#include "wire/ZorOdariCommProto.h"
#include "wire/ZorOdariZoneProto.h"

using engine::ui::Widget;

namespace {

constexpr const char* kLayout = "chess_matchmap_new/chess_matchmap_new.ExportJson";
constexpr const char* kPathSheet = "chess_matchmap_new/match_path.plist";
constexpr int kZ = 5;
constexpr int kLadderZone = 7;
constexpr float kPageScrollTime = 0.3f;

int todayClimbers() {
    return RankInfoModel::Get()->getTodayMatchRank()->iTag8;
}

engine::SpriteBatchNode* keepBatch(const char* picture) {
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create(picture, 29);
    if (batch) batch->retain();
    return batch;
}

void dropBatch(engine::SpriteBatchNode*& batch) {
    if (batch) batch->release();
    batch = nullptr;
}

}  // namespace

// The ladder table of this build from the start: the map is opened from the lobby before
// anything asks for the ladder's services, which would set it too.
std::function<BaseScene*()> MatchMapScene::s_createTable = []() -> BaseScene* {
    return MatchGameScene::create();
};

MatchFriendInfo* MatchFriendInfo::create(const LadderRules::LadderFriend& f) {
    auto* info = new MatchFriendInfo();
    info->uin = f.uin;
    info->openPlatType = f.openPlatType;
    info->headUrl = f.headUrl;
    info->autorelease();
    return info;
}

MatchMapScene* MatchMapScene::create() {
    return createScene<MatchMapScene>();
}

MatchMapScene::MatchMapScene() {
    m_level = std::max(0, PlayerInfoModel::Get()->getMyInfo()->stBarrierInfo.iCurrentLevel);
    m_climbers = todayClimbers();
    m_page = LadderRules::startPage(m_level);
}

MatchMapScene::~MatchMapScene() {
    Zhan::delZhan();
    for (engine::SpriteBatchNode** b :
         {&m_signBatch, &m_levelBatch, &m_friendBatch, &m_friendsBatch, &m_headBatch, &m_maskBatch})
        dropBatch(*b);
    for (auto& list : m_friends) {
        for (MatchFriendInfo* f : list) f->release();
        list.clear();
    }
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kPathSheet);
}

bool MatchMapScene::init() {
    if (!BaseScene::init(kLayout)) return false;
    m_busy = false;
    m_map = dynamic_cast<engine::ui::ScrollView*>(getNodeByName("scroll_map"));
    if (m_map) {
        m_map->setInertiaScrollEnabled(true);
        m_map->addEventListener([](engine::Ref*, engine::ui::ScrollView::EventType) {});
    }
    m_btnRank = getNodeByName("btn_rank");
    m_btnBack = getNodeByName("btn_back");
    for (Widget* b : {m_btnRank, m_btnBack}) {
        if (!b) continue;
        b->setVisible(false);
        addBtnEventListener(b);
    }
    m_upMaps = getNodeByName("UpMaps");
    m_downMaps = getNodeByName("DownMaps");
    if (m_upMaps && m_downMaps) {
        m_upMaps->setVisible(true);
        m_downMaps->setVisible(false);
    }
    m_matchNum = getNodeByName("label_match_num");
    if (auto* label = dynamic_cast<engine::ui::Text*>(m_matchNum))
        label->setString(std::to_string(m_climbers) + "\n");
    m_info = getNodeByName("image_info");
    if (m_info) {
        m_info->setTouchEnabled(true);
        addBtnEventListener(m_info);
    }
    m_infoFocus = getNodeByName("image_info_focus");
    for (int k = 0; k < 4; ++k) {
        const std::string name = "image_map" + std::to_string(k + 1);
        m_maps[k] = getNodeByName(name.c_str());
        if (auto* picture = dynamic_cast<engine::ui::ImageView*>(m_maps[k]))
            picture->loadTexture("chess_matchmap_new/map" + std::to_string(k + 1) + ".png");
    }
    m_signBatch = keepBatch("chess_matchmap_new/ladder_sign_Nhot.png");

    const engine::Size window = engine::Director::getInstance()->getWinSize();
    if (m_map && m_map->getContentSize().width > 0) {
        m_scale = window.width / m_map->getContentSize().width;
        m_map->setContentSize(engine::Size(m_map->getContentSize().width, window.height / m_scale));
        m_map->setScale(m_scale);
        m_map->setInnerContainerSize(engine::Size(LadderRules::kMapWidth, LadderRules::kMapHeight));
    }
    if (m_info) m_info->setPositionX(m_info->getPositionX() * m_scale);
    scheduleOnce([this](float) { scrollPosition(); }, 0.01f, "scrollPosition");
    initMapPath();
    initMapLevel();
    scaleToFitScene(false);
    __android_log_print(ANDROID_LOG_INFO, "MatchMapScene", "ladder map shown: level %d", m_level);
    return true;
}

void MatchMapScene::relayoutControls() {
    if (!m_btnRank) return;
    int width = 640, height = 960;
    if (!Utils::isiPadAdaptation()) Utils::getCurDeviceWindowSize(width, height);
    if (width <= 0) return;
    m_btnRank->setPosition(575, static_cast<float>(height) * 640 / width - 50);
}

void MatchMapScene::scrollPosition() {
    if (!m_map) return;
    const float h = engine::Director::getInstance()->getWinSize().height;
    m_map->jumpToPercentVertical(LadderRules::startPercent(m_level, h));
}

engine::Sprite* MatchMapScene::batchSprite(engine::SpriteBatchNode* batch) const {
    return batch ? engine::Sprite::createWithTexture(batch->getTexture()) : nullptr;
}

void MatchMapScene::initMapPath() {
    const int n = LadderRules::pathPieces(m_level);
    if (n < 1 || !m_map) return;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kPathSheet);
    for (int k = 1; k <= n; ++k) {
        char name[24];
        std::snprintf(name, sizeof name, "path%02d.png", k);
        engine::Sprite* piece = engine::Sprite::createWithSpriteFrameName(name);
        if (!piece) continue;
        piece->setAnchorPoint(engine::Vec2(0, 0));
        piece->setPosition(LadderRules::pathPoint(k));
        m_map->addChild(piece, kZ);
        m_paths.push_back(piece);
    }
}

void MatchMapScene::initMapLevel() {
    m_levelBatch = keepBatch("chess_matchmap_new/match_guanka.png");
    if (!m_map) return;
    for (int i = 0; i < LadderRules::kLevels; ++i) {
        engine::Sprite* marker = batchSprite(m_levelBatch);
        if (!marker) return;
        marker->setPosition(LadderRules::markerPoint(i));
        m_map->addChild(marker, kZ);
        m_markers.push_back(marker);
        engine::Label* number =
            engine::Label::createWithCharMap("chess_matchmap_new/match_number.png", 15, 21, '0');
        if (!number) continue;
        number->setString(std::to_string(i + 1));
        number->setAnchorPoint(engine::Vec2(0, 0));
        number->setPosition(i + 1 < 10 ? 38.5f : 31.0f, 0);
        marker->addChild(number);
    }
}

Widget* MatchMapScene::invisibleButton(const engine::Vec2& at, float w, float h, int tag) {
    Widget* button = Widget::create();
    button->setContentSize(engine::Size(w, h));
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button->setPosition(at);
    button->setTag(tag);
    button->setTouchEnabled(true);
    m_map->addChild(button, kZ);
    return button;
}

void MatchMapScene::layoutAfterVisit(engine::EventCustom*) {
    if (m_map) {
        const int last = std::min(m_level, LadderRules::kLevels - 1);
        for (int i = 0; i <= last; ++i) {
            const engine::Vec2 station = LadderRules::stationPoint(i);
            if (i < m_level) {
                if (engine::Sprite* sign = batchSprite(m_signBatch)) {
                    sign->setPosition(station);
                    m_map->addChild(sign, kZ);
                    m_signs.push_back(sign);
                }
                continue;
            }
            // My station: the marker drops onto it and plays.
            const engine::Vec2 rest = station + engine::Vec2(0, 20);
            if (Zhan* zhan = Zhan::showZhan(m_map, rest + engine::Vec2(0, 400))) {
                zhan->runAction(engine::Sequence::create(
                    {engine::MoveTo::create(0.2f, rest),
                     engine::CallFunc::create([this] { finishZhanMove(); })}));
            }
            m_stationButton = invisibleButton(station, 130, 128, i + 1);
            m_stationButton->addTouchEventListener(
                [this](engine::Ref* sender, Widget::TouchEventType type) {
                    onScrollViewBtnEventCallBack(sender, type);
                });
            if (engine::Sprite* focus = engine::Sprite::create("chess_matchmap_new/focus.png")) {
                focus->setPosition(station);
                focus->setVisible(true);
                m_map->addChild(focus, kZ);
                m_stationFocus = focus;
            }
        }
    }
    // Without a station the info board is the one thing to focus.
    if (!m_stationFocus && m_infoFocus) m_infoFocus->setVisible(true);
    scheduleOnce([this](float) { updateMapInfo(); }, 0.1f, "updateMapInfo");
}

void MatchMapScene::finishZhanMove() {
    if (Zhan* zhan = Zhan::getShown()) zhan->playAnimation();
}

void MatchMapScene::updateMapInfo() {
    m_climbers = todayClimbers();
    if (auto* label = dynamic_cast<engine::ui::Text*>(m_matchNum))
        label->setString(std::to_string(m_climbers));
    if (m_maps[3]) {
        if (engine::Sprite* logo = engine::Sprite::create("chess_matchmap_new/match_logo.png")) {
            logo->setPosition(700, 650);
            m_maps[3]->addChild(logo);
        }
    }
    MsgSDK::Get()->requestGetMatchFriends(2000, 0);
}

const std::vector<MatchFriendInfo*>& MatchMapScene::friendsOn(int index) const {
    static const std::vector<MatchFriendInfo*> none;
    return index >= 0 && index < LadderRules::kLevels ? m_friends[static_cast<size_t>(index)]
                                                      : none;
}

void MatchMapScene::clearFriends() {
    for (auto& list : m_friends) {
        for (MatchFriendInfo* f : list) f->release();
        list.clear();
    }
    for (auto* list : {&m_friendFrames, &m_friendHeads}) {
        for (engine::Node* n : *list) n->removeFromParent();
        list->clear();
    }
    for (Widget* b : m_friendButtons) b->removeFromParent();
    m_friendButtons.clear();
}

void MatchMapScene::initFriendsInfo() {
    if (!m_friendBatch) m_friendBatch = keepBatch("chess_matchmap_new/match_friend.png");
    if (!m_friendsBatch) m_friendsBatch = keepBatch("chess_matchmap_new/match_friends.png");
    if (!m_headBatch) m_headBatch = keepBatch("defaultHead.png");
    if (!m_maskBatch) m_maskBatch = keepBatch("head_mask.png");
    // Each answer is the whole list: what an earlier one drew goes first.
    clearFriends();
    const auto buckets = LadderRules::bucketFriends(*RankInfoModel::Get()->getFriMatchInfo());
    for (int i = 0; i < LadderRules::kLevels; ++i) {
        for (const LadderRules::LadderFriend& f : buckets[static_cast<size_t>(i)]) {
            MatchFriendInfo* info = MatchFriendInfo::create(f);
            info->retain();
            m_friends[static_cast<size_t>(i)].push_back(info);
        }
    }
    if (!m_map) return;
    for (int i = 0; i < LadderRules::kLevels; ++i) {
        const auto& list = m_friends[static_cast<size_t>(i)];
        if (list.empty()) continue;
        const bool many = list.size() > 1;
        const engine::Vec2 at = LadderRules::friendHeadPoint(i);
        if (engine::Sprite* frame = batchSprite(many ? m_friendsBatch : m_friendBatch)) {
            frame->setPosition(at);
            m_map->addChild(frame, kZ);
            m_friendFrames.push_back(frame);
        }
        // A cached head only: the map downloads none.
        engine::Sprite* head = PanelPictures::roundHead(list.front()->headUrl);
        if (head) {
            head->setPosition(at);
            head->setScale(0.8f);
            m_map->addChild(head, kZ - 1);
            m_friendHeads.push_back(head);
        }
        Widget* button = invisibleButton(at, many ? 87 : 72, many ? 69 : 72, i);
        addBtnEventListener(button);
        m_friendButtons.push_back(button);
    }
}

int MatchMapScene::execute(Msg* msg) {
    if (!msg) return 0;
    if (msg->id == MSG_FRIEND_MATCH_INFO) {
        initFriendsInfo();
        return 1;
    }
    if (msg->id == MSG_LEVEL_FRIEND_MATCH_INFO) {
        if (m_popup)
            m_popup->setScrollViewContent(*RankInfoModel::Get()->getCurLevelFriMatchInfo());
        return 1;
    }
    return 0;
}

void MatchMapScene::notifyEvent(BaseScene* sender, int eventId, int) {
    if (eventId == LevelFriendsRankScene::kClosedEvent && sender && sender == m_popup) {
        m_busy = false;
        m_popup->removeFromParent();
        m_popup = nullptr;
    } else if (eventId == kPanelClosed && sender && sender == m_panel) {
        m_busy = false;
        m_panel->removeFromParent();
        m_panel = nullptr;
    }
}

void MatchMapScene::onPopPlayerInfoPanel(const ZorOdariZoneProto::TUserRankInfo& entry) {
    if (m_panel) m_panel->removeFromParent();
    m_panel = LadderPanels::openPlayerPanel(this, entry, -1);
}

void MatchMapScene::toLobby() {
    m_busy = true;
    if (BaseScene* lobby = LadderPanels::createLobby())
        engine::Director::getInstance()->replaceScene(lobby);
    else
        m_busy = false;
}

void MatchMapScene::sitDown() {
    if (m_busy || !LadderRules::hasStation(m_level)) return;
    m_busy = true;
    BaseGame::zoneID = kLadderZone;
    MsgSDK::Get()->requestSitTable(kLadderZone);
    BaseScene* table = s_createTable ? s_createTable() : nullptr;
    if (table)
        engine::Director::getInstance()->replaceScene(table);
    else
        m_busy = false;
}

void MatchMapScene::openRanking() {
    if (m_climbers > 0) {
        if (getChildByTag(kRankTag)) return;
        if (MatchRankScene* rank = MatchRankScene::create()) addChild(rank, 10, kRankTag);
    } else if (DialogNewScene* notice = DialogNewScene::create(103, 214, 2, kNobodyUp)) {
        addChild(notice, 10, kDialogTag);
    }
}

void MatchMapScene::onFriendButton(int index) {
    const auto& list = friendsOn(index);
    if (list.empty()) return;
    m_busy = true;
    if (list.size() > 1) {
        if (m_popup) m_popup->removeFromParent();
        m_popup = LevelFriendsRankScene::create(index);
        if (!m_popup) {
            m_busy = false;
            return;
        }
        m_popup->m_notifyTarget = this;
        m_popup->setPopPlayerInfoScene(this);
        addChild(m_popup, 10);
        MsgSDK::Get()->requestGetMatchCurrentLevelFriends(1000, index);
        return;
    }
    for (const ZorOdariZoneProto::TUserRankInfo& e :
         RankInfoModel::Get()->getFriMatchInfo()->vecRankInfo) {
        if (e.tUserID.uUin == list.front()->uin) {
            onPopPlayerInfoPanel(e);
            if (m_panel) return;
            break;
        }
    }
    // The friend is gone from the list, or no panel could be made: the map stays usable.
    m_busy = false;
}

void MatchMapScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || m_busy || !sender) return;
    if (sender == m_btnBack) {
        toLobby();
    } else if (sender == m_btnRank) {
        // Today's ranking opens from the info board.
    } else if (sender == m_info) {
        openRanking();
    } else {
        for (Widget* b : m_friendButtons)
            if (b == sender) onFriendButton(b->getTag());
    }
}

void MatchMapScene::onScrollViewBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    auto* button = dynamic_cast<Widget*>(sender);
    if (type != Widget::TouchEventType::ENDED || m_busy || !button) return;
    if (button->getTag() - 1 == m_level) sitDown();
}

void MatchMapScene::scrollToPage(int page) {
    m_page = page;
    if (m_map)
        m_map->scrollToPercentVertical(LadderRules::pagePercent(m_page), kPageScrollTime, true);
}

void MatchMapScene::receiveKeyCode(int keyCode) {
    if (m_panel) {
        m_panel->receiveKeyCode(keyCode);
        return;
    }
    if (m_popup) {
        m_popup->receiveKeyCode(keyCode);
        return;
    }
    if (auto* rank = dynamic_cast<BaseScene*>(getChildByTag(kRankTag))) {
        rank->receiveKeyCode(keyCode);
        return;
    }
    switch (keyCode) {
        case RemoteKey::Back:
            if (!m_busy) toLobby();
            break;
        case RemoteKey::Up:
            scrollToPage(std::min(m_page + 1, LadderRules::kLastPage));
            if (m_downMaps) m_downMaps->setVisible(true);
            if (m_upMaps && m_page == LadderRules::kLastPage) m_upMaps->setVisible(false);
            break;
        case RemoteKey::Down:
            scrollToPage(std::max(m_page - 1, 0));
            if (m_upMaps) m_upMaps->setVisible(true);
            if (m_downMaps && m_page == 0) m_downMaps->setVisible(false);
            break;
        case RemoteKey::Left:
            // Without a station the info board keeps the focus.
            if (!m_stationFocus) break;
            m_stationFocus->setVisible(true);
            if (m_infoFocus) m_infoFocus->setVisible(false);
            break;
        case RemoteKey::Right:
            if (m_stationFocus) m_stationFocus->setVisible(false);
            if (m_infoFocus) m_infoFocus->setVisible(true);
            break;
        case RemoteKey::Ok:
        case RemoteKey::Enter:
            if (m_stationFocus && m_stationFocus->isVisible())
                sitDown();
            else if (m_infoFocus && m_infoFocus->isVisible() && !m_busy)
                openRanking();
            break;
        default:
            break;
    }
}

int MatchMapScene::onKeyBackReleased() {
    if (m_busy) return 1;
    m_busy = true;
    if (engine::Node* rank = getChildByTag(kRankTag)) {
        rank->removeFromParent();
        m_busy = false;
    } else {
        toLobby();
    }
    return 1;
}
