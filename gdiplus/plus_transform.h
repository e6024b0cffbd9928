#pragma once
// Scaling or rotating about a point, shared by every object with a transform: appended, the
// point is moved to the origin first and back last; prepended, the other way round, so that
// both orders give the same picture.
#include "gdiplus/plus_object.h"

namespace radar {

template <class Translate, class Operation>
bool AboutPoint(float px, float py, int order, Translate translate, Operation operation) {
    if (order == kPlusMatrixAppend) {
        bool ok = translate(-px, -py);
        ok = operation() && ok;
        return translate(px, py) && ok;
    }
    bool ok = translate(px, py);
    ok = operation() && ok;
    return translate(-px, -py) && ok;
}

} // namespace radar
