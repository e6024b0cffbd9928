/*
 * Keeps the courier codes and names under one mutex and looks up a result row's courier name in a
 * copy of them. Replace builds the new lists before it locks, so the lock is held only for the two
 * swaps. Snapshot copies both lists under one lock, and CourierNameOfRow reads only such a copy.
 */
#include "tracking/courier_directory.h"

namespace radar {

void CourierDirectory::Replace(const std::vector<CourierEntry>& entries) {
    std::vector<std::string> codes, names;
    codes.reserve(entries.size());
    names.reserve(entries.size());
    for (const CourierEntry& entry : entries) {
        // CR LF is appended so a code compares equal, byte for byte, to a row code, which
        // QueryNumber stores with the same ending.
        codes.push_back(entry.code + "\r\n");
        names.push_back(entry.name + "\r\n");
    }
    std::lock_guard lock(mutex_);
    codes_.swap(codes);
    names_.swap(names);
}

size_t CourierDirectory::Size() const {
    std::lock_guard lock(mutex_);
    return codes_.size();
}

void CourierDirectory::Snapshot(std::vector<std::string>* codes, std::vector<std::string>* names) const {
    std::lock_guard lock(mutex_);
    *codes = codes_;
    *names = names_;
}

std::string CourierNameOfRow(const CourierDirectory& couriers, const std::vector<std::string>& rowCourierCodes, int row,
                             std::string* lastCourierName, const std::function<void()>& betweenPositions) {
    std::string result;
    if (row < 0 || static_cast<size_t>(row) >= rowCourierCodes.size()) return result;
    const std::string rowCode = rowCourierCodes[static_cast<size_t>(row)];
    if (rowCode.empty()) return result;
    // One copy for the whole lookup: a refill while messages are processed between positions
    // must not mix the old list with the new one.
    std::vector<std::string> codes, names;
    couriers.Snapshot(&codes, &names);
    for (size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] == rowCode) {
            result = names[i];
            // The loop does not stop at a match: every position runs betweenPositions, and a later
            // match overwrites an earlier one.
            if (lastCourierName) *lastCourierName = names[i];
        }
        if (betweenPositions) betweenPositions();
    }
    return result;
}

} // namespace radar
