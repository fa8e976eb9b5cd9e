/*
 * Answers membership questions from one 32-bit flag word by testing fixed bits.
 */
#pragma once
// A player's membership flag word.
#include <cstdint>

class VIPHelper {
  public:
    explicit VIPHelper(uint32_t flags = 0) : m_flags(flags) {}
    uint32_t getFlags() const { return m_flags; }
    void setFlags(uint32_t flags) { m_flags = flags; }
    bool isNormalVip() const { return (m_flags & 0x80u) != 0; }
    bool isYearVip() const { return (m_flags & 0x800000u) != 0; }
    // All three bits must be set, so 0x400080 is luxury but not expand, while 0x500080 is both.
    bool isExpandVip() const { return (m_flags & 0x500080u) == 0x500080u; }
    bool isLuxury() const { return (m_flags & 0x400080u) == 0x400080u; }
    bool isVip() const { return isNormalVip() || isYearVip() || isExpandVip() || isLuxury(); }

  private:
    uint32_t m_flags;
};
