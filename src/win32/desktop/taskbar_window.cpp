/*
 * Finds the taskbar by window class and stores its handle, replacing the old one even with 0.
 */
#include "taskbar_window.h"

#include <windows.h>

#include "handle_conversion.h"
#include "wide_text.h"

namespace brenvolt {

Hwnd TaskbarWindow = 0;

Hwnd FindTaskbarWindow() {
  TaskbarWindow = FromWindow(::FindWindowW(widetexts::TaskbarClassName.text, nullptr));
  return TaskbarWindow;
}

}  // namespace brenvolt
