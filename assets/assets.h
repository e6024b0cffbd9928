#pragma once
// Data the program carries among its constants.
#include <string_view>

namespace radar {

extern const unsigned char kProgramIconIco[];
extern const unsigned kProgramIconIco_size;

// The program's ICO file (five 32-bit images: 128, 64, 48, 32, 16 pixels).
inline std::string_view ProgramIconBytes() {
    return {reinterpret_cast<const char*>(kProgramIconIco), kProgramIconIco_size};
}

extern const unsigned char kClosePicturePng[];
extern const unsigned kClosePicturePng_size;
extern const unsigned char kCheckMarkPng[];
extern const unsigned kCheckMarkPng_size;
extern const unsigned char kArrowUpPng[];
extern const unsigned kArrowUpPng_size;
extern const unsigned char kArrowDownPng[];
extern const unsigned kArrowDownPng_size;
extern const unsigned char kArrowLeftPng[];
extern const unsigned kArrowLeftPng_size;
extern const unsigned char kArrowRightPng[];
extern const unsigned kArrowRightPng_size;

// The pictures of the skinned message boxes, 32-bit PNG with alpha: the close button's X
// (38x18), the check mark (13x12) and the four arrows (7x4 up and down, 4x7 left and right).
inline std::string_view ClosePictureBytes() {
    return {reinterpret_cast<const char*>(kClosePicturePng), kClosePicturePng_size};
}
inline std::string_view CheckMarkBytes() {
    return {reinterpret_cast<const char*>(kCheckMarkPng), kCheckMarkPng_size};
}
inline std::string_view ArrowUpBytes() {
    return {reinterpret_cast<const char*>(kArrowUpPng), kArrowUpPng_size};
}
inline std::string_view ArrowDownBytes() {
    return {reinterpret_cast<const char*>(kArrowDownPng), kArrowDownPng_size};
}
inline std::string_view ArrowLeftBytes() {
    return {reinterpret_cast<const char*>(kArrowLeftPng), kArrowLeftPng_size};
}
inline std::string_view ArrowRightBytes() {
    return {reinterpret_cast<const char*>(kArrowRightPng), kArrowRightPng_size};
}

} // namespace radar
