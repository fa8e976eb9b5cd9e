/*
 * Turns hex text into bytes and prints what they hold on the streams the caller passes in.
 * runKrodump reads the options, gathers the hex from the arguments or the input stream and has
 * parseKroHex convert it, then picks one of three printers: package, asRecord or fieldTree.
 * package reads the envelope and reuses the other two on its body, choosing the body's record from
 * the command table unless one was named. The printers catch the decoder's KroException and return
 * 1, so a malformed buffer ends in a message and a status.
 */
#include "Krodump.h"

#include <cctype>
#include <iterator>
#include <sstream>

#include "wire/KroRecordKinds.h"
#include "wire/ZorOdariCommProto.h"
#include "wire/tools/KroFieldDump.h"

namespace {

const char* const kUsage =
    "usage: krodump [--package] [--as RECORD] [--list] [HEX ...]\n"
    "  HEX        the buffer in hex (blanks, commas, colons, 0x and \\x are ignored);\n"
    "             read from standard input when no HEX is given\n"
    "  --package  decode a ZorOdariCommProto::TPackage, then its body\n"
    "  --as NAME  decode the buffer (with --package: the body) as the record NAME\n"
    "  --list     list the record names\n";

// Body records by command, as far as this tool knows them: the request the client sends,
// the server's reply, and the server's notice (message type 2).
struct CommandRecords {
    int cmd;
    // Null means no record is listed for that direction; bodyRecordFor then falls back on the
    // reply.
    const char* request;
    const char* reply;
    const char* notice;
};

// The names must match those findKroRecordKind knows: package skips the record view when the
// lookup gives null.
const CommandRecords kCommands[] = {
    {85001, nullptr, "TResponseLogin", nullptr},
    {85006, nullptr, "TResponseAreaList", nullptr},
    {85008, nullptr, "TResponseFriends", nullptr},
    {85009, "TRequestFriendsRank", "TResponseFriendsRank", nullptr},
    {85013, nullptr, "TResponseReportPVEResult", nullptr},
    {85018, "TRequestResource", "TResponseResource", nullptr},
    {85019, nullptr, "TResponseGetRelation", nullptr},
    {85024, nullptr, "TResponseGetLevelUserNum", nullptr},
    {86001, "TRequestSitDown", "TResponseSitDown", nullptr},
    {86003, nullptr, "TResponseReady", nullptr},
    {86004, nullptr, "TResponsePlay", nullptr},
    {86005, nullptr, "TGameEvent", "TGameEvent"},
    {86006, nullptr, "TRoomEvent", "TRoomEvent"},
    {86007, "TRequestTalkOnTable", "TResponseTalkOnTable", "TNotifyTalkOnTable"},
    {86008, nullptr, "TResponseSwitchWatch", nullptr},
    {89001, nullptr, "TNotifyEnergyValueChange", "TNotifyEnergyValueChange"},
    {89004, nullptr, "TResponseEnergyValueReward", nullptr},
    {89005, nullptr, "TResponseGetEnergyValue", nullptr},
    {89006, nullptr, "TResponseGetEnergyValueAskStatus", nullptr},
};

// The record the body most likely holds, and the one to try when it does not decode as that:
// replies may carry message type 0 just as requests do.
const char* bodyRecordFor(const ZorOdariCommProto::TMsgHead& head, const char** fallback) {
    *fallback = nullptr;
    // For 86007, type 2 gives TNotifyTalkOnTable, type 0 gives TRequestTalkOnTable with
    // TResponseTalkOnTable as fallback, and other types give the response. For 86008, with neither
    // request nor notice listed, every type gives TResponseSwitchWatch and no fallback.
    for (const CommandRecords& c : kCommands) {
        if (c.cmd != head.iCmd) continue;
        if (head.iMsgType == 2 && c.notice) return c.notice;
        if (head.iMsgType == 0 && c.request) {
            *fallback = c.reply;
            return c.request;
        }
        return c.reply;
    }
    return nullptr;
}

// A trial run without an output stream: only whether the decoder throws matters, and nothing is
// printed.
bool decodes(const nuv::KroRecordKind& kind, const char* data, unsigned len) {
    try {
        kind.decode(data, len, nullptr);
        return true;
    } catch (const nuv::KroException&) {
        return false;
    }
}

int fieldTree(const char* data, unsigned len, std::ostream& out, std::ostream& err) {
    try {
        // Writes straight to the output, so fields printed before a failure stay there.
        nuv::dumpKroFields(data, len, out);
    } catch (const nuv::KroException& e) {
        err << "krodump: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

int asRecord(const nuv::KroRecordKind& kind, const char* data, unsigned len, std::ostream& out,
             std::ostream& err) {
    // The record is decoded into a buffer first, so a failure halfway prints no partial record.
    // The finished text is then indented line by line inside the braces.
    std::ostringstream text;
    try {
        kind.decode(data, len, &text);
    } catch (const nuv::KroException& e) {
        err << "krodump: not a " << kind.name << ": " << e.what() << "\n";
        return 1;
    }
    out << kind.name << " {\n";
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);) out << '\t' << line << '\n';
    out << "}\n";
    return 0;
}

int package(const std::vector<char>& bytes, const nuv::KroRecordKind* bodyKind, std::ostream& out,
            std::ostream& err) {
    ZorOdariCommProto::TPackage p;
    try {
        nuv::KroInputStream<nuv::BufferReader> is(bytes.data(),
                                                  static_cast<unsigned>(bytes.size()));
        p.readFrom(is);
    } catch (const nuv::KroException& e) {
        err << "krodump: not a package: " << e.what() << "\n";
        return 1;
    }
    out << "ZorOdariCommProto::TPackage {\n";
    std::ostringstream text;
    p.display(text, 1);
    out << text.str() << "}\n";
    const std::vector<char>& body = p.stMsg.vecBody;
    // Bit 0 marks an enciphered body, whose bytes would make no sense as fields. The envelope was
    // still decoded, so this counts as success, and a record named with --as is not tried.
    if (p.iFlag & 1) {
        out << "body: " << body.size() << " bytes, enciphered with the session key\n";
        return 0;
    }
    out << "body fields (" << body.size() << " bytes):\n";
    int status = fieldTree(body.data(), static_cast<unsigned>(body.size()), out, err);
    // A record named by the user is used as it is; guessing happens only without one.
    if (!bodyKind) {
        const char* fallback = nullptr;
        const char* name = bodyRecordFor(p.stMsg.stHead, &fallback);
        if (name) bodyKind = nuv::findKroRecordKind(name);
        // The fallback replaces the request only when the body fails to decode as the request. It
        // gets no trial of its own: asRecord reports the error if it does not fit either.
        if (bodyKind && fallback &&
            !decodes(*bodyKind, body.data(), static_cast<unsigned>(body.size())))
            bodyKind = nuv::findKroRecordKind(fallback);
    }
    if (bodyKind) {
        out << "body as ";
        // Both statuses are 0 or 1, so the result is 1 if the field tree or the record failed.
        status |= asRecord(*bodyKind, body.data(), static_cast<unsigned>(body.size()), out, err);
    }
    return status;
}

}  // namespace

bool parseKroHex(const std::string& text, std::vector<char>& bytes) {
    // Holds the first digit of a pair, or -1 between bytes. Separators leave it alone, so "1 2"
    // gives the single byte 0x12.
    int hi = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c)) || c == ',' || c == ':') continue;
        // A prefix counts only between bytes. In "0x1F" the 0 and x are skipped, then 1 and F give
        // 1 * 16 + 15 = 31. In "10x2" the 0 completes the byte 0x10, and the x that follows is
        // refused.
        if ((c == '0' || c == '\\') && i + 1 < text.size() &&
            (text[i + 1] == 'x' || text[i + 1] == 'X') && hi < 0) {
            ++i;
            continue;
        }
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        if (hi < 0) {
            hi = v;
        } else {
            bytes.push_back(static_cast<char>(hi * 16 + v));
            hi = -1;
        }
    }
    // A digit left over means an odd count. Empty text passes with no bytes, and after a failure
    // the bytes already converted remain in the vector.
    return hi < 0;
}

int runKrodump(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err) {
    bool asPackage = false;
    const nuv::KroRecordKind* kind = nullptr;
    std::string hexText;
    // Kept apart from the text so that an empty HEX argument still counts as given and standard
    // input is not read.
    bool haveHex = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--package") {
            asPackage = true;
        } else if (a == "--as") {
            if (i + 1 == args.size()) {
                err << kUsage;
                return 2;
            }
            // The name is looked up at once, so an unknown record is reported before any input is
            // read.
            kind = nuv::findKroRecordKind(args[++i]);
            if (!kind) {
                err << "krodump: no record named " << args[i] << " (see --list)\n";
                return 2;
            }
        } else if (a == "--list") {
            for (const nuv::KroRecordKind& k : nuv::kKroRecordKinds) out << k.name << '\n';
            return 0;
        } else if (a == "-h" || a == "--help") {
            out << kUsage;
            return 0;
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            err << kUsage;
            return 2;
        } else {
            hexText += a;
            // The blank stops a 0 ending one argument from forming a prefix with an x starting the
            // next, yet a byte may still be split between two arguments.
            hexText += ' ';
            haveHex = true;
        }
    }
    if (!haveHex)
        hexText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::vector<char> bytes;
    if (!parseKroHex(hexText, bytes)) {
        err << "krodump: the input is not hex\n";
        return 2;
    }
    // Tested before the record kind because with --package that kind applies to the body, not to
    // the whole buffer.
    if (asPackage) return package(bytes, kind, out, err);
    if (kind) return asRecord(*kind, bytes.data(), static_cast<unsigned>(bytes.size()), out, err);
    return fieldTree(bytes.data(), static_cast<unsigned>(bytes.size()), out, err);
}
