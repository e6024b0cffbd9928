#include "desktop/call_proc.h"

// cdecl: the caller removes RadarCallProc's own eleven arguments. Inside, the ten values are
// pushed again, last first, and the routine is called; esp is then taken back from ebp, which
// every routine keeps, so whatever the routine popped does not matter.
asm(R"(
    .text
    .globl _RadarCallProc
    .def _RadarCallProc; .scl 2; .type 32; .endef
_RadarCallProc:
    pushl %ebp
    movl %esp, %ebp
    pushl 48(%ebp)
    pushl 44(%ebp)
    pushl 40(%ebp)
    pushl 36(%ebp)
    pushl 32(%ebp)
    pushl 28(%ebp)
    pushl 24(%ebp)
    pushl 20(%ebp)
    pushl 16(%ebp)
    pushl 12(%ebp)
    call *8(%ebp)
    movl %ebp, %esp
    popl %ebp
    ret
)");
