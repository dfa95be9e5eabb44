// The resident window: hidden, never shown, found by a later copy through its class and text.
// It owns the event intake with the placement pass and the hooks that feed it, and answers the
// control request in both its forms, display changes and the shell's creation of a new taskbar.
#pragma once

#include <windows.h>

#include "application.h"
#include "core/event_intake.h"
#include "win32/desktop/handles.h"
#include "win_event_hook.h"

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

  // Looks up the taskbar, installs the hooks for the pass, makes the window a tool window and lets
  // its requests and the shell's notice in from lower integrity levels. False, with the hooks out
  // again, when the window could not be made.
  bool FormCreate();
  void FormDestroy();

  // For the tests: what the hooks and the intake hold.
  const WinEventHooks& Hooks() const { return WinEventHookHandle; }
  const EventIntake& Intake() const { return intake_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam,
                                     LPARAM lParam) noexcept;
  void WMCopyData(LPARAM lParam);
  void WMPostedConfigRequest(WPARAM wParam, LPARAM lParam);
  void WMDisplayChange();
  void WMTaskbarCreated();
  // What both forms of the control request lead to, once they have passed their checks.
  void AskWhetherToQuit();
  // Both do nothing when the hooks already are as asked.
  void InstallWinEventHook();
  void RemoveWinEventHook();

  Application& application_;
  EventIntake intake_;
  // The hooks feed intake_ through ActiveIntake while they are installed.
  WinEventHooks WinEventHookHandle;
  WindowClass windowClass_;
  // The registered messages, 0 where the registration failed.
  UINT postedConfigRequest_;
  UINT taskbarCreated_;
  // Last, so that it goes first: the window procedure reads the members above while the window
  // is destroyed.
  UniqueWindow window_;
};

}  // namespace brenvolt
