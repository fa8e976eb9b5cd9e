#include "frame/MsgHandle.h"

MsgHandle* MsgHandle::Get() {
    static MsgHandle instance;
    return &instance;
}

int MsgHandle::execute(Msg*) {
    return 0;
}
