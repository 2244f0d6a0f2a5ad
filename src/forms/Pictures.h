#pragma once

#include "text/Text.h"

namespace mvaddr {

// The pictures of the result boxes: neutral before and during a parse, then
// available or missing per quality.
enum class ResultPicture { Neutral, Available, Missing };

// The embedded PNG of a result picture.
ByteSet ResultPictureBytes(ResultPicture picture);
// The embedded tray icon file (64, 48 and 32 pixel images).
ByteSet TrayIconFile();

}  // namespace mvaddr
