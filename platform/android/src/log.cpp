/*
 * Turns log calls into Line records and delivers them to standard error, when enabled, and to one
 * process-wide hook. Both formatting functions end in __android_log_write, which does the
 * delivery. A ScopedCapture installs a hook that appends to its State, and its queries work on a
 * copy of that list.
 */
#include <android/LogCapture.h>
#include <android/log.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

std::mutex& hookMutex() {
    static std::mutex m;
    return m;
}

androidlog::Hook& hook() {
    static androidlog::Hook h;
    return h;
}

bool toStderr() {
    // Read once, at the first logged line; later changes to the variable have no effect.
    static const bool on = [] {
        const char* v = std::getenv("ZORO_LOG");
        return v && *v && std::strcmp(v, "0") != 0;
    }();
    return on;
}

// Indexed by priority: ANDROID_LOG_INFO is 4 and gives 'I'.
const char kLetters[] = "??VDIWEFS";

}  // namespace

extern "C" int __android_log_write(int prio, const char* tag, const char* text) {
    androidlog::Line line{prio, tag ? tag : "", text ? text : ""};
    if (toStderr()) {
        char letter = prio >= 0 && prio <= ANDROID_LOG_SILENT ? kLetters[prio] : '?';
        std::fprintf(stderr, "%c/%s: %s\n", letter, line.tag.c_str(), line.text.c_str());
    }
    // The hook runs under this lock, so it must not log or call setCaptureHook itself.
    std::lock_guard<std::mutex> lock(hookMutex());
    if (hook()) hook()(line);
    return 1;
}

extern "C" int __android_log_vprint(int prio, const char* tag, const char* fmt, va_list ap) {
    if (!fmt) return __android_log_write(prio, tag, "");
    va_list copy;
    // Measuring uses up a va_list, so it works on a copy and ap stays fresh for the real
    // formatting.
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) return __android_log_write(prio, tag, fmt);
    // n excludes the terminator: "%d" with 42 gives n = 2 and needs 3 bytes.
    std::unique_ptr<char[]> buf(new char[static_cast<size_t>(n) + 1]);
    std::vsnprintf(buf.get(), static_cast<size_t>(n) + 1, fmt, ap);
    return __android_log_write(prio, tag, buf.get());
}

extern "C" int __android_log_print(int prio, const char* tag, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int r = __android_log_vprint(prio, tag, fmt, ap);
    va_end(ap);
    return r;
}

namespace androidlog {

void setCaptureHook(Hook h) {
    std::lock_guard<std::mutex> lock(hookMutex());
    hook() = std::move(h);
}

struct ScopedCapture::State {
    mutable std::mutex mutex;
    std::vector<Line> lines;
};

ScopedCapture::ScopedCapture() : m_state(new State) {
    State* s = m_state;
    setCaptureHook([s](const Line& l) {
        std::lock_guard<std::mutex> lock(s->mutex);
        s->lines.push_back(l);
    });
}

ScopedCapture::~ScopedCapture() {
    // Waits for a running hook to finish, so the State can be deleted afterwards; the reverse
    // order would let a hook write to freed memory.
    setCaptureHook(nullptr);
    delete m_state;
}

std::vector<Line> ScopedCapture::lines() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->lines;
}

std::string ScopedCapture::text() const {
    std::string out;
    for (const Line& l : lines()) out += l.tag + ": " + l.text + "\n";
    return out;
}

bool ScopedCapture::contains(const std::string& needle) const {
    return text().find(needle) != std::string::npos;
}

}  // namespace androidlog
