/*
 * Drives SAXParser over text in memory and over files, and compares the callbacks it makes with an
 * expected list. Recorder is the delegate that turns each callback into a line of text, so that a
 * whole parse can be compared as one vector. A parser needs its delegate set before parse(), and
 * the file test also depends on the search paths of the shared FileUtils, which it saves and
 * restores.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/SAXParser.h"

namespace {

// Records every callback as one line: "<name a=v", ">name", "'text'".
class Recorder : public engine::SAXDelegator {
  public:
    std::vector<std::string> events;
    // Context pointer of the latest callback, kept to show that the parser passes one.
    void* lastCtx = nullptr;
    void startElement(void* ctx, const char* name, const char** atts) override {
        lastCtx = ctx;
        std::string e = "<";
        e += name;
        // The attributes come as one flat list, name then value, ended by a null pointer, so the
        // index moves by two.
        for (int i = 0; atts && atts[i]; i += 2) {
            e += ' ';
            e += atts[i];
            e += '=';
            e += atts[i + 1];
        }
        events.push_back(e);
    }
    void endElement(void* ctx, const char* name) override {
        lastCtx = ctx;
        std::string e = ">";
        e += name;
        events.push_back(e);
    }
    void textHandler(void* ctx, const char* s, int len) override {
        lastCtx = ctx;
        std::string e = "'";
        // The text is taken by its length, with no reliance on a closing zero byte.
        e.append(s, static_cast<size_t>(len));
        e += '\'';
        events.push_back(e);
    }
};

// The parser lives only for this call, so rec must own copies of all it is handed, which its
// strings do.
bool parseText(const std::string& xml, Recorder& rec) {
    engine::SAXParser parser;
    EXPECT_TRUE(parser.init("UTF-8"));
    parser.setDelegator(&rec);
    return parser.parse(xml.data(), xml.size());
}

TEST(SAXParserTest, ReportsElementsAttributesAndWholeTextInOrder) {
    Recorder rec;
    ASSERT_TRUE(
        parseText("<?xml version=\"1.0\"?>\n<Main k=\"v\" n=\"2\">RangeNum=3\r\nLow=1\n"
                  "<Ranged0>High=&amp;&#20013;</Ranged0><e/></Main>",
                  rec));
    // Expat hands text over line by line; the delegate sees it in one piece.
    std::vector<std::string> want = {"<Main k=v n=2",
                                     "'RangeNum=3\nLow=1\n'",
                                     "<Ranged0",
                                     "'High=&\xe4\xb8\xad'",
                                     ">Ranged0",
                                     "<e",
                                     ">e",
                                     ">Main"};
    // The \r\n of the source arrives as \n, as XML requires. Both references join the text around
    // them: 20013 is U+4E2D, the bytes e4 b8 ad. The empty element <e/> gives a start and an end.
    EXPECT_EQ(rec.events, want);
    EXPECT_NE(rec.lastCtx, nullptr);
}

TEST(SAXParserTest, RefusesBrokenAndHostileDocuments) {
    // Nested entities multiply: c is ten b, b is ten a and a is ten letters, so the short &c;
    // stands for 1000 characters. Each further level would make it ten times longer.
    const std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
        "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
        "<l>&c;</l>";
    // This entity takes its value from a local file, which a document must not be able to pull in.
    const std::string external =
        "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><l>&x;</l>";
    std::string deep;
    for (int i = 0; i < engine::SAXParser::MAX_DEPTH + 1; ++i) deep += "<a>";
    // In order: empty input, an unclosed element, a mismatched end tag, bytes that are not UTF-8,
    // text without an element, and two root elements, then the documents built above.
    const std::string cases[] = {
        "", "<a>", "<a></b>", "<a>\xff\xfe</a>", "text only", "<a/><b/>", laughs, external, deep};
    for (const std::string& xml : cases) {
        Recorder rec;
        engine::SAXParser parser;
        parser.setDelegator(&rec);
        // init() is not called here: parse() must refuse these and leave an error message without
        // it.
        EXPECT_FALSE(parser.parse(xml.data(), xml.size())) << xml.substr(0, 60);
        EXPECT_FALSE(parser.getLastError().empty());
    }
    engine::SAXParser parser;
    EXPECT_FALSE(parser.parse(nullptr, 10));
    // After a failed init() the parser refuses even the well-formed four bytes <a/>.
    EXPECT_FALSE(parser.init("EBCDIC"));
    EXPECT_FALSE(parser.parse("<a/>", 4));
}

TEST(SAXParserTest, DoctypeWithoutEntitiesIsAccepted) {
    Recorder rec;
    EXPECT_TRUE(
        parseText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC "
                  "\"-//Zoro//DTD LIST 1.0//EN\" \"http://example.invalid/x.dtd\">\n"
                  "<plist version=\"1.0\"><dict/></plist>",
                  rec));
    // The DOCTYPE makes no callback, so the first event is the root element.
    EXPECT_EQ(rec.events.front(), "<plist version=1.0");
}

TEST(SAXParserTest, ParsesFilesThroughTheSearchPaths) {
    // mkdtemp writes the chosen name over the six X characters, so this must be a writable array
    // and not a pointer to a literal.
    char dir[] = "/tmp/saxtestXXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/doc.xml";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is parsed.
    std::ofstream(path) << "<MIC><CurrVersion>V1.0.0.1</CurrVersion></MIC>";
    auto* files = engine::FileUtils::getInstance();
    const auto saved = files->getSearchPaths();
    files->setSearchPaths({std::string(dir) + "/"});

    Recorder byName, byPath, missing;
    engine::SAXParser parser;
    parser.setDelegator(&byName);
    // A std::string argument picks the overload that takes a file name; a pointer and a size are
    // parsed as the document itself.
    EXPECT_TRUE(parser.parse(std::string("doc.xml")));
    parser.setDelegator(&byPath);
    EXPECT_TRUE(parser.parse(path));
    EXPECT_EQ(byName.events, byPath.events);
    // Two starts, one text and two ends.
    EXPECT_EQ(byName.events.size(), 5u);
    parser.setDelegator(&missing);
    EXPECT_FALSE(parser.parse(std::string("nothing.xml")));
    EXPECT_TRUE(missing.events.empty());

    files->setSearchPaths(saved);
    // rmdir removes only an empty directory, so the file has to go first.
    std::remove(path.c_str());
    ::rmdir(dir);
}

}  // namespace
