#pragma once
// The moves and offers of an online game: encodes the client's six commands into the play
// request and decodes the server's records of the game-event push into the board scene's game
// events. Keeps the one-shot 10 s time-out of a sent move. Engine thread only.
#include <string>

#include "engine/Ref.h"
#include "session/GameMsgScene.h"
#include "wire/InTableRecord.h"

class GameMsg : public engine::Ref {
  public:
    // The client's commands (the numbers live with the record layouts in wire/InTableRecord.h).
    enum : unsigned char {
        CS_MOVE = intable::kMove,
        CS_GIVE_UP = intable::kGiveUp,
        CS_REQ_PEACE = intable::kReqPeace,
        CS_ANSWER_PEACE = intable::kAnswerPeace,
        CS_REQ_REGRET = intable::kReqRegret,
        CS_ANSWER_REGRET = intable::kAnswerRegret,
    };
    static constexpr float kMoveTimeout = 10.0f;

    explicit GameMsg(GameMsgScene* scene);
    ~GameMsg() override;

    // One server record (the data of MSG_GAME_EVENT); 0 without a record or a scene, else 1.
    // A record too short for its type is dropped.
    int executeGameMsg(int param, int length, const void* bytes);

    void sendCSMsg_Move(unsigned char man, unsigned char targetMan, unsigned char fromX,
                        unsigned char fromY, unsigned char toX, unsigned char toY);
    void sendCSMsg_GiveUp();
    void sendCSMsg_ReqPeace();
    void sendCSMsg_AnswerPeace(bool answer);
    void sendCSMsg_ReqRegret();
    void sendCSMsg_AnswerRegret(bool answer);
    void sendCSMsg_ReqReplay(int seconds, const std::string& text, bool showDialog);
    void sendCSMsg_ReconnectReplay(int seconds, const std::string& text, bool showDialog);
    void sendCSMsg_MoveTimeout(float dt);

    bool isMoveTimeoutPending() const;
    // Bytes a record of this type must hold (0: type not handled).
    static int minimumLength(unsigned char type);

  private:
    void sendBodiless(unsigned char command);
    void sendAnswer(unsigned char command, bool answer);
    void cancelMoveTimeout();
    int moveOf(int fromX, int fromY, int toX, int toY);

    GameMsgScene* m_scene;
};
