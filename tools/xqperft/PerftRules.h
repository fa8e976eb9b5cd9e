#pragma once
// The rule sets xqperft can count with, chosen by --rules.
#include <cstdint>
#include <string>
#include <string_view>

#include "xqengine/XqFen.h"

// Counts the leaves of the legal-move tree of `board` to `depth`; false (with a reason in
// `error`) when the rule set cannot take the position.
using PerftCounter = bool (*)(const XqFenBoard& board, int depth, std::uint64_t& leaves,
                              std::string& error);

struct PerftRuleSet {
    const char* name;
    PerftCounter count;  // null: named but not built yet
};

// The rule set of that name, or null.
const PerftRuleSet* FindPerftRules(std::string_view name);
// "mailbox|point|...", for the usage text.
std::string PerftRuleNames();

bool PerftMailbox(const XqFenBoard& board, int depth, std::uint64_t& leaves, std::string& error);
// The point-board rules (CXQGame): moves it lists and accepts, perpetual rules left out.
bool PerftPoint(const XqFenBoard& board, int depth, std::uint64_t& leaves, std::string& error);
