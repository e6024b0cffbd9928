#pragma once
// A request of the user-interface thread that does not freeze its window: the request runs on a
// helper thread (one for the process, kept from the first request on) while this thread keeps
// processing its messages (painting, timers, clicks) and wakes as soon as the answer is in.
#include <functional>
#include <string>
#include <string_view>

namespace radar {

// HttpRequest(url, method) on a helper thread; returns its body. keepWaiting is asked after
// each round of messages: when it says no (the window that wanted the answer is gone), the
// call returns the empty buffer at once and the helper finishes the request on its own.
std::string HttpRequestProcessingMessages(std::string_view url, int method,
                                          const std::function<bool()>& keepWaiting = {});

} // namespace radar
