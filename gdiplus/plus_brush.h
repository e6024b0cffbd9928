/*
 * Every brush keeps its single GDI+ handle in the PlusObject base, and only PlusBrush declares a
 * destructor, so solid, linear and path brushes are all released by PlusBrush::Release when they
 * go out of scope. Calling a Create method again on an existing object replaces its brush rather
 * than making a second one.
 */
#pragma once
// Brushes: solid, linear gradient and path gradient fills.
#include <vector>

#include "gdiplus/plus_object.h"

namespace radar {

// A forward declaration is enough here because the path is only taken by reference.
class PlusPath;

class PlusBrush : public PlusObject {
public:
    PlusBrush() = default;
    ~PlusBrush() { Release(); }
    bool Release();
    bool CloneFrom(const PlusBrush& other);
    int Type() const;
};

class PlusSolidBrush : public PlusBrush {
public:
    PlusSolidBrush() = default;
    // The result of Create is dropped; call Create directly when a failure must be noticed.
    explicit PlusSolidBrush(PlusArgb colour) { Create(colour); }
    bool Create(PlusArgb colour);
    bool SetColour(PlusArgb colour);
    PlusArgb Colour() const;
};

class PlusLinearBrush : public PlusBrush {
public:
    PlusLinearBrush() = default;
    // Gets the default wrap mode of Create, because this constructor has no wrap argument.
    PlusLinearBrush(PlusPoint from, PlusPoint to, PlusArgb fromColour, PlusArgb toColour) {
        Create(from, to, fromColour, toColour);
    }
    bool Create(PlusPoint from, PlusPoint to, PlusArgb fromColour, PlusArgb toColour, int wrapMode = kPlusWrapTile);
    bool CreateFromRect(const PlusRect& rect, PlusArgb fromColour, PlusArgb toColour, int mode,
                        int wrapMode = kPlusWrapTile);
    bool CreateFromRectWithAngle(const PlusRect& rect, PlusArgb fromColour, PlusArgb toColour, float angle,
                                 bool scalable, int wrapMode = kPlusWrapTile);
    bool SetColours(PlusArgb fromColour, PlusArgb toColour);
    bool Colours(PlusArgb& fromColour, PlusArgb& toColour) const;
    bool Rect(PlusRect& rect) const;
    int WrapMode() const;
    bool SetWrapMode(int wrapMode);
    bool SetGammaCorrection(bool on);
    bool SetLinearBlend(float focus, float scale);
    bool ResetTransform();
    // Transform steps default to prepending, and ScaleAt and RotateAt pass their order on to every
    // step they make.
    bool Translate(float dx, float dy, int order = kPlusMatrixPrepend);
    bool Scale(float sx, float sy, int order = kPlusMatrixPrepend);
    bool Rotate(float angle, int order = kPlusMatrixPrepend);
    bool ScaleAt(float sx, float sy, float px, float py, int order = kPlusMatrixPrepend);
    bool RotateAt(float angle, float px, float py, int order = kPlusMatrixPrepend);
};

// Has only the implicit default constructor, so a path brush gets its brush only from Create or
// CreateFromPath.
class PlusPathBrush : public PlusBrush {
public:
    // The vector's points, in order, give the outline the gradient is built on.
    bool Create(const std::vector<PlusPoint>& points, int wrapMode = kPlusWrapTile);
    bool CreateFromPath(const PlusPath& path);
    PlusArgb CentreColour() const;
    bool SetCentreColour(PlusArgb colour);
    bool SetCentrePoint(PlusPoint point);
    bool CentrePoint(PlusPoint& point) const;
    int PointCount() const;
    bool SetSurroundColours(const std::vector<PlusArgb>& colours);
    bool FocusScales(float& x, float& y) const;
    bool SetFocusScales(float x, float y);
    int WrapMode() const;
    bool SetWrapMode(int wrapMode);
    bool ResetTransform();
    bool Translate(float dx, float dy, int order = kPlusMatrixPrepend);
    bool Scale(float sx, float sy, int order = kPlusMatrixPrepend);
    bool Rotate(float angle, int order = kPlusMatrixPrepend);
    bool ScaleAt(float sx, float sy, float px, float py, int order = kPlusMatrixPrepend);
    bool RotateAt(float angle, float px, float py, int order = kPlusMatrixPrepend);
};

} // namespace radar
