#pragma once

class Msg;

// The global handler: sees every message after the scenes.
class MsgHandle {
  public:
    static MsgHandle* Get();
    virtual ~MsgHandle() = default;
    // The result is not used by the dispatcher.
    virtual int execute(Msg* msg);

  protected:
    MsgHandle() = default;
};
