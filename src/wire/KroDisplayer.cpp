#include "wire/KroDisplayer.h"

#include <cstdio>

namespace nuv {

void KroDisplayer::ps(const char* name) {
    for (int i = 0; i < _level; ++i) *_os << '\t';
    if (name) *_os << name << ": ";
}

KroDisplayer& KroDisplayer::display(char c, const char* name) {
    ps(name);
    *_os << c << '\n';
    return *this;
}

KroDisplayer& KroDisplayer::display(bool b, const char* name) {
    ps(name);
    *_os << (b ? 'T' : 'F') << '\n';
    return *this;
}

KroDisplayer& KroDisplayer::display(short v, const char* name) {
    ps(name);
    *_os << v << '\n';
    return *this;
}

KroDisplayer& KroDisplayer::display(int v, const char* name) {
    ps(name);
    *_os << v << '\n';
    return *this;
}

KroDisplayer& KroDisplayer::display(unsigned int v, const char* name) {
    ps(name);
    *_os << v << '\n';
    return *this;
}

KroDisplayer& KroDisplayer::display(long long v, const char* name) {
    ps(name);
    *_os << v << '\n';
    return *this;
}

KroDisplayer& KroDisplayer::display(const std::string& s, const char* name) {
    ps(name);
    *_os << s << '\n';
    return *this;
}

KroDisplayer& KroDisplayer::display(const std::vector<char>& bytes, const char* name) {
    ps(name);
    *_os << bytes.size() << ", [";
    char hex[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(bytes[i]));
        if (i) *_os << ' ';
        *_os << hex;
    }
    *_os << "]\n";
    return *this;
}

}  // namespace nuv
