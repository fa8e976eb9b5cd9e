#pragma once
// Errors of the tagged binary format. Every failure while reading is one of these; the writer
// throws only for an oversized string.
#include <stdexcept>
#include <string>

namespace nuv {

class KroException : public std::runtime_error {
  public:
    explicit KroException(const std::string& what) : std::runtime_error(what) {}
    ~KroException() override;
};

// Ran off the end of the buffer.
class KroDecodeException : public KroException {
  public:
    explicit KroDecodeException(const std::string& what) : KroException(what) {}
    ~KroDecodeException() override;
};

// A head type that the requested read does not accept.
class KroDecodeMismatch : public KroDecodeException {
  public:
    explicit KroDecodeMismatch(const std::string& what) : KroDecodeException(what) {}
    ~KroDecodeMismatch() override;
};

class KroDecodeRequireNotExist : public KroDecodeException {
  public:
    explicit KroDecodeRequireNotExist(const std::string& what) : KroDecodeException(what) {}
    ~KroDecodeRequireNotExist() override;
};

// Negative counts, oversized strings.
class KroDecodeInvalidValue : public KroDecodeException {
  public:
    explicit KroDecodeInvalidValue(const std::string& what) : KroDecodeException(what) {}
    ~KroDecodeInvalidValue() override;
};

// Records, lists or maps nested deeper than KroMaxDepth. Unlike a plain overflow this is never
// taken for an absent field: the whole packet is bad.
class KroDecodeTooDeep : public KroDecodeException {
  public:
    explicit KroDecodeTooDeep(const std::string& what) : KroDecodeException(what) {}
    ~KroDecodeTooDeep() override;
};

// printf-style text for the exceptions above.
std::string kroFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace nuv
