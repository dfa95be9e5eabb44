// What the programs that the tests start share (the stand-in taskbar, the test windows and the
// others), and the threads of the tests that keep a window of their own.
#pragma once

#include <windows.h>

namespace brenvolt {

// The program's own part, which each helper program defines: the WinMain of helper_program.cpp runs
// it with the program's instance and ends the program with what it gives.
int RunHelperProgram(HINSTANCE instance);

// Takes this thread's messages until its quit message, and gives the code posted with that.
inline int TakeMessagesUntilQuit() {
  MSG message{};
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace brenvolt
