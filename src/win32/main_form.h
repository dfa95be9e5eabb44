// The resident window: hidden, never shown, found by a later copy through its class and text.
// It runs the placement pass and answers the control request and display changes.
#pragma once

#include <windows.h>

#include "application.h"
#include "core/placement_engine.h"
#include "handles.h"

namespace brenvolt {

class TMainForm final : public ResidentWindow {
 public:
  // Registers the window class; the window itself is created by the first Handle().
  explicit TMainForm(Application& application);
  // FormDestroy runs first, while the window still exists.
  ~TMainForm();
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  // The window, created here at its first use.
  HWND Handle();
  // The resident window is the main window: closing it ends the program.
  void Close() override;

  // Looks up the taskbar, installs the hooks for the pass, and makes the window a tool window.
  void FormCreate();
  void FormDestroy();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam,
                                     LPARAM lParam) noexcept;
  void WMCopyData(LPARAM lParam);
  void WMDisplayChange();

  Application& application_;
  PlacementEngine placement_;
  WindowClass windowClass_;
  UniqueWindow window_;
};

}  // namespace brenvolt
