/*
 * Builds exception texts in a fixed buffer and gives the exception classes their out-of-line
 * destructors.
 */
#include "wire/KroException.h"

#include <cstdarg>
#include <cstdio>

namespace nuv {

KroException::~KroException() = default;
KroDecodeException::~KroDecodeException() = default;
KroDecodeMismatch::~KroDecodeMismatch() = default;
KroDecodeRequireNotExist::~KroDecodeRequireNotExist() = default;
KroDecodeInvalidValue::~KroDecodeInvalidValue() = default;
KroDecodeTooDeep::~KroDecodeTooDeep() = default;

std::string kroFormat(const char* fmt, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (n < 0) return std::string();
    // vsnprintf returns the full length, not the stored one: a text of 300 characters is cut to
    // the 255 that fit before the terminator.
    return std::string(
        buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
}

}  // namespace nuv
