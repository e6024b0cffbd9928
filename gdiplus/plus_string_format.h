/*
 * Declares the string format wrapper and the alignment, flag, trimming and hotkey values the
 * program passes to it. A format starts empty and must be made by one of the Create calls before
 * it is used; the destructor deletes it.
 */
#pragma once
// String formats: alignment, flags and trimming of drawn text.
#include "gdiplus/plus_object.h"

namespace radar {

inline constexpr int kPlusAlignNear = 0;
inline constexpr int kPlusAlignCenter = 1;
inline constexpr int kPlusAlignFar = 2;
// These two are bit flags and can be combined, as in kPlusFormatNoWrap | kPlusFormatNoClip.
inline constexpr int kPlusFormatNoWrap = 0x1000;
inline constexpr int kPlusFormatNoClip = 0x4000;
inline constexpr int kPlusTrimmingEllipsisCharacter = 3;
inline constexpr int kPlusHotkeyPrefixShow = 1; // "&Y" shows as an underlined Y

class PlusStringFormat : public PlusObject {
public:
    PlusStringFormat() = default;
    ~PlusStringFormat() { Release(); }
    bool Release();
    bool Create(int flags = 0, LANGID language = 0);
    bool CreateGenericDefault();
    bool CreateGenericTypographic();
    bool CloneFrom(const PlusStringFormat& other);
    int Flags() const;
    bool SetFlags(int flags);
    int Alignment() const;
    bool SetAlignment(int alignment);
    int LineAlignment() const;
    bool SetLineAlignment(int alignment);
    int Trimming() const;
    bool SetTrimming(int trimming);
    int HotkeyPrefix() const;
    bool SetHotkeyPrefix(int prefix);
};

} // namespace radar
