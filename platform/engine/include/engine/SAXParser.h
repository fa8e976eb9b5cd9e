#pragma once
// Event-driven XML reading on expat. The delegate hears every element start and end and the
// text between them; consecutive pieces of text arrive as one call, before the next start or
// end, so a delegate sees an element's text whole (expat alone splits it at line ends).
#include <cstddef>
#include <string>

namespace engine {

class SAXDelegator {
  public:
    virtual ~SAXDelegator() = default;
    // atts: name, value, name, value, ..., null.
    virtual void startElement(void* ctx, const char* name, const char** atts) = 0;
    virtual void endElement(void* ctx, const char* name) = 0;
    // s is not NUL-terminated; len bytes of UTF-8.
    virtual void textHandler(void* ctx, const char* s, int len) = 0;
};

class SAXParser {
  public:
    // Documents are read whole only up to this size; larger ones fail.
    static constexpr size_t MAX_DOCUMENT_BYTES = 16u << 20;
    // Deeper nesting stops the parse (no delegate has to cope with unbounded depth).
    static constexpr int MAX_DEPTH = 512;

    SAXParser() = default;
    SAXParser(const SAXParser&) = delete;
    SAXParser& operator=(const SAXParser&) = delete;

    // The document's encoding when it declares none: "UTF-8", "UTF-16", "ISO-8859-1" or
    // "US-ASCII"; false (and the parser unusable) for anything else.
    bool init(const char* encoding);
    void setDelegator(SAXDelegator* delegator) { m_delegator = delegator; }

    // True when the whole document was well-formed. Callbacks already made stay made.
    bool parse(const char* xmlData, size_t dataLength);
    // A packaged or absolute file, looked up through FileUtils.
    bool parse(const std::string& filename);

    // Where the last failure happened, for logs: "" after success.
    const std::string& getLastError() const { return m_lastError; }

  private:
    struct Run;
    bool m_usable = true;
    std::string m_encoding = "UTF-8";
    SAXDelegator* m_delegator = nullptr;
    std::string m_lastError;
};

}  // namespace engine
