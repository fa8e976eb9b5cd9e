#pragma once
// -Xcheck:jni complaints in a Java VM's output that concern our code. The JDK's own natives
// (fonts and pictures of java.desktop, for instance) draw complaints of their own that no
// change of ours can mend: a complaint whose native method lies in a JDK module is left out.
#include <regex>
#include <sstream>
#include <string>

namespace zorotest {

inline std::string ourJniWarnings(const std::string& vmOutput) {
    static const std::regex jdkFrame(R"(^\s+at [\w.$<>]+\((java|jdk)\.[\w.]+@)");
    std::istringstream in(vmOutput);
    std::string out, block;
    bool inBlock = false, firstFrameSeen = false, jdk = false;
    auto flush = [&] {
        if (inBlock && !jdk) out += block;
        block.clear();
        inBlock = false;
    };
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("WARNING", 0) == 0) {
            flush();
            inBlock = true;
            firstFrameSeen = false;
            jdk = false;
            block = line + "\n";
            continue;
        }
        if (!inBlock) continue;
        if (line.empty() || (line[0] != '\t' && line[0] != ' ')) {
            flush();
            continue;
        }
        block += line + "\n";
        if (!firstFrameSeen && line.find("at ") != std::string::npos) {
            firstFrameSeen = true;
            jdk = std::regex_search(line, jdkFrame);
        }
    }
    flush();
    return out;
}

}  // namespace zorotest
