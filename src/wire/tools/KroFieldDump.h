#pragma once
// The generic view of a tagged-format buffer, without knowing its record: one line per field
// ("<tag> <type>: <value>"), nested records, lists and maps indented below their head.
#include <ostream>

namespace nuv {

// Prints every field of the buffer. Malformed input throws a KroDecodeException after the
// fields before it were printed; the message ends with the byte offset reached.
void dumpKroFields(const void* data, unsigned len, std::ostream& os);

// Name of a head type code ("int32", "struct", ...); "invalid" above 13.
const char* kroTypeName(unsigned type);

}  // namespace nuv
