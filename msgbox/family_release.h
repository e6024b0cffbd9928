#pragma once
// What the control families keep outside the dialog's record, freed with the dialog.
#include "msgbox/skin_engine.h"

namespace radar {

// Deletes the GDI objects in "Kj_dxjb" and "Kj_wtjb" of the edit-type controls (edit,
// combo and list-type), destroys their scroll-bar overlays, and drops the dialog's
// containers from the engine's lists. Controls already destroyed freed theirs themselves.
void ReleaseFamilyObjects(const FamilyLists& families);

} // namespace radar
