// The few C runtime routines the compiler may call on its own; the library links no C runtime.
#include <stddef.h>

extern "C" {

// Writes one byte at a time; only the low 8 bits of value are used.
void* memset(void* destination, int value, size_t count) {
    auto* d = static_cast<unsigned char*>(destination);
    while (count--)
        *d++ = static_cast<unsigned char>(value);
    return destination;
}

// A plain forward byte copy with no overlap handling; overlapping ranges need memmove.
void* memcpy(void* destination, const void* source, size_t count) {
    auto* d = static_cast<unsigned char*>(destination);
    auto* s = static_cast<const unsigned char*>(source);
    while (count--)
        *d++ = *s++;
    return destination;
}

void* memmove(void* destination, const void* source, size_t count) {
    auto* d = static_cast<unsigned char*>(destination);
    auto* s = static_cast<const unsigned char*>(source);
    // Copying forward when the destination lies below the source, and backward otherwise, means
    // overlapping ranges are never overwritten before they are read.
    if (d < s) {
        while (count--)
            *d++ = *s++;
    } else {
        while (count--)
            d[count] = s[count];
    }
    return destination;
}

// Compares the bytes as unsigned values and returns only -1, 0 or 1.
int memcmp(const void* first, const void* second, size_t count) {
    auto* a = static_cast<const unsigned char*>(first);
    auto* b = static_cast<const unsigned char*>(second);
    for (; count--; ++a, ++b)
        if (*a != *b) return *a < *b ? -1 : 1;
    return 0;
}

} // extern "C"
