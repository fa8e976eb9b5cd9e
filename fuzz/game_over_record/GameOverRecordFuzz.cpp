// The game-over record comes from the server: reading it for either seat, with the length it
// came with, must stay inside it and give results the panels know.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "table/GameOverRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4096) return 0;
    const int seat = static_cast<int8_t>(data[0]) % 3;
    // A copy of exactly the record's bytes, so that a read past its end is caught.
    const size_t n = size - 1;
    std::unique_ptr<uint8_t[]> record(new uint8_t[n ? n : 1]);
    if (n) std::memcpy(record.get(), data + 1, n);
    const int length = static_cast<int>(n);

    GameOverLayout::CommonRecord c;
    if (GameOverLayout::readCommon(record.get(), length, seat, c)) {
        for (bool friendTable : {false, true}) {
            GameOverOutcome o = commonOutcome(c, seat, friendTable);
            if (o.result < -1 || o.result > 3 || o.endCode < -1 || o.endCode > 9) std::abort();
        }
        scoreText(c.score, 0);
        if (streakNumeral(c.streak).empty()) std::abort();
    } else if (length >= GameOverLayout::commonExtent(seat) && (seat == 0 || seat == 1)) {
        std::abort();
    }
    GameOverLayout::RatingRecord r;
    if (GameOverLayout::readRating(record.get(), length, seat, r)) {
        const int result = ratingResult(r, seat);
        if (result < 0 || result > 2 || ratingEndCode(r) > 9) std::abort();
    }
    return 0;
}
