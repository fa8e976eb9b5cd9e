#pragma once
#include <vector>

#include "frame/Msg.h"

// The process-wide first-in first-out message queue. Engine thread only.
class ManageMsg {
  public:
    static ManageMsg* Get();
    virtual ~ManageMsg();

    // Appends a copy of the values; the data bytes are copied, so a stack buffer is fine.
    int appendMsg(int id, int len, unsigned char* data, unsigned int param);
    // Appends a copy of msg (and of its data); the caller keeps msg. Null appends nothing.
    int appendMsg(Msg* msg);
    int getMsgsCount() const;
    Msg* getMsg(int index) const;
    Msg* getLastMsg() const;
    int getMsgIndexOf(Msg* msg) const;
    // Puts msg itself before index (at the end when index is not below the count); the queue
    // takes ownership.
    void insertMsg(Msg* msg, int index);
    void setMsg(Msg* msg, int index);
    void removeMsg(int index);
    void removeMsg(Msg* msg);
    void removeMsgAll();

  private:
    ManageMsg() = default;
    std::vector<Msg*>* m_msgs = nullptr;
};
