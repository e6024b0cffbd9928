#include <gtest/gtest.h>

#include <cstdint>

#include "desktop/call_proc.h"

// Calls RadarCallProc with the ten values at args and writes how far esp moved across the call
// and the caller's own removal of the eleven arguments (0 when the stack is put back).
extern "C" uint32_t MeasuredCallProc(uintptr_t routine, const uint32_t* args, int32_t* espChange);
asm(R"(
    .text
    .globl _MeasuredCallProc
    .def _MeasuredCallProc; .scl 2; .type 32; .endef
_MeasuredCallProc:
    pushl %ebp
    movl %esp, %ebp
    pushl %esi
    pushl %edi
    pushl %ebx
    movl 12(%ebp), %esi
    movl %esp, %edi
    pushl 36(%esi)
    pushl 32(%esi)
    pushl 28(%esi)
    pushl 24(%esi)
    pushl 20(%esi)
    pushl 16(%esi)
    pushl 12(%esi)
    pushl 8(%esi)
    pushl 4(%esi)
    pushl 0(%esi)
    pushl 8(%ebp)
    call _RadarCallProc
    addl $44, %esp
    movl %esp, %ecx
    subl %edi, %ecx
    movl 16(%ebp), %edx
    movl %ecx, (%edx)
    movl %edi, %esp
    popl %ebx
    popl %edi
    popl %esi
    popl %ebp
    ret
)");

namespace radar {
namespace {

// Order-sensitive: a routine that got its arguments in another order gives another value.
constexpr uint32_t Mix(std::initializer_list<uint32_t> values) {
    uint32_t h = 17;
    for (uint32_t v : values)
        h = h * 131 + v;
    return h;
}

uint32_t __stdcall Std0() {
    return Mix({});
}
uint32_t __stdcall Std1(uint32_t a) {
    return Mix({a});
}
uint32_t __stdcall Std5(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) {
    return Mix({a, b, c, d, e});
}
uint32_t __stdcall Std10(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f, uint32_t g, uint32_t h,
                         uint32_t i, uint32_t j) {
    return Mix({a, b, c, d, e, f, g, h, i, j});
}
uint32_t __cdecl Cdecl0() {
    return Mix({});
}
uint32_t __cdecl Cdecl1(uint32_t a) {
    return Mix({a});
}
uint32_t __cdecl Cdecl5(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) {
    return Mix({a, b, c, d, e});
}
uint32_t __cdecl Cdecl10(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f, uint32_t g, uint32_t h,
                         uint32_t i, uint32_t j) {
    return Mix({a, b, c, d, e, f, g, h, i, j});
}

template <typename F> uintptr_t Address(F* routine) {
    return reinterpret_cast<uintptr_t>(routine);
}

constexpr uint32_t kArgs[10] = {0x01010101, 2, 0xFFFFFFFF, 4, 0x80000000, 6, 7, 8, 9, 0xA5A5A5A5};

struct Case {
    const char* what;
    uintptr_t routine;
    uint32_t expected;
};

TEST(CallProcTest, CallsStdcallAndCdeclRoutinesOfUpToTenArgumentsAndPutsTheStackBack) {
    const Case cases[] = {
        {"stdcall, none", Address(Std0), Mix({})},
        {"stdcall, one", Address(Std1), Mix({kArgs[0]})},
        {"stdcall, five", Address(Std5), Mix({kArgs[0], kArgs[1], kArgs[2], kArgs[3], kArgs[4]})},
        {"stdcall, ten", Address(Std10),
         Mix({kArgs[0], kArgs[1], kArgs[2], kArgs[3], kArgs[4], kArgs[5], kArgs[6], kArgs[7], kArgs[8], kArgs[9]})},
        {"cdecl, none", Address(Cdecl0), Mix({})},
        {"cdecl, one", Address(Cdecl1), Mix({kArgs[0]})},
        {"cdecl, five", Address(Cdecl5), Mix({kArgs[0], kArgs[1], kArgs[2], kArgs[3], kArgs[4]})},
        {"cdecl, ten", Address(Cdecl10),
         Mix({kArgs[0], kArgs[1], kArgs[2], kArgs[3], kArgs[4], kArgs[5], kArgs[6], kArgs[7], kArgs[8], kArgs[9]})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t espChange = 12345;
        EXPECT_EQ(MeasuredCallProc(c.routine, kArgs, &espChange), c.expected);
        EXPECT_EQ(espChange, 0);
    }
}

TEST(CallProcTest, RepeatedCallsOfAPoppingRoutineLeaveTheStackWhereItWas) {
    // Forty bytes popped by every call would add up to a crash or a drift here.
    int32_t espChange = 0;
    for (int i = 0; i < 1000; ++i) {
        int32_t change = 0;
        ASSERT_EQ(
            MeasuredCallProc(Address(Std10), kArgs, &change),
            Mix({kArgs[0], kArgs[1], kArgs[2], kArgs[3], kArgs[4], kArgs[5], kArgs[6], kArgs[7], kArgs[8], kArgs[9]}));
        espChange += change;
    }
    EXPECT_EQ(espChange, 0);
    EXPECT_EQ(CallProc(Address(Std1), 5), Mix({5}));
}

} // namespace
} // namespace radar
