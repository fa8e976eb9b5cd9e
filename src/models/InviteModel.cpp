/*
 * Holds the one pending invitation and converts it from and to dash-separated text.
 * parseInviteInfo() in the header takes the text out of a wake-up record and hands it to
 * fromString(), which fills the fields by position; hasInviteInfo() and hasInviteToGame() then
 * tell callers whether there is something to act on. clearWakeupInviteInfo() returns to the
 * "nothing pending" state.
 */
#include "models/InviteModel.h"

#include <charconv>

#include "util/Utils.h"

namespace {

// Leaves out unchanged when the piece is empty, does not start with a number or overflows, so the
// caller's default survives. Parsing stops at the first non-digit: "12a" gives 12.
template <typename T>
void readNumber(const std::string& piece, T& out) {
    long long v = 0;
    auto res = std::from_chars(piece.data(), piece.data() + piece.size(), v);
    if (res.ec == std::errc()) out = static_cast<T>(v);
}

}  // namespace

InviteModel* InviteModel::Get() {
    static InviteModel instance;
    return &instance;
}

InviteModel::InviteModel() {
    clearWakeupInviteInfo();
}

InviteModel::~InviteModel() = default;

void InviteModel::clearWakeupInviteInfo() {
    m_uin = 0;
    m_platform = -1;
    m_zone = -1;
    m_table = -1;
    m_seat = -1;
    m_kind = -1;
    m_time = 0;
    m_password.clear();
    m_openId.clear();
    m_spare.clear();
}

void InviteModel::fromString(const std::string& text) {
    // Differs from the cleared value 0 on purpose of the checks below: a text whose first piece is
    // no number still counts in hasInviteInfo().
    m_uin = 0xFFFFFFFFu;
    m_platform = -1;
    m_zone = -1;
    m_table = -1;
    m_seat = -1;
    m_kind = -1;
    m_openId.clear();
    m_time = 0;
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t dash = text.find('-', start);
        // The last piece has no dash after it and runs to the end of the text. Two dashes in a row
        // give an empty piece, so later positions do not shift.
        pieces.push_back(text.substr(start, dash == std::string::npos ? dash : dash - start));
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    for (size_t i = 0; i < pieces.size() && i < 9; ++i) {
        const std::string& p = pieces[i];
        switch (i) {
            case 0: {
                unsigned long long v = 0;
                auto res = std::from_chars(p.data(), p.data() + p.size(), v);
                if (res.ec == std::errc()) m_uin = static_cast<unsigned int>(v);
                break;
            }
            case 1:
                readNumber(p, m_platform);
                break;
            case 2:
                readNumber(p, m_zone);
                break;
            case 3:
                readNumber(p, m_table);
                break;
            case 4:
                m_password = p;
                break;
            case 5:
                readNumber(p, m_seat);
                break;
            case 6:
                readNumber(p, m_kind);
                break;
            case 7:
                readNumber(p, m_time);
                break;
            default:
                m_openId = p;
                break;
        }
    }
    // Replaces piece 8, which the split would have cut at the first dash inside the open id.
    if (pieces.size() >= 9) m_openId = Utils::splitFindOpenidString(text, "-");
}

// One field off its cleared value is enough here, while hasInviteToGame() needs all of uin, zone,
// table and seat, with a zone above 0.
bool InviteModel::hasInviteInfo() const {
    return m_uin != 0 || m_platform >= 0 || m_zone >= 0 || m_table >= 0 || m_seat >= 0;
}

bool InviteModel::hasInviteToGame() const {
    return m_uin != 0 && m_zone > 0 && m_table >= 0 && m_seat >= 0;
}

std::string InviteModel::genInviteInfo(unsigned int uin, int platform, int zone, int table,
                                       const std::string& password, int seat) {
    return std::to_string(uin) + "-" + std::to_string(platform) + "-" + std::to_string(zone) + "-" +
           std::to_string(table) + "-" + password + "-" + std::to_string(seat);
}
