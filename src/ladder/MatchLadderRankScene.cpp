#include "ladder/MatchLadderRankScene.h"

#include "engine/Director.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "models/LoginModel.h"
#include "sdkbridge/ShareManager.h"
#include "util/NetDataLoader.h"
#include "util/Utils.h"

using engine::ui::Widget;

namespace {

constexpr int kPlaceholderTag = 100;

// The height of the portrait design: the window scaled to 640 wide.
float designHeight() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (Utils::isiPadAdaptation() || win.width <= 0) return 960;
    return win.height * 640 / win.width;
}

}  // namespace

MatchLadderRankBase::~MatchLadderRankBase() {
    clearHeadRequestForStyle();
}

bool MatchLadderRankBase::initOverlay(const char* layout) {
    if (!BaseGame::init(layout)) return false;
    m_btnReturn = getNodeByName("btn_return");
    m_btnShare = getNodeByName("btn_share");
    m_btnFriend = getNodeByName("btn_friend");
    m_btnCircle = getNodeByName("btn_circle");
    addBtnEventListener(m_btnReturn);
    addBtnEventListener(m_btnShare);
    showShareButton(false);
    scaleToFitScene(false);
    requestRanksInfo(true);
    return true;
}

void MatchLadderRankBase::relayoutControls() {
    const float h = designHeight();
    if (Widget* title = getNodeByName("image_rank_title")) title->setPosition(320, h - 83);
    if (Widget* label = getNodeByName("label_rank_title")) label->setPosition(320, h - 155.5f);
    if (m_rootWidget && !m_rootWidget->getChildByName("rank_frame")) {
        if (auto* frame = engine::ui::Scale9Sprite::create("chess_matchmap_new/match_rank_bk.png",
                                                           engine::Rect(90, 70, 20, 15))) {
            frame->setPreferredSize(engine::Size(640, h - 350));
            frame->setPosition(320, h / 2);
            frame->setName("rank_frame");
            m_rootWidget->addChild(frame, 1);
        }
    }
    if (Widget* list = getNodeByName("lv_rank")) {
        list->setContentSize(engine::Size(520, h - 470));
        list->setPosition(60, 240);
    }
}

void MatchLadderRankBase::requestRanksInfo(bool) {
    const int status = LoginModel::Get()->getLoginStatus();
    if (status == LOGIN_STATUS_LOGINED || status == LOGIN_STATUS_GUEST) clearHeadRequestForStyle();
}

void MatchLadderRankBase::clearHeadRequestForStyle() {
    DownloadManger* manager = DownloadManger::peekDownloadManger();
    for (auto* list : {&m_pending, &m_running}) {
        for (DownloadInfo* d : *list) {
            if (manager) manager->cancelTask(d->getRequest());
            d->release();
        }
        list->clear();
    }
}

void MatchLadderRankBase::setTabHead(Widget* row, unsigned int uin, const std::string& url) {
    if (!row) return;
    const std::string cached = NetDataLoader::getCachePath(url);
    if (!url.empty() && Utils::isFileExist(cached, true)) {
        if (engine::Sprite* head = Utils::getHeadSprite(engine::Sprite::create(cached))) {
            head->setPosition(46.5f, 54.5f);
            row->addChild(head);
        }
        return;
    }
    if (engine::Sprite* placeholder = engine::Sprite::create("game_Default_qie_head.png")) {
        placeholder->setTag(kPlaceholderTag);
        placeholder->setPosition(46.5f, 54.5f);
        row->addChild(placeholder);
    }
    if (url.empty() || m_pending.size() >= 10) return;
    DownloadRequestInfo* request = DownloadRequestInfo::create();
    request->id = uin;
    request->url = url;
    request->handler = this;
    DownloadInfo* info = DownloadInfo::create();
    info->setRequest(request);
    info->node = row;
    info->key = static_cast<int>(uin);
    info->retain();
    m_pending.push_back(info);
}

void MatchLadderRankBase::delayUpdateList(float) {
    for (DownloadInfo* d : m_pending) {
        DownloadManger::sharedDownloadManger()->addTask(d->getRequest());
        m_running.push_back(d);
    }
    m_pending.clear();
}

void MatchLadderRankBase::onDownloadFinish(unsigned int id, char* path) {
    for (auto it = m_running.begin(); it != m_running.end(); ++it) {
        DownloadInfo* d = *it;
        if (static_cast<unsigned int>(d->key) != id || !d->node) continue;
        if (engine::Sprite* head =
                path ? Utils::getHeadSprite(engine::Sprite::create(path)) : nullptr) {
            if (engine::Node* old = d->node->getChildByTag(kPlaceholderTag))
                old->removeFromParent();
            head->setPosition(52.5f, 54.5f);
            d->node->addChild(head);
        }
        d->release();
        m_running.erase(it);
        return;
    }
}

void MatchLadderRankBase::showShareButton(bool show) {
    const bool second = ShareManager::usesSecondMessenger(ShareManager::Get()->getLoginType());
    const std::pair<Widget*, const char*> shares[] = {{m_btnFriend, "fri"},
                                                      {m_btnCircle, "circle"}};
    for (const auto& [button, kind] : shares) {
        auto* b = dynamic_cast<engine::ui::Button*>(button);
        if (!b) continue;
        const std::string base =
            std::string("chess_gameover_common/button_") + (second ? "sv_" : "pim_") + kind + "_";
        b->loadTextures(base + "F.png", base + "P.png", base + "G.png");
        b->setVisible(show);
        b->setTouchEnabled(show);
    }
    updateBtn();
}

void MatchLadderRankBase::updateBtn() {
    if (m_btnShare) m_btnShare->setTouchEnabled(m_btnShare->isVisible());
}

MatchLadderRankScene* MatchLadderRankScene::create() {
    return createScene<MatchLadderRankScene>();
}

bool MatchLadderRankScene::init() {
    if (!initOverlay("chess_matchmap_new/chess_match_ladderrank_new.ExportJson")) return false;
    m_background = addFullScreenBackground("common_bg_new2.jpg");
    if (m_background) m_background->setVisible(false);
    return true;
}

void MatchLadderRankScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || !sender) return;
    if (sender == m_btnShare && !m_shareMode) {
        m_shareMode = true;
        m_btnShare->setVisible(false);
        m_btnShare->setTouchEnabled(false);
        if (m_background) m_background->setVisible(true);
        showShareButton(true);
    } else if (sender == m_btnReturn) {
        if (!m_shareMode) {
            removeFromParent();
            return;
        }
        m_shareMode = false;
        if (m_btnShare) {
            m_btnShare->setVisible(true);
            m_btnShare->setTouchEnabled(true);
        }
        if (m_background) m_background->setVisible(false);
        showShareButton(false);
    }
}

MatchLadderRankInfoScene* MatchLadderRankInfoScene::create() {
    return createScene<MatchLadderRankInfoScene>();
}

bool MatchLadderRankInfoScene::init() {
    if (!initOverlay("chess_matchmap_new/chess_match_ladderrank_info.ExportJson")) return false;
    if (auto* head = dynamic_cast<engine::ui::ImageView*>(getNodeByName("image_head")))
        head->loadTexture("defaultHead.png");
    return true;
}

void MatchLadderRankInfoScene::onBtnEventCallBack(engine::Ref* sender,
                                                  Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || !sender) return;
    if (sender == m_btnReturn && !m_closing) {
        m_closing = true;
        removeFromParent();
    }
}
