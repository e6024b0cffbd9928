#pragma once
// Splits a fuzz input into the fields a target needs: the input's bytes up to each zero byte in
// turn (a zero byte is where our texts end anyway), and single bytes for switches.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace radar::fuzz {

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

    // The bytes up to the next zero byte (or the end), which is consumed.
    std::string_view Text() {
        size_t end = rest_.find('\0');
        std::string_view text = rest_.substr(0, end);
        rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
        return text;
    }
    // One byte as a number, 0 at the end.
    unsigned Byte() {
        if (rest_.empty()) return 0;
        unsigned value = static_cast<unsigned char>(rest_[0]);
        rest_.remove_prefix(1);
        return value;
    }
    std::string_view Rest() const { return rest_; }
    bool Empty() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

// A broken property: abort, which the sanitizers and libFuzzer report with the input.
inline void Check(bool ok) {
    if (!ok) std::abort();
}

} // namespace radar::fuzz
