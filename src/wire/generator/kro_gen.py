#!/usr/bin/env python3
"""Generates the C++ wire records from the .kro schema files.

For every namespace <ns> it writes wire/<ns>.h and wire/<ns>.cpp (records with their
constructors, resetDefautlt, readFrom, writeTo and display), and for the whole protocol
wire/KroRecordKinds.{h,cpp} (every record by name, for tools and the fuzzer) and
wire/KroSamples.h (test helpers: sample values, required-only writes), under SAMPLESDIR when
given, so that only the tests have it on their include path.

Usage: kro_gen.py OUTDIR [--samples SAMPLESDIR] SCHEMA...
"""
import os
import re
import sys

SCALARS = {
    # schema type: (C++ type, default initialiser)
    "char": ("char", "0"),
    "bool": ("bool", "false"),
    "short": ("short", "0"),
    "int": ("int", "0"),
    "uint": ("unsigned int", "0u"),
    "int64": ("long long", "0"),
}
CONTAINERS = {"string": "std::string", "bytes": "std::vector<char>"}


class SchemaError(Exception):
    pass


class Field:
    def __init__(self, tag, name, typ, req, keep, default, where):
        self.tag, self.name, self.typ = tag, name, typ
        self.req, self.keep, self.default, self.where = req, keep, default, where
        self.record = None  # resolved Record for record and list<record> fields
        self.elem = None  # element schema type of a list

    @property
    def is_scalar(self):
        return self.typ in SCALARS

    @property
    def resets(self):
        return (self.is_scalar or self.typ == "string") and not self.keep


class Record:
    def __init__(self, ns, name, where):
        self.ns, self.name, self.where = ns, name, where
        self.fields = []

    @property
    def qname(self):
        return f"{self.ns}::{self.name}"


class Namespace:
    def __init__(self, name, path):
        self.name, self.path = name, path
        self.records = []
        self.enums = []  # (name, [(enumerator, value)])


def parse(path):
    ns = None
    current = None
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    for no, raw in enumerate(lines, 1):
        where = f"{path}:{no}"
        line = raw.split("#", 1)[0].rstrip()
        if not line.strip():
            continue
        indented = line[0] in " \t"
        words = line.split()
        if not indented:
            current = None
            if words[0] == "namespace" and len(words) == 2:
                if ns is not None:
                    raise SchemaError(f"{where}: one namespace per file")
                stem = os.path.splitext(os.path.basename(path))[0]
                if words[1] != stem:
                    raise SchemaError(f"{where}: namespace {words[1]} in a file named {stem}.kro:"
                                      " a schema file is named after its namespace")
                ns = Namespace(words[1], path)
            elif ns is None:
                raise SchemaError(f"{where}: namespace first")
            elif words[0] == "record" and len(words) == 2:
                current = Record(ns.name, words[1], where)
                ns.records.append(current)
            elif words[0] == "enum" and len(words) == 2:
                current = (words[1], [])
                ns.enums.append(current)
            else:
                raise SchemaError(f"{where}: expected namespace, record or enum")
            continue
        if current is None:
            raise SchemaError(f"{where}: indented line outside a record or enum")
        if isinstance(current, tuple):
            m = re.fullmatch(r"\s*(\w+)\s*=\s*(-?\d+)", line)
            if not m:
                raise SchemaError(f"{where}: expected NAME = VALUE")
            current[1].append((m.group(1), int(m.group(2))))
            continue
        m = re.fullmatch(r"\s*(\d+)\s+(\w+)\s+(\S+)((?:\s+(?:req|keep))*)(?:\s*=\s*(\S+))?", line)
        if not m:
            raise SchemaError(f"{where}: expected TAG NAME TYPE [req] [keep] [= DEFAULT]")
        flags = m.group(4).split()
        current.fields.append(Field(int(m.group(1)), m.group(2), m.group(3), "req" in flags,
                                    "keep" in flags, m.group(5), where))
    if ns is None:
        raise SchemaError(f"{path}: no namespace")
    return ns


def resolve(namespaces):
    records = {}
    for ns in namespaces:
        for r in ns.records:
            if r.qname in records:
                raise SchemaError(f"{r.where}: {r.qname} defined twice")
            records[r.qname] = r

    def lookup(ns, name, where):
        q = name if "::" in name else f"{ns}::{name}"
        if q not in records:
            raise SchemaError(f"{where}: unknown type {name}")
        return records[q]

    for ns in namespaces:
        for r in ns.records:
            last = -1
            names = set()
            for f in r.fields:
                if f.tag <= last or f.tag > 255:
                    raise SchemaError(f"{f.where}: tags must increase and stay within 0..255")
                last = f.tag
                if f.name in names:
                    raise SchemaError(f"{f.where}: field {f.name} twice")
                names.add(f.name)
                m = re.fullmatch(r"list<(.+)>", f.typ)
                if m:
                    f.elem = m.group(1)
                    if f.elem not in SCALARS and f.elem != "string":
                        f.record = lookup(r.ns, f.elem, f.where)
                elif f.typ not in SCALARS and f.typ not in CONTAINERS:
                    f.record = lookup(r.ns, f.typ, f.where)
                if f.default is not None and not f.is_scalar:
                    raise SchemaError(f"{f.where}: defaults only for scalar fields")
                if f.keep and not (f.is_scalar or f.typ == "string"):
                    raise SchemaError(f"{f.where}: keep only for scalar and string fields")
    return records


def cxx_type(f, ns):
    def one(t, rec):
        if t in SCALARS:
            return SCALARS[t][0]
        if t in CONTAINERS:
            return CONTAINERS[t]
        return rec.name if rec.ns == ns else f"::{rec.qname}"

    if f.elem is not None:
        return f"std::vector<{one(f.elem, f.record)}>"
    return one(f.typ, f.record)


def default_value(f):
    if f.default is None:
        return SCALARS[f.typ][1]
    if f.typ == "bool":
        if f.default not in ("true", "false"):
            raise SchemaError(f"{f.where}: bool default is true or false")
        return f.default
    if not re.fullmatch(r"-?\d+", f.default):
        raise SchemaError(f"{f.where}: integer default expected")
    return f.default + ("u" if f.typ == "uint" else "")


def ordered_records(ns):
    """Records of a namespace, each after the records of the same namespace it holds."""
    done, out = set(), []

    def visit(r, stack):
        if r.name in done:
            return
        if r.name in stack:
            raise SchemaError(f"{r.where}: records hold each other")
        for f in r.fields:
            if f.record is not None and f.record.ns == ns.name:
                visit(f.record, stack | {r.name})
        done.add(r.name)
        out.append(r)

    for r in ns.records:
        visit(r, set())
    return out


def used_namespaces(ns):
    return sorted({f.record.ns for r in ns.records for f in r.fields
                   if f.record is not None and f.record.ns != ns.name})


HEADER_NOTE = "// Generated by src/wire/generator/kro_gen.py from {src}; do not edit.\n"


def gen_header(ns):
    out = [HEADER_NOTE.format(src=os.path.basename(ns.path)), "#pragma once\n",
           "#include <ostream>\n#include <string>\n#include <vector>\n\n",
           '#include "wire/KroStream.h"\n']
    for u in used_namespaces(ns):
        out.append(f'#include "wire/{u}.h"\n')
    out.append(f"\nnamespace {ns.name} {{\n")
    for name, values in ns.enums:
        out.append(f"\nenum {name} {{\n")
        for en, v in values:
            out.append(f"    {en} = {v},\n")
        out.append("};\n")
    for r in ordered_records(ns):
        out.append(f"\nstruct {r.name} : public nuv::KroStructBase {{\n")
        for f in r.fields:
            out.append(f"    {cxx_type(f, ns.name)} {f.name};\n")
        inits = [f"{f.name}({default_value(f)})" for f in r.fields if f.is_scalar]
        if inits:
            out.append(f"\n    {r.name}()\n        : " + ",\n          ".join(inits) + " {}\n")
        else:
            out.append(f"\n    {r.name}() {{}}\n")
        out.append("    void resetDefautlt();\n")
        out.append("    void readFrom(nuv::KroInputStream<nuv::BufferReader>& is);\n")
        out.append("    void writeTo(nuv::KroOutputStream<nuv::BufferWriter>& os) const;\n")
        out.append("    std::ostream& display(std::ostream& os, int level = 0) const;\n")
        out.append(f"    bool operator==(const {r.name}&) const = default;\n")
        out.append("};\n")
    out.append(f"\n}}  // namespace {ns.name}\n")
    return "".join(out)


def gen_source(ns):
    out = [HEADER_NOTE.format(src=os.path.basename(ns.path)),
           f'#include "wire/{ns.name}.h"\n\n#include "wire/KroDisplayer.h"\n',
           f"\nnamespace {ns.name} {{\n"]
    for r in ns.records:
        resets = [f for f in r.fields if f.resets]
        out.append(f"\nvoid {r.name}::resetDefautlt() {{\n")
        for f in resets:
            if f.typ == "string":
                out.append(f"    {f.name}.clear();\n")
            else:
                out.append(f"    {f.name} = {default_value(f)};\n")
        out.append("}\n")
        arg = " is" if r.fields else ""
        out.append(f"\nvoid {r.name}::readFrom(nuv::KroInputStream<nuv::BufferReader>&{arg}) {{\n")
        out.append("    resetDefautlt();\n")
        for f in r.fields:
            out.append(f"    is.read({f.name}, {f.tag}, {'true' if f.req else 'false'});\n")
        out.append("}\n")
        arg = " os" if r.fields else ""
        out.append(f"\nvoid {r.name}::writeTo(nuv::KroOutputStream<nuv::BufferWriter>&{arg}) const {{\n")
        for f in r.fields:
            out.append(f"    os.write({f.name}, {f.tag});\n")
        out.append("}\n")
        out.append(f"\nstd::ostream& {r.name}::display(std::ostream& os, int level) const {{\n")
        if r.fields:
            out.append("    nuv::KroDisplayer d(os, level);\n")
            for f in r.fields:
                out.append(f'    d.display({f.name}, "{f.name}");\n')
        else:
            out.append("    (void)level;\n")
        out.append("    return os;\n}\n")
    out.append(f"\n}}  // namespace {ns.name}\n")
    return "".join(out)


def all_records(namespaces):
    return [r for ns in namespaces for r in ordered_records(ns)]


def gen_kinds(namespaces):
    recs = all_records(namespaces)
    h = [HEADER_NOTE.format(src="the schema"), "#pragma once\n",
         "#include <ostream>\n#include <string_view>\n\n",
         "namespace nuv {\n\n",
         "// One wire record kind, for tools that decode a buffer as a record chosen by name.\n",
         "struct KroRecordKind {\n",
         "    const char* name;  // \"Namespace::Record\"\n",
         "    // Reads a record from the fields of the buffer (as a message body holds them) and,\n",
         "    // with an output stream, displays it. Throws what the reader throws.\n",
         "    void (*decode)(const char* data, unsigned len, std::ostream* out);\n",
         "    // Reads, writes, reads the written bytes back and writes again; true when both\n",
         "    // writes gave the same bytes. Throws what the first read throws.\n",
         "    bool (*reencode)(const char* data, unsigned len);\n",
         "};\n\n",
         f"constexpr unsigned kKroRecordKindCount = {len(recs)};\n",
         "extern const KroRecordKind kKroRecordKinds[kKroRecordKindCount];\n\n",
         "// By its full name or, when unique, by the record name alone; null when unknown.\n",
         "const KroRecordKind* findKroRecordKind(std::string_view name);\n\n",
         "}  // namespace nuv\n"]
    c = [HEADER_NOTE.format(src="the schema"), '#include "wire/KroRecordKinds.h"\n\n',
         "#include <cstring>\n\n"]
    for ns in namespaces:
        c.append(f'#include "wire/{ns.name}.h"\n')
    c.append("""
namespace nuv {
namespace {

template <typename T>
void decodeAs(const char* data, unsigned len, std::ostream* out) {
    KroInputStream<BufferReader> is(data, len);
    T v;
    v.readFrom(is);
    if (out) v.display(*out, 0);
}

template <typename T>
bool reencodeAs(const char* data, unsigned len) {
    KroInputStream<BufferReader> is(data, len);
    T first;
    first.readFrom(is);
    KroOutputStream<BufferWriter> once;
    first.writeTo(once);
    KroInputStream<BufferReader> again(once.getBuffer(), once.getLength());
    T second;
    second.readFrom(again);
    KroOutputStream<BufferWriter> twice;
    second.writeTo(twice);
    return first == second && once.getLength() == twice.getLength() &&
           (once.getLength() == 0 ||
            std::memcmp(once.getBuffer(), twice.getBuffer(), once.getLength()) == 0);
}

}  // namespace

const KroRecordKind kKroRecordKinds[kKroRecordKindCount] = {
""")
    for r in recs:
        c.append(f'    {{"{r.qname}", &decodeAs<::{r.qname}>, &reencodeAs<::{r.qname}>}},\n')
    c.append("""};

const KroRecordKind* findKroRecordKind(std::string_view name) {
    const KroRecordKind* found = nullptr;
    for (const KroRecordKind& k : kKroRecordKinds) {
        std::string_view full(k.name);
        if (full == name) return &k;
        size_t sep = full.rfind("::");
        if (full.substr(sep + 2) == name) {
            if (found) return nullptr;
            found = &k;
        }
    }
    return found;
}

}  // namespace nuv
""")
    return "".join(h), "".join(c)


def sample_expr(f, seed):
    """C++ statements giving field f a sample value that depends on `seed` (an int variable)."""
    t = f.typ
    n = f.name
    if f.elem is not None:
        if f.record is not None:
            return (f"v.{n}.resize(2); kroSample(v.{n}[0], {seed} + 1); "
                    f"kroSample(v.{n}[1], {seed} + 2);")
        if f.elem == "string":
            return f'v.{n} = {{kroSampleString({seed} + 1), kroSampleString({seed} + 2)}};'
        ctype = SCALARS[f.elem][0]
        return (f"v.{n} = {{static_cast<{ctype}>(kroSampleInt({seed} + 1)), "
                f"static_cast<{ctype}>(kroSampleInt({seed} + 2))}};")
    if f.record is not None:
        return f"kroSample(v.{n}, {seed});"
    if t == "string":
        return f"v.{n} = kroSampleString({seed});"
    if t == "bytes":
        return (f"v.{n} = {{static_cast<char>({seed}), 0, static_cast<char>(0xff), "
                f"static_cast<char>({seed} * 3)}};")
    if t == "bool":
        return f"v.{n} = ({seed}) % 2 == 0;"
    if t == "char":
        return f"v.{n} = static_cast<char>('a' + ({seed}) % 26);"
    if t == "short":
        return f"v.{n} = static_cast<short>(kroSampleInt({seed}) % 30000);"
    if t == "int":
        return f"v.{n} = static_cast<int>(kroSampleInt({seed}));"
    if t == "uint":
        return f"v.{n} = static_cast<unsigned int>(kroSampleInt({seed}) + 3000000000LL);"
    if t == "int64":
        return f"v.{n} = kroSampleInt({seed}) * 1000003LL;"
    raise SchemaError(f"{f.where}: no sample for {t}")


def gen_samples(namespaces):
    recs = all_records(namespaces)
    out = [HEADER_NOTE.format(src="the schema"), "#pragma once\n",
           "// Test helpers: every record with sample values, written with its required fields only.\n",
           "#include <string>\n#include <vector>\n\n"]
    for ns in namespaces:
        out.append(f'#include "wire/{ns.name}.h"\n')
    out.append("""
namespace kro_samples {

// Integers of every width on the wire, by seed.
inline long long kroSampleInt(int seed) {
    static const long long values[] = {1, -129, 40000, -5, 300, 2147483647, -2147483647 - 1, 0,
                                       127, -32768, 70000, -1};
    return values[static_cast<unsigned>(seed) % (sizeof values / sizeof values[0])];
}

// Short strings, and every fifth one longer than 255 bytes.
inline std::string kroSampleString(int seed) {
    std::string s = "s" + std::to_string(seed);
    if (seed % 5 == 4) s.append(300, 'x');
    return s;
}

""")
    for r in recs:
        out.append(f"inline void kroSample(::{r.qname}& v, int seed);\n")
    out.append("\n")
    for r in recs:
        out.append(f"inline void kroSample(::{r.qname}& v, int seed) {{\n")
        if not r.fields:
            out.append("    (void)v;\n    (void)seed;\n")
        for i, f in enumerate(r.fields):
            out.append("    " + sample_expr(f, f"seed + {i * 3 + 1}") + "\n")
        out.append("}\n\n")
    for r in recs:
        out.append(f"// Writes the required fields of v, leaving out the one at skipTag.\n"
                   f"inline void kroWriteRequired(const ::{r.qname}& v, "
                   f"nuv::KroOutputStream<nuv::BufferWriter>& os, int skipTag = -1) {{\n")
        out.append("    (void)v;\n    (void)os;\n    (void)skipTag;\n")
        for f in r.fields:
            if f.req:
                out.append(f"    if (skipTag != {f.tag}) os.write(v.{f.name}, {f.tag});\n")
        out.append("}\n\n")
        out.append(f"// Optional fields back to what a new record holds.\n"
                   f"inline void kroClearOptional(::{r.qname}& v) {{\n    (void)v;\n")
        for f in r.fields:
            if not f.req:
                out.append(f"    v.{f.name} = ::{r.qname}().{f.name};\n")
        out.append("}\n\n")
        req = ", ".join(str(f.tag) for f in r.fields if f.req)
        out.append(f"inline std::vector<int> kroRequiredTags(const ::{r.qname}&) {{ return {{{req}}}; }}\n\n")
    out.append("}  // namespace kro_samples\n\n")
    out.append("#define KRO_ALL_RECORD_TYPES \\\n    " +
               ", \\\n    ".join(f"::{r.qname}" for r in recs) + "\n")
    return "".join(out)


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    outdir = os.path.join(argv[1], "wire")
    schemas = argv[2:]
    samplesdir = outdir
    if schemas[:1] == ["--samples"]:
        if len(schemas) < 3:
            print(__doc__, file=sys.stderr)
            return 2
        samplesdir = os.path.join(schemas[1], "wire")
        schemas = schemas[2:]
    try:
        namespaces = [parse(p) for p in schemas]
        resolve(namespaces)
        # Namespaces in include order.
        byname = {ns.name: ns for ns in namespaces}
        ordered, seen = [], set()

        def visit(ns, stack):
            if ns.name in seen:
                return
            if ns.name in stack:
                raise SchemaError(f"{ns.path}: namespaces use each other")
            for u in used_namespaces(ns):
                visit(byname[u], stack | {ns.name})
            seen.add(ns.name)
            ordered.append(ns)

        for ns in namespaces:
            visit(ns, set())
        files = {}
        for ns in ordered:
            files[f"{ns.name}.h"] = gen_header(ns)
            files[f"{ns.name}.cpp"] = gen_source(ns)
        files["KroRecordKinds.h"], files["KroRecordKinds.cpp"] = gen_kinds(ordered)
        files["KroSamples.h"] = gen_samples(ordered)
    except SchemaError as e:
        print(f"kro_gen: {e}", file=sys.stderr)
        return 1
    os.makedirs(outdir, exist_ok=True)
    os.makedirs(samplesdir, exist_ok=True)
    for name, text in files.items():
        where = samplesdir if name == "KroSamples.h" else outdir
        write_if_changed(os.path.join(where, name), text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
