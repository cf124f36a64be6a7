#pragma once
// What this benchmark executable counts for its figures.

// The allocations made so far (its operator new counts them).
long allocationCount();
// The files opened so far for reading or writing (its fopen counts them): a frame that
// opens none reads no file.
long fileOpenCount();
