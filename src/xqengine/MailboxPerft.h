#pragma once
// Leaf count of the legal-move tree of the mailbox rules: moves that GenerateMoves lists and
// MakeMove accepts.
#include <cstdint>

struct PositionStruct;

std::uint64_t MailboxPerft(PositionStruct& pos, int depth);
