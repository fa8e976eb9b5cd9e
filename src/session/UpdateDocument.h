#pragma once
// Where the session hands a stored update document for parsing.
#include <functional>
#include <string>

class UpdateDocument {
  public:
    using Parser = std::function<bool(const std::string& path)>;
    // The update helper registers its parser; without one a document is only stored.
    static void setParser(Parser parser);
    static bool parse(const std::string& path);
    // How many documents were handed over (for tests).
    static int parsedCount();
};
