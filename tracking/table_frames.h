#pragma once
// While a run writes rows, the result table is brought on screen in frames instead of after
// every write: the list view recomputes and redraws its scroll bar synchronously for every
// inserted row (under Wine that alone costs more than the row's requests), so between frames
// it is told not to redraw, and at each frame it catches up with the rows written meanwhile.
// The rows, their texts and colours are in the table at once; only their painting waits.
#include <windows.h>

namespace radar {

class TableFrames {
public:
    explicit TableFrames(HWND table);
    // Finish, if not done.
    ~TableFrames();
    TableFrames(const TableFrames&) = delete;
    TableFrames& operator=(const TableFrames&) = delete;

    // Row 'row' and those after it were written (or removed) since the last frame.
    void Touched(int row);
    // Brings the table on screen when a frame is due: at most every kMinFrameMs, and rarer
    // when a frame takes long, so that frames take at most a twentieth of the time.
    void Frame();
    // The table redraws again and is brought on screen now, wholly.
    void Finish();

private:
    void Show();

    static constexpr DWORD kMinFrameMs = 500;
    // A whole repaint at least this often, whatever changed: the table stays right however it
    // was covered, scrolled or clicked meanwhile.
    static constexpr DWORD kWholeFrameMs = 5000;
    HWND table_;
    bool finished_ = false;
    DWORD lastFrame_;
    DWORD lastWholeFrame_;
    DWORD interval_ = kMinFrameMs;
    int firstTouched_ = -1;
    int lastTop_ = -1;
    int lastSelected_ = -1;
};

} // namespace radar
