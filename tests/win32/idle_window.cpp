// Another process for the Windows layer's tests: it keeps one window and takes messages until it
// is ended. The tests copy it to paths of the lengths that they need.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*showCommand*/) {
  if (::CreateWindowExW(/*dwExStyle=*/0, L"STATIC", L"idle window", WS_POPUP, /*X=*/0, /*Y=*/0,
                        /*nWidth=*/10, /*nHeight=*/10, /*hWndParent=*/nullptr, /*hMenu=*/nullptr,
                        instance, /*lpParam=*/nullptr) == nullptr) {
    return 1;
  }
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
  return 0;
}
