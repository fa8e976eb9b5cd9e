/*
 * Turns numbers into display text (ages, ranks, levels), builds head sprites and avatar links,
 * splits strings, and passes device questions on to HostApp. Rank and level lookups walk the
 * constant tables at the top and stop at the first match, so row order matters. Changing state is
 * just the replaceable clock, an atomic, and the last known device name, behind a mutex. Both
 * splitting methods share forEachPiece, whose callback decides whether the walk goes on.
 */
#include <sys/time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/Director.h"
#include "engine/MaskedSprite.h"
#include "engine/Sprite.h"
#include "util/HostApp.h"
#include "util/Utils.h"

namespace {

// Null means the system clock. The release store pairs with the acquire load, so whatever a thread
// prepared before installing a source is visible to the thread that calls it.
std::atomic<Utils::TimeSource> g_timeSource{nullptr};

std::mutex g_deviceNameMutex;
std::string g_deviceName;

constexpr const char* kVersionName = "V1.0.0.0";
constexpr int kClientType = 64;

struct RankStep {
    int64_t upper;  // first value above the step
    const char* title;
};
// Must stay in ascending order, since getLvIndex takes the first row whose upper exceeds the
// value. The fallback index 10 there is this row count plus one, and kBands repeats these limits.
constexpr RankStep kRanks[] = {
    {30, "业余一级"},  {80, "业余二级"},   {150, "业余三级"},
    {240, "业余四级"}, {400, "业余五级"},  {600, "业余六级"},
    {900, "业余七级"}, {1500, "业余八级"}, {30000, "业余九级"},
};

// Half open: lower belongs to the band, upper to the next one.
struct Band {
    int64_t lower;
    int64_t upper;
};
constexpr Band kBands[] = {{-30, 30},  {30, 80},   {80, 150},   {150, 240},   {240, 400},
                           {400, 600}, {600, 900}, {900, 1500}, {1500, 30000}};

struct LevelStep {
    int upper;
    const char* title;
};
constexpr LevelStep kLevels[] = {
    {1100, "草民"}, {1200, "县丞"}, {1300, "县令"},   {1400, "都尉"},
    {1500, "校尉"}, {1600, "常侍"}, {1700, "中郎将"}, {1800, "太守"},
    {2000, "刺史"}, {2200, "将军"}, {2400, "太尉"},   {2600, "大将军"},
};

// The pieces of text between delimiter characters, each with the offset it starts at.
template <typename Fn>
void forEachPiece(const std::string& text, const char* delimiters, Fn&& fn) {
    size_t pos = 0;
    while (pos < text.size()) {
        // Skipping runs of delimiters keeps pieces from being empty: "a,,b" split at "," gives "a"
        // at 0 and "b" at 3.
        size_t begin = text.find_first_not_of(delimiters, pos);
        if (begin == std::string::npos) return;
        size_t end = text.find_first_of(delimiters, begin);
        if (end == std::string::npos) end = text.size();
        if (!fn(begin, text.substr(begin, end - begin))) return;
        pos = end;
    }
}

}  // namespace

uint64_t Utils::getCurrentTime() {
    // A replacement source must count in milliseconds too, because getTimeString divides the
    // result by 1000.
    if (TimeSource source = g_timeSource.load(std::memory_order_acquire)) return source();
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    // Widened before multiplying, so a 32-bit tv_sec cannot overflow.
    return static_cast<uint64_t>(tv.tv_sec) * 1000u + static_cast<uint64_t>(tv.tv_usec) / 1000u;
}

void Utils::setTimeSource(TimeSource source) {
    g_timeSource.store(source, std::memory_order_release);
}

std::string Utils::getTimeString(int64_t t) {
    // Printed through std::to_string: the count is 64 bits wide on every device.
    // A stored time far outside the clock's range must not overflow: it is long ago.
    int64_t d;
    if (__builtin_sub_overflow(static_cast<int64_t>(getCurrentTime() / 1000), t, &d))
        d = t < 0 ? INT64_MAX : INT64_MIN;
    if (d < 60) return std::to_string(d) + "秒前";
    int64_t m = d / 60;
    if (m < 60) return std::to_string(m) + "分钟前";
    int64_t h = m / 60;
    // 24 full hours still read as hours. An age of 90000 seconds is 1500 minutes, then 25 hours,
    // and so becomes 1 day.
    if (h <= 24) return std::to_string(h) + "小时前";
    int64_t days = h / 24;
    if (days <= 7) return std::to_string(days) + "天前";
    return "一周前";
}

// Appends to title instead of replacing it. A value equal to a limit belongs to the next rank: 80
// fails both 30 and 80, passes 150 and returns 3.
int Utils::getLvIndex(int64_t e, std::string& title) {
    int index = 1;
    for (const RankStep& step : kRanks) {
        if (e < step.upper) {
            title += step.title;
            return index;
        }
        ++index;
    }
    title += "业余大师";
    return 10;
}

int Utils::getLvPercent(int64_t e) {
    // 100 - 100 * remaining / width, truncated, with the fraction clamped to [0.05, 0.95];
    // kept in integers so that the band edges come out exact.
    for (const Band& b : kBands) {
        if (e < b.lower || e >= b.upper) continue;
        int64_t width = b.upper - b.lower, remaining = b.upper - e;
        if (100 * remaining >= 95 * width) return 5;
        if (100 * remaining <= 5 * width) return 95;
        // For 100 in the band 80 to 150, width is 70 and remaining 50, so 100 * 20 / 70 gives 28.
        return static_cast<int>(100 * (width - remaining) / width);
    }
    return 95;
}

void Utils::loadLevel(int s, std::string& title) {
    for (const LevelStep& step : kLevels) {
        if (s < step.upper) {
            title += step.title;
            return;
        }
    }
    title += "霸王";
}

void Utils::loadBarrier(int n, int, std::string& text) {
    // Numbers above 20 all show as 20; there is no lower bound.
    text += "第" + std::to_string(std::min(n, 20)) + "关";
}

std::string Utils::formatHeaderUrl(const std::string& url, bool big) {
    if (url.empty()) return url;
    const char* from = big ? "/40" : "/46";
    const char* to = big ? "/100" : "/132";
    size_t at = url.find(from);
    // Everything from the first match on is dropped, not just the size. With big false, "a/46"
    // becomes "a/132", while "a/132" has no match and is returned unchanged below.
    if (at != std::string::npos) return url.substr(0, at) + to;
    if (big ? url.find("/100") != std::string::npos
            : (url.find("/96") != std::string::npos || url.find("/132") != std::string::npos))
        return url;
    return url + to;
}

engine::Sprite* Utils::getHeadSprite(engine::Sprite* sprite) {
    if (!sprite) sprite = engine::Sprite::create("defaultHead.png");
    if (!sprite) return nullptr;
    float width = sprite->getContentSize().width;
    if (width < 90) {
        if (engine::MaskedSprite* head = engine::MaskedSprite::create(sprite, "head_mask1.png")) {
            const engine::Size& size = head->getContentSize();
            // An empty size would make the divisions below divide by zero.
            if (size.width > 0 && size.height > 0) {
                head->setScaleX(80 / size.width);
                head->setScaleY(80 / size.height);
            }
            return head;
        }
        return engine::MaskedSprite::create(engine::Sprite::create("defaultHead.png"),
                                            "head_mask1.png");
    }
    if (engine::MaskedSprite* head = engine::MaskedSprite::create(sprite, "head_mask.png"))
        return head;
    return engine::MaskedSprite::create(engine::Sprite::create("defaultHead.png"), "head_mask.png");
}

std::string Utils::getVersionName() {
    return kVersionName;
}

int Utils::getVersionNumber() {
    int n = 0;
    for (const char* p = kVersionName + 1; *p; ++p)
        if (*p >= '0' && *p <= '9') n = n * 10 + (*p - '0');
    return n;
}

int Utils::getClientType() {
    return kClientType;
}

int Utils::getChannel() {
    std::string id = HostApp::XoGetChannelId();
    const char* begin = id.c_str();
    char* end = nullptr;
    // strtol sets errno only on failure, so an older ERANGE would otherwise reject a good id.
    errno = 0;
    long v = std::strtol(begin, &end, 10);
    // Text without a leading number gives 0, but trailing text is accepted: "12ab" gives 12.
    if (end == begin || errno == ERANGE || v < INT_MIN || v > INT_MAX) return 0;
    return static_cast<int>(v);
}

std::string Utils::getDeviceName() {
    // Asked before locking, so the mutex is not held during the host call.
    std::string name = HostApp::getDeviceName();
    std::lock_guard<std::mutex> lock(g_deviceNameMutex);
    // An empty answer keeps the last name that was known.
    if (!name.empty()) g_deviceName = name;
    return g_deviceName;
}

void Utils::getCurDeviceWindowSize(int& width, int& height) {
    // A missing value leaves the caller's variable untouched, so callers should set a default
    // first.
    if (auto w = HostApp::GetDeviceWidth()) width = *w;
    if (auto h = HostApp::GetDeviceHeight()) height = *h;
}

float Utils::getCurDeviceDpi() {
    auto w = HostApp::GetDeviceWidth();
    // A ratio to a 1400 wide screen: 2100 gives 1.5. Zero means the width is unknown.
    return w ? static_cast<float>(*w) / 1400.0f : 0.0f;
}

bool Utils::isiPadAdaptation() {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) return false;
    const engine::Size& f = view->getFrameSize();
    float longSide = std::max(f.width, f.height), shortSide = std::min(f.width, f.height);
    // Orientation does not matter: 1024x768 gives 1.33 and passes, 1920x1080 gives 1.78 and does
    // not.
    return shortSide > 0 && longSide / shortSide < 1.5f;
}

std::string Utils::getHostByName(const std::string& host) {
    return HostApp::GetHostByName(host);
}

bool Utils::isInstallApp(const std::string& packageName) {
    return HostApp::isInstallApp(packageName);
}

void Utils::startApp(const std::string& packageName, const std::string& url) {
    HostApp::startApp(packageName, url);
}

void Utils::updateGameApp(const std::string& url, bool mandatory) {
    if (!url.empty()) HostApp::downloadPkgByUrl(url, mandatory);
}

void Utils::delLoadingJNI() {
    HostApp::delLoading();
}

int Utils::GetAPNType() {
    return HostApp::GetAPNType();
}

void Utils::registerConnChangeBroadcast() {
    HostApp::registerConnChangeBroadcast();
}

void Utils::unregisterConnChangeBroadcast() {
    HostApp::unregisterConnChangeBroadcast();
}

void Utils::splitString(std::vector<std::string>& tokens, const std::string& text,
                        const char* delimiters) {
    if (text.empty() || !delimiters) return;
    // Pieces are added after whatever tokens already holds.
    forEachPiece(text, delimiters, [&](size_t, std::string piece) {
        tokens.push_back(std::move(piece));
        return true;
    });
}

std::string Utils::splitFindOpenidString(const std::string& text, const char* delimiters) {
    if (text.empty() || !delimiters) return "";
    // Taken from where the 9th piece starts, even when its characters also occur earlier.
    int count = 0;
    size_t start = std::string::npos;
    forEachPiece(text, delimiters, [&](size_t at, const std::string&) {
        if (++count == 9) {
            start = at;
            return false;
        }
        return true;
    });
    // Runs to the end of the text, later delimiters included: "a,b,c,d,e,f,g,h,i,j" gives "i,j".
    // Fewer than nine pieces give an empty string.
    return start == std::string::npos ? "" : text.substr(start);
}

void Utils::stringReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty pattern matches at every position, so the loop would not end.
    if (from.empty()) return;
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Steps over the inserted text, so replacing "a" with "aa" terminates.
        pos += to.size();
    }
}

void Utils::setTextMediumFont(engine::Node*) {}
