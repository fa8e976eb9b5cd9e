#pragma once
// An invitation (or energy request) brought by a platform wake-up, kept until the start-up
// flow or the platform login manager acts on it. Engine thread only.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class InviteModel {
  public:
    static InviteModel* Get();
    virtual ~InviteModel();

    // From a wake-up record (open id, platform, message extension, extra pairs): takes the
    // invitation text and empties it inside the record, so no stored copy carries it.
    template <typename Wakeup>
    void parseInviteInfo(Wakeup& wakeup) {
        m_wakeupOpenId = wakeup.open_id;
        m_wakeupPlatform = wakeup.platform;
        std::string text;
        if (wakeup.platform == 1) {
            text = wakeup.messageExt;
            wakeup.messageExt.clear();
        } else if (wakeup.platform == 2) {
            for (auto& pair : wakeup.extInfo) {
                if (pair.key != "platformdata") continue;
                text = pair.value;
                pair.value.clear();
            }
        }
        if (!text.empty()) fromString(text);
    }
    void fromString(const std::string& text);
    bool hasInviteInfo() const;
    bool hasInviteToGame() const;
    void clearWakeupInviteInfo();
    void setWakeupOpenId(const std::string& text) { m_wakeupOpenId = text; }
    const std::string& getWakeupOpenId() const { return m_wakeupOpenId; }
    int getWakeupPlatform() const { return m_wakeupPlatform; }
    static std::string genInviteInfo(unsigned int uin, int platform, int zone, int table,
                                     const std::string& password, int seat);

    unsigned int getUin() const { return m_uin; }
    int getPlatform() const { return m_platform; }
    short getZone() const { return m_zone; }
    short getTable() const { return m_table; }
    const std::string& getPassword() const { return m_password; }
    short getSeat() const { return m_seat; }
    int getKind() const { return m_kind; }
    int64_t getTime() const { return m_time; }
    const std::string& getOpenId() const { return m_openId; }

  private:
    InviteModel();
    InviteModel(const InviteModel&) = delete;
    InviteModel& operator=(const InviteModel&) = delete;

    unsigned int m_uin = 0;
    int m_platform = -1;
    short m_zone = -1;
    short m_table = -1;
    std::string m_password;
    short m_seat = -1;
    std::string m_wakeupOpenId;
    int m_wakeupPlatform = 0;
    std::string m_openId;
    std::string m_spare;
    int m_kind = -1;
    int64_t m_time = 0;
};
