#pragma once
// The allocations made so far in this benchmark executable (its operator new counts them).
long allocationCount();
