/*
 * Feeds an XML document to expat and turns its callbacks into start, end and text calls on the
 * delegator. init has to accept an encoding before parse will work. The file version of parse
 * reads the file into memory and passes it to the other one, where a Run holds the state of that
 * single parse. A refusal inside a callback stops expat, and its reason comes back through feed
 * into m_lastError.
 */
#include "engine/SAXParser.h"

#include <expat.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/FileUtils.h"

namespace engine {

// expat keeps a pointer to this object as its user data, so it must stay at one address from begin
// until the parser is freed.
struct SAXParser::Run {
    SAXParser* owner = nullptr;
    XML_Parser parser = nullptr;
    std::string text;
    int depth = 0;
    std::string failure;

    ~Run() {
        if (parser) XML_ParserFree(parser);
    }

    // Keeps the first reason. Stopping makes XML_Parse return an error, and feed then leaves this
    // text in place of expat's general message about an aborted parse.
    void fail(const char* why) {
        if (failure.empty()) failure = why;
        XML_StopParser(parser, XML_FALSE);
    }

    // expat may deliver one stretch of text in several pieces, for instance around an entity such
    // as &amp;. They are gathered until a tag or the end of input, so "a&amp;b" reaches the
    // delegator as one call of length 3.
    void flushText() {
        if (text.empty()) return;
        if (owner->m_delegator)
            owner->m_delegator->textHandler(owner, text.data(), static_cast<int>(text.size()));
        text.clear();
    }

    static void onStart(void* data, const XML_Char* name, const XML_Char** atts) {
        Run* run = static_cast<Run*>(data);
        // Text before the tag belongs to the parent, so it has to be reported before the child
        // starts.
        run->flushText();
        // Counts first and compares after, so exactly MAX_DEPTH levels pass, and the element one
        // level deeper is refused before the delegator sees it.
        if (++run->depth > MAX_DEPTH) {
            run->fail("nesting too deep");
            return;
        }
        if (run->owner->m_delegator) run->owner->m_delegator->startElement(run->owner, name, atts);
    }

    static void onEnd(void* data, const XML_Char* name) {
        Run* run = static_cast<Run*>(data);
        run->flushText();
        --run->depth;
        if (run->owner->m_delegator) run->owner->m_delegator->endElement(run->owner, name);
    }

    static void onText(void* data, const XML_Char* s, int len) {
        Run* run = static_cast<Run*>(data);
        if (len <= 0) return;
        // Text is bounded by the document, but a document fed in pieces could still grow it.
        if (run->text.size() + static_cast<size_t>(len) > MAX_DOCUMENT_BYTES) {
            run->fail("text too long");
            return;
        }
        run->text.append(s, static_cast<size_t>(len));
    }

    // Entity declarations are what entity-expansion attacks are built from; no document this
    // parser reads needs them (a DOCTYPE line alone is fine).
    static void onEntityDecl(void* data, const XML_Char*, int, const XML_Char*, int,
                             const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
        static_cast<Run*>(data)->fail("entity declarations are not accepted");
    }

    bool begin(SAXParser* p) {
        owner = p;
        // An encoding given here takes precedence over the one in the document's own declaration.
        parser = XML_ParserCreate(p->m_encoding.c_str());
        if (!parser) return false;
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &Run::onStart, &Run::onEnd);
        XML_SetCharacterDataHandler(parser, &Run::onText);
        XML_SetEntityDeclHandler(parser, &Run::onEntityDecl);
        // Never fetch anything a document points at.
        XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
        return true;
    }

    bool feed(const char* data, size_t len, bool last) {
        if (XML_Parse(parser, data, static_cast<int>(len), last ? XML_TRUE : XML_FALSE) ==
            XML_STATUS_OK) {
            if (last) flushText();
            return failure.empty();
        }
        if (failure.empty()) {
            char where[64];
            std::snprintf(where, sizeof where, " at line %lu",
                          static_cast<unsigned long>(XML_GetCurrentLineNumber(parser)));
            failure = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + where;
        }
        return false;
    }
};

// Matches without regard to case and stores the listed spelling, so "utf-8" becomes "UTF-8".
// m_usable is cleared first, so a failed call also disables a parser that worked before.
bool SAXParser::init(const char* encoding) {
    static const char* const known[] = {"UTF-8", "UTF-16", "ISO-8859-1", "US-ASCII"};
    m_usable = false;
    if (!encoding) return false;
    for (const char* k : known) {
        if (strcasecmp(encoding, k) == 0) {
            m_encoding = k;
            m_usable = true;
        }
    }
    return m_usable;
}

bool SAXParser::parse(const char* xmlData, size_t dataLength) {
    m_lastError.clear();
    if (!m_usable) {
        m_lastError = "unknown encoding";
        return false;
    }
    if (!xmlData || dataLength == 0 || dataLength > MAX_DOCUMENT_BYTES) {
        m_lastError = dataLength ? "document too large" : "empty document";
        return false;
    }
    // Lives on the stack, so the expat parser is freed on every way out of this function.
    Run run;
    if (!run.begin(this)) {
        m_lastError = "out of memory";
        return false;
    }
    bool ok = run.feed(xmlData, dataLength, true);
    if (!ok) m_lastError = run.failure;
    return ok;
}

bool SAXParser::parse(const std::string& filename) {
    m_lastError.clear();
    const std::string path = FileUtils::getInstance()->fullPathForFilename(filename);
    struct stat st {};
    // Directories and pipes are turned away before fopen, which could wait on a pipe that has no
    // writer.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        m_lastError = "cannot open " + filename;
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > MAX_DOCUMENT_BYTES) {
        m_lastError = "document too large";
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) {
        m_lastError = "cannot open " + filename;
        return false;
    }
    std::string data(static_cast<size_t>(st.st_size), '\0');
    // The file may have changed since stat: read what is there, up to the bound.
    size_t got = std::fread(data.data(), 1, data.size(), f.get());
    // Cuts off the unread tail, which would otherwise be parsed as zero bytes. A file that has
    // become empty ends as "empty document" in the call below.
    data.resize(got);
    return parse(data.data(), data.size());
}

}  // namespace engine
