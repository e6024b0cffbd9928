/*
 * Declares the pen wrapper, which owns one native pen and deletes it in its destructor. The
 * two-argument constructor creates a pen in world units and leaves the wrapper invalid when
 * creation fails, so callers check Valid(). The transform methods prepend unless they are given
 * kPlusMatrixAppend.
 */
#pragma once
// Pens: the colour, width and style that lines and outlines are stroked with.
#include "gdiplus/plus_object.h"

namespace radar {

class PlusBrush;

class PlusPen : public PlusObject {
public:
    PlusPen() = default;
    PlusPen(PlusArgb colour, float width) { Create(colour, width); }
    ~PlusPen() { Release(); }
    bool Release();
    bool Create(PlusArgb colour, float width, int unit = kPlusUnitWorld);
    bool CreateFromBrush(const PlusBrush& brush, float width, int unit = kPlusUnitWorld);
    bool CloneFrom(const PlusPen& other);
    float Width() const;
    bool SetWidth(float width);
    PlusArgb Colour() const;
    bool SetColour(PlusArgb colour);
    int LineJoin() const;
    bool SetLineJoin(int join);
    int DashStyle() const;
    bool SetDashStyle(int style);
    int Alignment() const;
    bool SetAlignment(int alignment);
    bool ResetTransform();
    bool Translate(float dx, float dy, int order = kPlusMatrixPrepend);
    bool Scale(float sx, float sy, int order = kPlusMatrixPrepend);
    bool Rotate(float angle, int order = kPlusMatrixPrepend);
    // The point (px, py) stays fixed while the pen's transform scales about it.
    bool ScaleAt(float sx, float sy, float px, float py, int order = kPlusMatrixPrepend);
    bool RotateAt(float angle, float px, float py, int order = kPlusMatrixPrepend);
};

} // namespace radar
