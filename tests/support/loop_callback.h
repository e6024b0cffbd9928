#pragma once
// Calls back from inside whatever message loop runs on this thread (a run's message processing,
// a modal loop), as the window's own timers do, until the callback says it is done.
#include <windows.h>

#include <functional>
#include <utility>

namespace radar::test {

class LoopCallback {
public:
    // callback returns true when done: no more calls are wanted.
    LoopCallback(UINT periodMs, std::function<bool()> callback) : callback_(std::move(callback)) {
        Current() = this;
        id_ = SetTimer(nullptr, 0, periodMs, Proc);
    }
    ~LoopCallback() {
        KillTimer(nullptr, id_);
        Current() = nullptr;
    }
    LoopCallback(const LoopCallback&) = delete;
    LoopCallback& operator=(const LoopCallback&) = delete;

private:
    static LoopCallback*& Current() {
        static LoopCallback* current = nullptr;
        return current;
    }
    static void CALLBACK Proc(HWND, UINT, UINT_PTR id, DWORD) {
        LoopCallback* self = Current();
        if (self && self->id_ == id && !self->done_) self->done_ = self->callback_();
    }
    std::function<bool()> callback_;
    UINT_PTR id_ = 0;
    bool done_ = false;
};

} // namespace radar::test
