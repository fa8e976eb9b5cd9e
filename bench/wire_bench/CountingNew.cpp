// The global operator new, counting. In its own file so that no caller inlines it.
#include "CountingNew.h"

#include <cstdlib>
#include <new>

unsigned long long g_allocs = 0;

void* operator new(std::size_t n) {
    ++g_allocs;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
