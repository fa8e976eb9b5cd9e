#include "single/SingleBaseGame.h"

SingleBaseGame::~SingleBaseGame() {
    // A search still running for this scene must not report to it once it is gone.
    CXQAI::CancelReport(this);
}

void SingleBaseGame::onExit() {
    CXQAI::CancelReport(this);
    BaseScene::onExit();
}

void SingleBaseGame::setResponseMove(bool response) {
    m_responseMove.store(response);
}
