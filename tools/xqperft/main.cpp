// xqperft [--rules mailbox|point] FEN DEPTH
// Prints the number of leaves of the legal-move tree, alone on the last line of the output.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "PerftRules.h"

namespace {

// Always returns 2, so main can report a problem and leave in one statement; null prints the usage
// alone.
int usage(const char* why) {
    if (why) std::fprintf(stderr, "xqperft: %s\n", why);
    std::fprintf(stderr, "usage: xqperft [--rules %s] FEN|startpos DEPTH\n",
                 PerftRuleNames().c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string rules = "mailbox";
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rules") {
            if (i + 1 >= argc) return usage("--rules needs a name");
            rules = argv[++i];
        } else if (arg.rfind("--rules=", 0) == 0) {
            // Skips the eight characters of "--rules=". When the option is repeated, the last one
            // wins.
            rules = arg.substr(8);
        } else if (arg == "-h" || arg == "--help") {
            return usage(nullptr);
        } else {
            // Unknown words are kept, which lets the lone "-" fields of a FEN through.
            rest.push_back(arg);
        }
    }
    if (rest.size() < 2) return usage("a position and a depth are needed");

    // The depth is the last word; the words before it make up the FEN, quoted or not.
    char* endp = nullptr;
    const long depth = std::strtol(rest.back().c_str(), &endp, 10);
    // An empty word needs its own test, since strtol would read it as a complete 0. "3x" fails
    // because parsing stops at the x, and a number too large for long is clamped and so exceeds
    // 20.
    if (rest.back().empty() || *endp != '\0' || depth < 0 || depth > 20)
        return usage(("bad depth '" + rest.back() + "'").c_str());
    std::string fen;
    // Stops before the last word, the depth, and rejoins the others with single blanks.
    for (size_t i = 0; i + 1 < rest.size(); ++i) {
        if (!fen.empty()) fen += ' ';
        fen += rest[i];
    }

    const PerftRuleSet* ruleSet = FindPerftRules(rules);
    if (!ruleSet) return usage(("unknown rule set '" + rules + "'").c_str());
    // A listed rule set may have no counter; calling through the null pointer would crash.
    if (!ruleSet->count) {
        std::fprintf(stderr, "xqperft: the %s rules are not available in this build\n",
                     ruleSet->name);
        return 2;
    }

    XqFenBoard board;
    std::string error;
    if (!ParseXqFen(fen, board, &error)) return usage(("bad FEN: " + error).c_str());

    const auto start = std::chrono::steady_clock::now();
    std::uint64_t leaves = 0;
    if (!ruleSet->count(board, static_cast<int>(depth), leaves, error)) {
        std::fprintf(stderr, "xqperft: %s\n", error.c_str());
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Timing goes to standard error so that standard output carries the count alone. A run too
    // short for the clock to measure shows a rate of 0 instead of dividing by zero.
    std::fprintf(stderr, "%s perft(%ld): %.3f s, %.1f M leaves/s\n", ruleSet->name, depth, seconds,
                 seconds > 0 ? static_cast<double>(leaves) / seconds / 1e6 : 0.0);
    std::printf("%llu\n", static_cast<unsigned long long>(leaves));
    return 0;
}
