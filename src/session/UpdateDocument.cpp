/*
 * Keeps the parser in a function-local static, built on first use, and counts each parse() call,
 * even without a parser.
 */
#include "session/UpdateDocument.h"

#include <utility>

namespace {
UpdateDocument::Parser& parser() {
    static UpdateDocument::Parser p;
    return p;
}
int g_parsed = 0;
}  // namespace

void UpdateDocument::setParser(Parser p) {
    parser() = std::move(p);
}

bool UpdateDocument::parse(const std::string& path) {
    ++g_parsed;
    return parser() ? parser()(path) : false;
}

int UpdateDocument::parsedCount() {
    return g_parsed;
}
