#pragma once
// The small borderless window that waits below the lower right corner of the screen and
// slides up when parcels are out for delivery.
#include <windows.h>

#include <array>
#include <functional>
#include <vector>

#include "win/handle.h"
#include "win/window.h"

namespace radar {

enum class ReminderId : int { 标签1 = 2001, 编辑框1, 透明标签1 };

inline constexpr wchar_t kReminderWindowClass[] = L"RadarReminderWindow";
inline constexpr int kReminderWidth = 302;
inline constexpr int kReminderHeight = 271;

class ReminderWindow : public Window {
public:
    ~ReminderWindow() override;
    // Made below the lower right corner of the screen, owned by no window: an owned window is
    // hidden by Windows while its owner is minimised, and the main window is minimised on its
    // way to the tray, where the reminder has to be seen.
    bool Create();
    // Right-aligned with the work area (with the screen, unless the taskbar is on the right),
    // top edge at the screen's bottom.
    void PlaceBelowScreen();
    HWND Control(ReminderId id) const;
    // Pressing "关闭" or double-clicking the text dismisses the reminder.
    void SetDismissHandler(std::function<void()> handler) { onDismiss_ = std::move(handler); }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::array<HWND, 3> controls_{};
    std::vector<FontHandle> fonts_;
    BrushHandle titleBrush_;
    std::function<void()> onDismiss_;
};

} // namespace radar
