// The delivery floor: brenvolt's hooks with a callback that does nothing.
#include "bench_program.h"

namespace {

void CALLBACK OnEvent(HWINEVENTHOOK /*hook*/, DWORD /*event*/, HWND /*window*/, LONG /*object*/,
                      LONG /*child*/, DWORD /*thread*/, DWORD /*time*/) noexcept {}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*showCommand*/) {
  using namespace brenvolt;
  const WindowClass windowClass(instance, L"BenchEmptyHook", ::DefWindowProcW);
  const UniqueWindow window = bench::CreateSyncWindow(instance, L"BenchEmptyHook");
  const bench::AcceptedEventHooks hooks(OnEvent);
  if (!window || !hooks.Installed()) return 3;
  return bench::RunMessageLoop();
}
