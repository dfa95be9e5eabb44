// The shell and system windows that the placement pass leaves alone.
#pragma once

#include <string_view>

#include "text_buffer.h"

namespace brenvolt {

// Maps a to z onto A to Z and leaves every other code unit as it is; cut to a NameText, which
// holds every path and name the system gives.
NameText AsciiUpper(std::u16string_view text);

// Text after the last backslash or colon, upper-cased.
NameText ImageFileName(std::u16string_view imagePath);
// From the last full stop to the end, upper-cased, when no backslash or colon follows it.
NameText ImageExtension(std::u16string_view imagePath);

// True for the desktop, the Start button and menu, jump lists, drag images, the view slider
// control, the taskbars of further monitors and screen savers. Titles and class names are compared
// exactly.
bool IsExcludedWindow(std::u16string_view title, std::u16string_view className,
                      std::u16string_view imagePath);

}  // namespace brenvolt
