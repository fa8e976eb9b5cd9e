#pragma once
// -Xcheck:jni complaints in a Java VM's output that concern our code. The JDK's own natives
// (fonts and pictures of java.desktop, for instance) draw complaints of their own that no
// change of ours can mend: a complaint whose native method lies in a JDK module is left out.
#include <sstream>
#include <string>

namespace zorotest {

// A stack frame in a JDK module: "at sun.font.X.f(java.desktop@17.0.15/X.java:1)".
inline bool isJdkFrame(const std::string& line) {
    const size_t open = line.find('(');
    if (open == std::string::npos) return false;
    const std::string module = line.substr(open + 1, line.find_first_of("/)", open) - open - 1);
    return (module.rfind("java.", 0) == 0 || module.rfind("jdk.", 0) == 0) &&
           module.find('@') != std::string::npos;
}

inline std::string ourJniWarnings(const std::string& vmOutput) {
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
            jdk = isJdkFrame(line);
        }
    }
    flush();
    return out;
}

}  // namespace zorotest
