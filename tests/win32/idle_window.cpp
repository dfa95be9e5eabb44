// Another process for the Windows layer's tests: it keeps one window and takes messages until it
// is ended. The tests copy it to paths of the lengths that they need.
#include "helper_program.h"

int brenvolt::RunHelperProgram(HINSTANCE instance) {
  if (::CreateWindowExW(/*dwExStyle=*/0, L"STATIC", L"idle window", WS_POPUP, /*X=*/0, /*Y=*/0,
                        /*nWidth=*/10, /*nHeight=*/10, /*hWndParent=*/nullptr, /*hMenu=*/nullptr,
                        instance, /*lpParam=*/nullptr) == nullptr) {
    return 1;
  }
  return TakeMessagesUntilQuit();
}
