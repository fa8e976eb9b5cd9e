#pragma once
// krodump [--package] [--as RECORD] [--list] [HEX ...]
// Reads a buffer in hex from the arguments (or standard input when there are none) and prints
// its fields as a tree; --as decodes it as the named record instead; --package decodes an
// envelope and then its body. Returns the exit status: 0 done, 1 bad input, 2 bad usage.
#include <istream>
#include <ostream>
#include <string>
#include <vector>

int runKrodump(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err);

// Hex digits to bytes; blanks, commas, colons and 0x or \x prefixes are ignored. False on
// any other character or an odd number of digits.
bool parseKroHex(const std::string& text, std::vector<char>& bytes);
