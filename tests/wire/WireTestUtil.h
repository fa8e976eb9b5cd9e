/*
 * Turns hex text into records and records back into hex text, so wire tests can state expected
 * bytes literally. decodeRecord goes through unhex and an input stream into readFrom; encodeRecord
 * goes through writeTo and an output stream into hex. outcome wraps a call and turns its result or
 * its decode exception into one string to compare.
 */
#pragma once
// Hex in and out for byte-vector tests, and exception text with its class.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Krodump.h"
#include "wire/KroStream.h"

namespace wiretest {

// "0a 1B ff" -> bytes; blanks are ignored.
inline std::vector<char> unhex(const std::string& text) {
    std::vector<char> out;
    // A mistyped literal fails loudly instead of being decoded as shorter input.
    if (!parseKroHex(text, out)) throw std::invalid_argument("not hex: " + text);
    return out;
}

inline std::string hex(const char* p, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        if (i) s += ' ';
        // char may be signed: without the cast, ff would be -1 and index before the digits.
        unsigned char c = static_cast<unsigned char>(p[i]);
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

inline std::string hex(const nuv::KroOutput& os) {
    return hex(os.getBuffer(), os.getLength());
}

// "Class: text" of a tagged-format exception, or "ok: <result of fn>".
inline std::string outcome(const std::function<std::string()>& fn) {
    // The first matching handler wins, so the general KroDecodeException comes last. Exceptions of
    // other kinds, such as the one from unhex, pass through.
    try {
        return "ok: " + fn();
    } catch (const nuv::KroDecodeTooDeep& e) {
        return std::string("KroDecodeTooDeep: ") + e.what();
    } catch (const nuv::KroDecodeRequireNotExist& e) {
        return std::string("KroDecodeRequireNotExist: ") + e.what();
    } catch (const nuv::KroDecodeMismatch& e) {
        return std::string("KroDecodeMismatch: ") + e.what();
    } catch (const nuv::KroDecodeInvalidValue& e) {
        return std::string("KroDecodeInvalidValue: ") + e.what();
    } catch (const nuv::KroDecodeException& e) {
        return std::string("KroDecodeException: ") + e.what();
    }
}

template <typename T>
T decodeRecord(const std::string& hexText) {
    std::vector<char> b = unhex(hexText);
    nuv::KroInput is(b.data(), static_cast<unsigned>(b.size()));
    T v;
    v.readFrom(is);
    return v;
}

template <typename T>
std::string encodeRecord(const T& v) {
    nuv::KroOutput os;
    v.writeTo(os);
    return hex(os);
}

}  // namespace wiretest
