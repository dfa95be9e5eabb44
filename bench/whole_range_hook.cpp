// The positive control of the events that brenvolt does not take: the hook it had before it
// hooked its three events one by one, over the whole range of events, each met by the three
// comparisons and dropped. Beside brenvolt, which is never sent such an event, it shows what
// hooking only the three saves.
#include "bench_program.h"

namespace {

// Where the comparisons' answer goes, so that the compiler keeps them.
volatile bool lastAccepted = false;

void CALLBACK OnEvent(HWINEVENTHOOK /*hook*/, DWORD event, HWND /*window*/, LONG /*object*/,
                      LONG /*child*/, DWORD /*thread*/, DWORD /*time*/) noexcept {
  lastAccepted = brenvolt::IsAcceptedEvent(event);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*showCommand*/) {
  using namespace brenvolt;
  const WindowClass windowClass(instance, L"BenchWholeRangeHook", ::DefWindowProcW);
  const UniqueWindow window = bench::CreateSyncWindow(instance, L"BenchWholeRangeHook");
  const UniqueWinEventHook hook(::SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, OnEvent, 0, 0,
                                                  WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS));
  if (!window || !hook) return 3;
  return bench::RunMessageLoop();
}
