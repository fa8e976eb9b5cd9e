/*
 * Turns property-list XML into a tree of Value nodes through expat callbacks. The parse function
 * feeds the whole text to a Parser, whose start and end handlers keep a stack of open containers
 * and ask slot for the place of each new value. The first error stops the parse, and the tree
 * reaches the caller only on full success. The accessors on Value then read nodes leniently,
 * giving a default instead of failing.
 */
#include "PlistValue.h"

#include <expat.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace engine::plist {

namespace {

constexpr size_t kMaxDepth = 32;
constexpr size_t kMaxValues = 1 << 20;

struct Parser {
    Value root;
    bool haveRoot = false;
    // These pointers lead into the vectors of parent values. They stay valid because only the
    // innermost container grows, so a reallocation moves closed siblings and not an open
    // container.
    std::vector<Value*> stack;  // open containers
    // Runs parallel to the stack, with one entry per open container. The optional tells an empty
    // key from no key at all.
    std::vector<std::optional<std::string>> pendingKeys;
    std::string chars;
    std::string element;  // open leaf element
    bool inKey = false;
    bool inPlist = false;
    size_t values = 0;
    std::string error;
    XML_Parser xml = nullptr;

    // Keeps the first reason. Expat may still deliver some callbacks after being stopped, which is
    // why start and end return at once when an error is set.
    void stop(const char* why) {
        if (error.empty()) error = why;
        XML_StopParser(xml, XML_FALSE);
    }

    // Where a new value goes: the top-level slot, an array, or under the pending key.
    Value* slot() {
        // Containers count as well as leaves, and the value numbered 1048577 is the first to be
        // refused.
        if (++values > kMaxValues) {
            stop("too many values");
            return nullptr;
        }
        if (stack.empty()) {
            if (haveRoot) {
                stop("more than one top-level value");
                return nullptr;
            }
            haveRoot = true;
            return &root;
        }
        Value* parent = stack.back();
        if (parent->type == Value::Type::ARRAY) {
            parent->values.emplace_back();
            return &parent->values.back();
        }
        std::optional<std::string>& key = pendingKeys[stack.size() - 1];
        if (!key) {
            stop("dictionary value without a key");
            return nullptr;
        }
        parent->keys.push_back(std::move(*key));
        parent->values.emplace_back();
        // Clearing the key makes each one serve a single value, so a second value in a row is an
        // error.
        key.reset();
        return &parent->values.back();
    }

    void start(const char* name) {
        if (!error.empty()) return;
        // Leaves and keys hold text only. The element name stays set until the closing tag, even
        // for true and false, so that this check covers them too.
        if (!element.empty() || inKey) return stop("element inside a leaf");
        if (std::strcmp(name, "plist") == 0) {
            if (inPlist || haveRoot) return stop("nested plist");
            inPlist = true;
            return;
        }
        if (std::strcmp(name, "key") == 0) {
            if (stack.empty() || stack.back()->type != Value::Type::DICT)
                return stop("key outside a dictionary");
            inKey = true;
            chars.clear();
            return;
        }
        if (std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0) {
            // Checked before slot is called, so that a refused container leaves no node behind; 32
            // may be open at once and the next one fails.
            if (stack.size() >= kMaxDepth) return stop("nested too deep");
            Value* v = slot();
            if (!v) return;
            v->type = name[0] == 'd' ? Value::Type::DICT : Value::Type::ARRAY;
            stack.push_back(v);
            pendingKeys.resize(stack.size());
            pendingKeys.back().reset();
            return;
        }
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            // A boolean is complete at its opening tag, whereas the other leaves wait for their
            // text and take their slot in end.
            Value* v = slot();
            if (!v) return;
            v->type = Value::Type::BOOLEAN;
            v->boolean = name[0] == 't';
            element = name;
            return;
        }
        static const std::pair<const char*, Value::Type> leaves[] = {
            {"string", Value::Type::STRING},
            {"integer", Value::Type::INTEGER},
            {"real", Value::Type::REAL},
            {"data", Value::Type::DATA},
            {"date", Value::Type::DATE}};
        for (const auto& [leaf, type] : leaves) {
            if (std::strcmp(name, leaf) == 0) {
                element = name;
                // Expat may hand over one text in several pieces, so the buffer is emptied here
                // and appended to until the closing tag.
                chars.clear();
                return;
            }
        }
        stop("unknown element");
    }

    void end(const char* name) {
        if (!error.empty()) return;
        if (std::strcmp(name, "plist") == 0) {
            inPlist = false;
            return;
        }
        if (inKey) {
            inKey = false;
            // A second key before any value replaces the first, and a key still pending when its
            // dictionary closes is dropped.
            pendingKeys[stack.size() - 1] = chars;
            return;
        }
        if (std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0) {
            if (!stack.empty()) {
                stack.pop_back();
                pendingKeys.resize(stack.size());
            }
            return;
        }
        if (element == "true" || element == "false") {
            element.clear();
            return;
        }
        if (!element.empty()) {
            Value* v = slot();
            if (!v) return;
            if (element == "string")
                v->type = Value::Type::STRING;
            else if (element == "integer")
                v->type = Value::Type::INTEGER;
            else if (element == "real")
                v->type = Value::Type::REAL;
            else if (element == "data")
                v->type = Value::Type::DATA;
            else
                v->type = Value::Type::DATE;
            v->text = std::move(chars);
            chars.clear();
            element.clear();
        }
    }
};

}  // namespace

const Value* Value::find(const std::string& key) const {
    if (type != Type::DICT) return nullptr;
    // A linear search, so with duplicate keys the first one wins. The pointer refers into this
    // Value and lasts only as long as its values vector is unchanged.
    for (size_t i = 0; i < keys.size() && i < values.size(); ++i)
        if (keys[i] == key) return &values[i];
    return nullptr;
}

std::string Value::asString() const {
    if (type == Type::BOOLEAN) return boolean ? "true" : "false";
    return text;
}

double Value::asNumber() const {
    if (type == Type::BOOLEAN) return boolean ? 1 : 0;
    if (text.empty()) return 0;
    char* end = nullptr;
    double d = std::strtod(text.c_str(), &end);
    // Text that does not start with a number gives 0, while "12px" gives 12. NaN is the one value
    // unequal to itself, and it becomes 0 too.
    return d == d ? d : 0;
}

bool Value::asBool() const {
    if (type == Type::BOOLEAN) return boolean;
    return asNumber() != 0 || text == "true";
}

bool parse(const std::string& xml, Value& out, std::string* error) {
    // Reset first, so a failed parse leaves an empty value of type NONE and not the caller's old
    // content.
    out = Value();
    Parser p;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser) return false;
    p.xml = parser;
    XML_SetUserData(parser, &p);
    XML_SetElementHandler(
        parser,
        [](void* ud, const XML_Char* name, const XML_Char**) {
            static_cast<Parser*>(ud)->start(name);
        },
        [](void* ud, const XML_Char* name) { static_cast<Parser*>(ud)->end(name); });
    XML_SetCharacterDataHandler(parser, [](void* ud, const XML_Char* s, int len) {
        auto* pp = static_cast<Parser*>(ud);
        if (pp->inKey || !pp->element.empty()) pp->chars.append(s, static_cast<size_t>(len));
    });
    // No document type can pull in entities from outside.
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    // The limit of 16777216 bytes also keeps the size within the int that XML_Parse takes.
    if (xml.size() > (16u << 20)) {
        XML_ParserFree(parser);
        if (error) *error = "too large";
        return false;
    }
    bool ok =
        XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), XML_TRUE) == XML_STATUS_OK;
    // A stop from a handler makes XML_Parse fail as well, so expat's own message is used only when
    // no reason was recorded. It has to be read before the parser is freed.
    if (!ok && p.error.empty()) p.error = XML_ErrorString(XML_GetErrorCode(parser));
    XML_ParserFree(parser);
    // Well-formed XML can still hold no value, as an empty plist element does, and that counts as
    // failure.
    if (!ok || !p.error.empty() || !p.haveRoot) {
        if (error) *error = p.error.empty() ? "no value" : p.error;
        return false;
    }
    out = std::move(p.root);
    return true;
}

}  // namespace engine::plist
