/*
 * Holds the engine's process-wide state in function-local statics: the settings, the recursive
 * lock, the ordered list of skinned dialogs and the global window lists. Each is built on first
 * call. DialogListType owns its records through unique_ptr and numbers them by position from 1.
 * Removing a record shifts the later ones down, which is why RecordOfControl checks its fast
 * lookup. Integer properties are stored as the property handle itself.
 */
#include "msgbox/skin_engine.h"

#include <algorithm>

namespace radar {

SkinSettings& Skin() {
    static SkinSettings settings;
    return settings;
}

void SetSkinEngineDefaults() {
    SkinSettings& s = Skin();
    s.accentColour = 0x00DDCA22; // red 0x22, green 0xCA, blue 0xDD
    s.controlFillAlpha = 160;
    s.skinControls = true;
    s.trackBarBox = true;
    s.listBorderFrame = true;
}

// The integer is stored as the handle value, so a value of 0 and a missing property read the same
// through IntProp.
void SetIntProp(HWND window, const wchar_t* name, intptr_t value) {
    SetPropW(window, name, reinterpret_cast<HANDLE>(value));
}

intptr_t IntProp(HWND window, const wchar_t* name) {
    return reinterpret_cast<intptr_t>(GetPropW(window, name));
}

// Windows are gathered in a fixed family order, skipping null handles.
std::vector<HWND> FamilyWindows(const FamilyLists& lists) {
    std::vector<HWND> windows;
    auto add = [&windows](const auto& family) {
        for (const auto& record : family)
            if (record.window) windows.push_back(record.window);
    };
    add(lists.buttons);
    add(lists.edits);
    add(lists.combos);
    add(lists.trackBars);
    add(lists.progressBars);
    add(lists.lists);
    add(lists.upDowns);
    add(lists.headers);
    add(lists.statics);
    add(lists.toolbars);
    add(lists.containers);
    return windows;
}

DialogSkinRecord* DialogListType::Find(HWND window) {
    for (auto& record : records_)
        if (record->window == window) return record.get();
    return nullptr;
}

// Number 1 is records_[0]. Zero, negative and past-the-end numbers give null, so an unset property
// (read as 0) never matches a dialog.
DialogSkinRecord* DialogListType::At(int number) {
    if (number < 1 || number > Count()) return nullptr;
    return records_[static_cast<size_t>(number - 1)].get();
}

int DialogListType::NumberOf(HWND window) {
    for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i]->window == window) return static_cast<int>(i + 1);
    return 0;
}

int DialogListType::Append(std::unique_ptr<DialogSkinRecord> record) {
    records_.push_back(std::move(record));
    return Count();
}

// Gives null when the window is not listed. The records after it move up one place, so each of
// their numbers drops by one.
std::unique_ptr<DialogSkinRecord> DialogListType::Remove(HWND window) {
    auto found =
        std::find_if(records_.begin(), records_.end(), [window](const auto& r) { return r->window == window; });
    if (found == records_.end()) return nullptr;
    std::unique_ptr<DialogSkinRecord> record = std::move(*found);
    records_.erase(found);
    return record;
}

// The lock is recursive, so the thread holding it can take it again, for example when
// RecordOfDialogNumber is called inside a locked section.
std::recursive_mutex& EngineLock() {
    static std::recursive_mutex lock;
    return lock;
}

DialogListType& DialogList() {
    static DialogListType list;
    return list;
}

std::array<std::vector<HWND>, kEngineWindowListCount>& EngineWindowLists() {
    static std::array<std::vector<HWND>, kEngineWindowListCount> lists;
    return lists;
}

// Calling the accessors under the lock creates the statics before any other thread can use them.
void BuildSkinEngineLists() {
    std::lock_guard lock(EngineLock());
    DialogList();
    EngineWindowLists();
}

void ClearSkinEngineLists() {
    std::lock_guard lock(EngineLock());
    DialogList().Clear();
    for (auto& list : EngineWindowLists())
        list.clear();
}

DialogSkinRecord* RecordOfDialogNumber(int number) {
    std::lock_guard lock(EngineLock());
    return DialogList().At(number);
}

DialogSkinRecord* RecordOfControl(HWND control) {
    std::lock_guard lock(EngineLock());
    // The number is the fast way; a box closing on another thread may have renumbered the
    // list a moment ago, so make sure the record is this control's own dialog.
    DialogSkinRecord* record = DialogList().At(static_cast<int>(IntProp(control, prop::kDialogNumber)));
    if (record && IsChild(record->window, control)) return record;
    // As a fallback, every dialog is scanned in order and the first one whose window has the
    // control as a descendant is returned.
    for (int n = 1; n <= DialogList().Count(); ++n)
        if (IsChild(DialogList().At(n)->window, control)) return DialogList().At(n);
    return nullptr;
}

} // namespace radar
