/*
 * Prints values to a stream at a fixed tab depth and returns the displayer, so that calls can be
 * chained. Records and lists recurse: a record is handed the stream and a deeper level to print
 * its own fields, while a list prints its elements through an inner displayer.
 */
#pragma once
// Indented text dump of records, for debugging: one "name: value" line per field, nested
// records in braces, lists with their count.
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "wire/KroStream.h"

namespace nuv {

class KroDisplayer {
  public:
    explicit KroDisplayer(std::ostream& os, int level = 0) : _os(&os), _level(level) {}

    // `level` tabs, then "name: " when there is a name.
    void ps(const char* name);

    KroDisplayer& display(char c, const char* name);
    KroDisplayer& display(bool b, const char* name);
    KroDisplayer& display(short v, const char* name);
    KroDisplayer& display(int v, const char* name);
    KroDisplayer& display(unsigned int v, const char* name);
    KroDisplayer& display(long long v, const char* name);
    KroDisplayer& display(const std::string& s, const char* name);
    KroDisplayer& display(const std::vector<char>& bytes, const char* name);

    template <KroStruct T>
    KroDisplayer& display(const T& v, const char* name) {
        ps(name);
        *_os << "{\n";
        v.display(*_os, _level + 1);
        ps(nullptr);
        *_os << "}\n";
        return *this;
    }

    template <typename T>
    requires(!std::is_same_v<T, char>) KroDisplayer& display(const std::vector<T>& v,
                                                             const char* name) {
        ps(name);
        if (v.empty()) {
            *_os << "0, []\n";
            return *this;
        }
        *_os << v.size() << ", [\n";
        KroDisplayer inner(*_os, _level + 1);
        for (const T& e : v) {
            if constexpr (KroStruct<T>) {
                inner.ps(nullptr);
                *_os << "{\n";
                // Elements sit one level in and their fields two: for a list at level 0 the braces
                // get one tab and the record is given level 2.
                e.display(*_os, _level + 2);
                inner.ps(nullptr);
                *_os << "}\n";
            } else {
                // Elements print without a name; one that is itself a list comes back to this
                // template one level deeper.
                inner.display(e, nullptr);
            }
        }
        ps(nullptr);
        *_os << "]\n";
        return *this;
    }

  private:
    template <typename T>
    KroDisplayer& line(const T& v, const char* name);

    // Borrowed, so the stream must outlive the displayer.
    std::ostream* _os;
    int _level;
};

}  // namespace nuv
