// confpack: turns a readable campaign configuration (JSON) into the protected ".conf" form the
// game loads: one TEA frame under the resource-file key, the key the game itself is built with.
//   confpack <in.json> <out.conf>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "util/Utils.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <in.json> <out.conf>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "confpack: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<unsigned char> plain((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    engine::JsonValue doc;
    std::string error;
    if (!engine::parseJson(std::string(plain.begin(), plain.end()), doc, error) ||
        !doc.isObject()) {
        std::fprintf(stderr, "confpack: %s is not a JSON object\n", argv[1]);
        return 1;
    }
    std::vector<unsigned char> cipher;
    if (!Utils::encryptBytes(plain, cipher, Utils::getResFileKey())) {
        std::fprintf(stderr, "confpack: enciphering %s failed\n", argv[1]);
        return 1;
    }
    const std::string tmp = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(cipher.data()),
                  static_cast<std::streamsize>(cipher.size()));
        if (!out) {
            std::fprintf(stderr, "confpack: cannot write %s\n", argv[2]);
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "confpack: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
