/*
 * Stores messages as heap records in a vector that is itself made on first use and freed by
 * removeMsgAll(). Appending copies the record and its bytes, while inserting takes over the
 * caller's pointer; either way the queue later frees both record and data with delete and
 * delete[].
 */
#include "frame/ManageMsg.h"

#include <cstring>

ManageMsg* ManageMsg::Get() {
    static ManageMsg instance;
    return &instance;
}

ManageMsg::~ManageMsg() {
    removeMsgAll();
}

int ManageMsg::appendMsg(int id, int len, unsigned char* data, unsigned int param) {
    Msg tmp;
    tmp.id = id;
    tmp.len = len;
    tmp.data = data;
    tmp.param = param;
    return appendMsg(&tmp);
}

int ManageMsg::appendMsg(Msg* msg) {
    if (!msg) return 0;
    Msg* copy = new Msg();
    copy->id = msg->id;
    copy->len = msg->len;
    copy->param = msg->param;
    // With null data the copy keeps its len but has null data, so readers must test the pointer as
    // well as the length.
    if (msg->len > 0 && msg->data) {
        copy->data = new unsigned char[static_cast<size_t>(msg->len)];
        std::memcpy(copy->data, msg->data, static_cast<size_t>(msg->len));
    }
    if (!m_msgs) m_msgs = new std::vector<Msg*>();
    m_msgs->push_back(copy);
    return 1;
}

int ManageMsg::getMsgsCount() const {
    return m_msgs ? static_cast<int>(m_msgs->size()) : 0;
}

Msg* ManageMsg::getMsg(int index) const {
    if (index < 0 || index >= getMsgsCount()) return nullptr;
    return (*m_msgs)[static_cast<size_t>(index)];
}

Msg* ManageMsg::getLastMsg() const {
    return getMsg(getMsgsCount() - 1);
}

int ManageMsg::getMsgIndexOf(Msg* msg) const {
    if (!msg) return -1;
    for (int i = getMsgsCount() - 1; i >= 0; --i)
        if ((*m_msgs)[static_cast<size_t>(i)] == msg) return i;
    return -1;
}

void ManageMsg::insertMsg(Msg* msg, int index) {
    if (!msg) return;
    if (!m_msgs) m_msgs = new std::vector<Msg*>();
    if (index >= 0 && index < getMsgsCount())
        m_msgs->insert(m_msgs->begin() + index, msg);
    else
        m_msgs->push_back(msg);
}

// Within range the queue takes msg itself and frees the record it replaces; out of range it
// appends a copy and the caller's msg stays the caller's.
void ManageMsg::setMsg(Msg* msg, int index) {
    if (!msg) return;
    // A record already queued elsewhere moves, so that the queue never holds (and frees) it twice.
    int current = getMsgIndexOf(msg);
    if (current >= 0 && current != index && index >= 0 && index < getMsgsCount()) {
        m_msgs->erase(m_msgs->begin() + current);
        // Erasing an earlier record shifts the target down by one: moving record 1 to index 3 of
        // four leaves the target at index 2.
        if (current < index) --index;
    }
    if (index >= 0 && index < getMsgsCount()) {
        Msg*& slot = (*m_msgs)[static_cast<size_t>(index)];
        // Putting a record onto itself must stop here, or it would be freed and then stored again.
        if (slot == msg) return;
        delete[] slot->data;
        delete slot;
        slot = msg;
    } else {
        appendMsg(msg);
    }
}

void ManageMsg::removeMsg(int index) {
    if (index < 0 || index >= getMsgsCount()) return;
    Msg* msg = (*m_msgs)[static_cast<size_t>(index)];
    m_msgs->erase(m_msgs->begin() + index);
    delete[] msg->data;
    delete msg;
}

void ManageMsg::removeMsg(Msg* msg) {
    removeMsg(getMsgIndexOf(msg));
}

void ManageMsg::removeMsgAll() {
    // Goes from the back so that the remaining indexes stay valid and no records have to be
    // shifted.
    for (int i = getMsgsCount() - 1; i >= 0; --i) removeMsg(i);
    delete m_msgs;
    m_msgs = nullptr;
}
