#include "models/CommConfigInfoModel.h"

#include <cstdlib>

namespace {
// atoi semantics (leading blanks, sign, digits up to the first other character) without its
// undefined behaviour on overflow.
int decimal(const std::string& text) {
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > 2147483647LL) return 2147483647;
    if (v < -2147483647LL - 1) return -2147483647 - 1;
    return static_cast<int>(v);
}
}  // namespace

CommConfigInfoModel* CommConfigInfoModel::Get() {
    static CommConfigInfoModel instance;
    return &instance;
}

CommConfigInfoModel::CommConfigInfoModel() = default;
CommConfigInfoModel::~CommConfigInfoModel() = default;

void CommConfigInfoModel::setHeatLevelArea(const std::string& first, const std::string& second) {
    m_heatLevel1 = decimal(first);
    m_heatLevel2 = decimal(second);
}
