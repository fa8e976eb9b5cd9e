// Game-record files come from storage that other apps may write: any bytes must load or be
// refused cleanly, and whatever loads must save and load back to the same record.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "xqengine/QiPuData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    if (QiPuData::loadDataBuffer(text, size) != 1) {
        if (!QiPuData::qiPuVec.empty() || !QiPuData::qipuChessman.empty()) std::abort();
        return 0;
    }
    if (QiPuData::qiPuVec.size() > QiPuData::MAX_MOVES ||
        QiPuData::qipuChessman.size() > QiPuData::MAX_PIECES)
        std::abort();
    const auto moves = QiPuData::qiPuVec;
    const auto pieces = QiPuData::qipuChessman;
    std::ostringstream out;
    QiPuData::writeDataText(out);
    const std::string saved = out.str();
    if (QiPuData::loadDataBuffer(saved.data(), saved.size()) != 1) std::abort();
    if (QiPuData::qiPuVec != moves || QiPuData::qipuChessman != pieces) std::abort();
    return 0;
}
