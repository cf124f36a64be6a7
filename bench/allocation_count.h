#pragma once
// The allocations made so far in a benchmark executable: bench/allocation_count.cpp
// replaces operator new to count them, so a benchmark can report how many a frame makes.
long allocationCount();
