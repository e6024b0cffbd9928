#pragma once
// Pictures the program carries as encoded bytes (JPEG, PNG ...), decoded through GDI+.
#include <windows.h>

#include <string_view>

#include "win/handle.h"

namespace radar {

// A device-independent bitmap of the decoded picture; empty when GDI+ is missing or not
// started, or the bytes are not a picture it can read.
BitmapHandle BitmapFromPictureBytes(std::string_view bytes);

} // namespace radar
