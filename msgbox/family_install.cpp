/*
 * Fills the control pass table and sets the check-box and radio-button painters, once per process.
 * A function-local static is initialised by a lambda the first time InstallControlFamilies runs,
 * and later calls find it already built and do nothing.
 */
#include "msgbox/family_install.h"

#include "msgbox/bar_families.h"
#include "msgbox/button_family.h"
#include "msgbox/check_family.h"
#include "msgbox/control_families.h"
#include "msgbox/edit_family.h"
#include "msgbox/list_family.h"
#include "msgbox/static_family.h"
#include "msgbox/toolbar_family.h"
#include "msgbox/updown_family.h"

namespace radar {

void InstallControlFamilies() {
    // C++ runs a local static's initialiser once, even when two threads call in together. The bool
    // exists only to carry that one-time initialisation.
    static const bool installed = [] {
        ControlPass* passes = ControlPasses();
        // Each pass is stored at its own PassSlot index, so the order in which these lines run has
        // no effect on the order of passes.
        passes[static_cast<int>(PassSlot::PushButtons)] = PushButtonPass;
        passes[static_cast<int>(PassSlot::CheckAndRadio)] = CheckAndRadioPass;
        passes[static_cast<int>(PassSlot::EditsAndCombos)] = EditAndComboPass;
        passes[static_cast<int>(PassSlot::TrackBars)] = TrackBarPass;
        passes[static_cast<int>(PassSlot::ProgressBars)] = ProgressBarPass;
        passes[static_cast<int>(PassSlot::Lists)] = ListPass;
        passes[static_cast<int>(PassSlot::UpDowns)] = UpDownPass;
        passes[static_cast<int>(PassSlot::Headers)] = HeaderPass;
        passes[static_cast<int>(PassSlot::Statics)] = StaticPass;
        passes[static_cast<int>(PassSlot::Toolbars)] = ToolbarPass;
        SetButtonPainter(kButtonCheck, PaintCheckBox);
        SetButtonPainter(kButtonRadio, PaintRadioButton);
        return true;
    }();
    (void)installed;
}

} // namespace radar
