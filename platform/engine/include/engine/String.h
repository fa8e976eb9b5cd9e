#pragma once
// A reference-counted string, the element type of engine arrays of texts.
#include <string>

#include "engine/Ref.h"

namespace engine {

class String : public Ref {
  public:
    static String* create(const std::string& s);
    const char* getCString() const { return m_string.c_str(); }
    const std::string& getString() const { return m_string; }
    int length() const { return static_cast<int>(m_string.size()); }

  public:
    explicit String(std::string s) : m_string(std::move(s)) {}

  private:
    std::string m_string;
};

}  // namespace engine
