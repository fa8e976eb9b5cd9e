#pragma once
// Told when a picture download has finished: the local path of the file and the caller's tag.
// Every delegate is known while it lives, so that an answer arriving after its delegate was
// destroyed is dropped instead of calling into freed memory.
#include <cstdint>
#include <mutex>
#include <unordered_map>

class NetDataLoaderDelegate {
  public:
    NetDataLoaderDelegate() : m_delegateSerial(enlist(this)) {}
    NetDataLoaderDelegate(const NetDataLoaderDelegate&) : m_delegateSerial(enlist(this)) {}
    NetDataLoaderDelegate& operator=(const NetDataLoaderDelegate&) { return *this; }
    virtual ~NetDataLoaderDelegate() {
        std::lock_guard<std::mutex> lock(mutex());
        live().erase(this);
    }

    virtual void onNetDataLoader(const char* path, unsigned int tag) = 0;

    // Differs between any two delegates ever made, even at the same address.
    uint64_t getDelegateSerial() const { return m_delegateSerial; }
    // True while the delegate made with that serial is alive.
    static bool isAlive(const NetDataLoaderDelegate* delegate, uint64_t serial) {
        std::lock_guard<std::mutex> lock(mutex());
        auto it = live().find(delegate);
        return it != live().end() && it->second == serial;
    }

  private:
    // Never destroyed: delegates with static storage may go after them at exit.
    static std::mutex& mutex() {
        static std::mutex* m = new std::mutex;
        return *m;
    }
    static std::unordered_map<const NetDataLoaderDelegate*, uint64_t>& live() {
        static auto* delegates = new std::unordered_map<const NetDataLoaderDelegate*, uint64_t>;
        return *delegates;
    }
    static uint64_t enlist(const NetDataLoaderDelegate* delegate) {
        static uint64_t next = 0;
        std::lock_guard<std::mutex> lock(mutex());
        live()[delegate] = ++next;
        return next;
    }

    uint64_t m_delegateSerial;
};
