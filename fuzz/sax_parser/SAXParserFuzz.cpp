// XML documents come from the game server and from downloaded resources: any bytes must parse
// or fail cleanly, with starts and ends balanced for the delegate.
#include <cstdint>
#include <cstdlib>

#include "engine/SAXParser.h"

namespace {
class Balance : public engine::SAXDelegator {
  public:
    int depth = 0;
    void startElement(void*, const char* name, const char**) override {
        if (!name) std::abort();
        if (++depth > engine::SAXParser::MAX_DEPTH) std::abort();
    }
    void endElement(void*, const char*) override {
        if (--depth < 0) std::abort();
    }
    void textHandler(void*, const char* s, int len) override {
        if (!s || len <= 0) std::abort();
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Balance b;
    engine::SAXParser parser;
    parser.setDelegator(&b);
    bool ok = parser.parse(reinterpret_cast<const char*>(data), size);
    if (ok && b.depth != 0) std::abort();
    return 0;
}
