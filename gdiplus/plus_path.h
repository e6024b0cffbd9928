#pragma once
// Paths: figures of lines, arcs and text that graphics fill, stroke and clip with.
#include <string_view>

#include "gdiplus/plus_object.h"

namespace radar {

class PlusFontFamily;
class PlusStringFormat;

class PlusPath : public PlusObject {
public:
    PlusPath() = default;
    explicit PlusPath(int fillMode) { Create(fillMode); }
    ~PlusPath() { Release(); }
    bool Release();
    bool Create(int fillMode = kPlusFillAlternate);
    bool CloneFrom(const PlusPath& other);
    bool Reset();
    int FillMode() const;
    bool SetFillMode(int fillMode);
    bool StartFigure();
    bool CloseFigure();
    bool CloseFigures();
    bool AddLine(float x1, float y1, float x2, float y2);
    bool AddLineI(int x1, int y1, int x2, int y2);
    bool AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle);
    bool AddArcI(int x, int y, int width, int height, float startAngle, float sweepAngle);
    bool AddBezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
    bool AddRectangle(float x, float y, float width, float height);
    bool AddRectangleI(int x, int y, int width, int height);
    bool AddEllipse(float x, float y, float width, float height);
    bool AddPie(float x, float y, float width, float height, float startAngle, float sweepAngle);
    // Corners are arcs whose box is the given percentage (clamped to 1..100) of the size.
    bool AddRoundedRectangle(float x, float y, float width, float height, int percent);
    bool AddPath(const PlusPath& other, bool connect);
    // Text (GBK) laid out in the rectangle with the family's em size and style.
    bool AddString(std::string_view text, const PlusFontFamily& family, int style, float emSize, const PlusRect& layout,
                   const PlusStringFormat& format);
    bool AddStringW(std::wstring_view text, const PlusFontFamily& family, int style, float emSize,
                    const PlusRect& layout, const PlusStringFormat& format);
    bool Flatten(float flatness = 0.25f);
    int PointCount() const;
    bool WorldBounds(PlusRect& bounds) const;
    bool IsVisiblePoint(float x, float y) const;
    bool IsOutlineVisiblePoint(float x, float y, const void* pen) const;
};

} // namespace radar
