#pragma once
// Heap allocations made so far through operator new (replaced in CountingNew.cpp).
extern unsigned long long g_allocs;
