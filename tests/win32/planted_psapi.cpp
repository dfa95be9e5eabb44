// A Psapi.dll that is not the system's: planted beside a copy of the tests, it answers every
// image name with a path of its own, so a test sees whether the program loaded it.
#include <windows.h>

extern "C" __declspec(dllexport) DWORD WINAPI
    GetProcessImageFileNameW(HANDLE /*process*/, LPWSTR name, DWORD size) {
  static constexpr wchar_t Planted[] = L"\\Device\\Planted\\planted.exe";
  constexpr DWORD Units = sizeof(Planted) / sizeof(Planted[0]);
  if (size < Units) return 0;
  for (DWORD i = 0; i < Units; ++i) name[i] = Planted[i];
  return Units - 1;
}
