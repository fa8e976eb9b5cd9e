/*
 * Writes scalars, strings and byte arrays as indented text lines. The scalar and string overloads
 * go through line, which has ps put the tabs and name first; the byte array builds its own line
 * from its size and hex pairs.
 */
#include "wire/KroDisplayer.h"

#include <cstdio>

namespace nuv {

void KroDisplayer::ps(const char* name) {
    for (int i = 0; i < _level; ++i) *_os << '\t';
    if (name) *_os << name << ": ";
}

template <typename T>
KroDisplayer& KroDisplayer::line(const T& v, const char* name) {
    ps(name);
    *_os << v << '\n';
    return *this;
}

KroDisplayer& KroDisplayer::display(char c, const char* name) {
    return line(c, name);
}
KroDisplayer& KroDisplayer::display(bool b, const char* name) {
    // Passed on as a char, so the line shows a letter and not 1 or 0.
    return line(b ? 'T' : 'F', name);
}
KroDisplayer& KroDisplayer::display(short v, const char* name) {
    return line(v, name);
}
KroDisplayer& KroDisplayer::display(int v, const char* name) {
    return line(v, name);
}
KroDisplayer& KroDisplayer::display(unsigned int v, const char* name) {
    return line(v, name);
}
KroDisplayer& KroDisplayer::display(long long v, const char* name) {
    return line(v, name);
}
KroDisplayer& KroDisplayer::display(const std::string& s, const char* name) {
    return line(s, name);
}

KroDisplayer& KroDisplayer::display(const std::vector<char>& bytes, const char* name) {
    ps(name);
    *_os << bytes.size() << ", [";
    char hex[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Without the unsigned cast a negative char would widen with its sign: -1 would format as
        // ffffffff and be cut to fff instead of giving ff.
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(bytes[i]));
        if (i) *_os << ' ';
        *_os << hex;
    }
    *_os << "]\n";
    return *this;
}

}  // namespace nuv
