#pragma once
// While a run writes rows, the result table is brought on screen in frames instead of after
// every write: the list view recomputes and redraws its scroll bar synchronously for every
// inserted row (under Wine that alone costs more than the row's requests), so between frames
// it is told not to redraw, and at each frame it catches up with the rows written meanwhile.
// A frame is painted in bands of a few rows while the run waits for its requests' answers
// (waiting work, win/message_pump.h): painting a whole page at once holds the window longer
// than a request. The rows, their texts and colours are in the table at once; only their
// painting waits.
#include <windows.h>

#include <vector>

namespace radar {

class TableFrames {
public:
    explicit TableFrames(HWND table);
    // The table redraws again (painted by the message loop), if Finish did not run.
    ~TableFrames();
    TableFrames(const TableFrames&) = delete;
    TableFrames& operator=(const TableFrames&) = delete;

    // The table is about to be written: a frame being painted pauses (redraw off).
    void Hold();
    // Row 'row' and those after it were written (or removed) since the last frame.
    void Touched(int row);
    // Starts a frame when one is due: at most every kMinFrameMs, and rarer when frames take
    // long, so that they take at most a twentieth of the time.
    void Frame();
    // The table redraws again from here on; its whole page is painted in bands during the
    // waits that follow, and the rest by Complete.
    void Finish();
    // Paints what is left of the last frame, with messages processed between the bands.
    void Complete();

private:
    bool PaintStep();
    void RedrawOn();
    void MeasureRows();
    HWND Header() const;
    void PlanBands(int fromRow, bool whole);

    static constexpr DWORD kMinFrameMs = 500;
    // A whole repaint at least this often, whatever changed: the table stays right however it
    // was covered, scrolled or clicked meanwhile.
    static constexpr DWORD kWholeFrameMs = 5000;
    // Rows painted in one step.
    static constexpr int kBandRows = 2;
    HWND table_;
    bool finished_ = false;
    bool redrawOn_ = false;
    bool frameDue_ = false; // the border and scroll bars are still to be drawn
    bool measured_ = false; // the list has worked out its rows' sizes in this run
    DWORD lastFrame_;
    DWORD lastWholeFrame_;
    DWORD interval_ = kMinFrameMs;
    DWORD frameStart_ = 0;
    DWORD painting_ = 0; // milliseconds spent painting the frame in progress
    int firstTouched_ = -1;
    int lastTop_ = -1;
    int lastSelected_ = -1;
    std::vector<RECT> bands_; // still to paint, in order
};

} // namespace radar
