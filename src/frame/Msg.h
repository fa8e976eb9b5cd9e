#pragma once

// One queued message. The queue owns the data of a queued record and frees it when the record
// leaves the queue; the destructor itself does not.
class Msg {
  public:
    Msg() = default;
    virtual ~Msg() = default;

    int id = 0;
    int len = 0;
    unsigned char* data = nullptr;
    unsigned int param = 0;
};
