#pragma once
// Calls a routine with ten 32-bit arguments, the first value as its first argument, and
// returns its 32-bit result. The caller's stack is put back afterwards whatever the routine
// removed from it, so one call serves routines of 0 to 10 arguments that pop their own
// arguments (stdcall) as well as routines that leave that to the caller (cdecl). Callers pass
// 0 for the arguments the routine does not take.
#include <cstdint>

extern "C" uint32_t RadarCallProc(uintptr_t address, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5,
                                  uint32_t a6, uint32_t a7, uint32_t a8, uint32_t a9, uint32_t a10);

namespace radar {

inline uint32_t CallProc(uintptr_t address, uint32_t a1 = 0, uint32_t a2 = 0, uint32_t a3 = 0, uint32_t a4 = 0,
                         uint32_t a5 = 0, uint32_t a6 = 0, uint32_t a7 = 0, uint32_t a8 = 0, uint32_t a9 = 0,
                         uint32_t a10 = 0) {
    return RadarCallProc(address, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10);
}

} // namespace radar
