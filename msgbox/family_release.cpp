/*
 * Frees what the control families keep per control when a dialog goes. Paint notes are forgotten
 * for every family window. Edit, combo and list records lose their GDI objects and scroll
 * overlays, and toolbar and container buffers are dropped. Then, under the engine lock, the
 * dialog's containers leave the engine's container list, and overlay windows already destroyed
 * leave the overlay list.
 */
#include "msgbox/family_release.h"

#include <algorithm>

#include "msgbox/edit_family.h"
#include "msgbox/family_paint.h"
#include "msgbox/scroll_overlay.h"
#include "msgbox/toolbar_family.h"

namespace radar {

namespace {
template <class Family> void ReleaseEach(const Family& family) {
    for (const auto& record : family) {
        // Records with no window, or with a window already destroyed, are skipped, so no handle
        // that is already gone gets freed.
        if (!record.window || !IsWindow(record.window)) continue;
        DeleteControlObjects(record.window);
        DestroyScrollOverlays(record.window);
    }
}
} // namespace

void ReleaseFamilyObjects(const FamilyLists& families) {
    for (HWND window : FamilyWindows(families))
        ForgetPaintNote(window);
    ReleaseEach(families.edits);
    ReleaseEach(families.combos);
    ReleaseEach(families.lists);
    for (const ToolbarRecord& toolbar : families.toolbars)
        ForgetContainerBuffer(toolbar.window);
    for (const ToolbarRecord& container : families.containers)
        ForgetContainerBuffer(container.window);
    // The lock covers only the engine's shared lists. The per-control frees above run without it.
    std::lock_guard lock(EngineLock());
    auto& containers = EngineWindowLists()[kContainerWindowList];
    // The erase-remove step takes out every entry for each container, duplicates included.
    for (const ToolbarRecord& container : families.containers)
        containers.erase(std::remove(containers.begin(), containers.end(), container.window), containers.end());
    // Overlays whose control went without telling (destroyed windows) leave the list too.
    auto& overlays = EngineWindowLists()[kOverlayWindowList];
    overlays.erase(std::remove_if(overlays.begin(), overlays.end(), [](HWND o) { return !IsWindow(o); }),
                   overlays.end());
}

} // namespace radar
