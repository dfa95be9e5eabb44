// What the scenarios use to arrange a Wine desktop and watch the real brenvolt.exe on it: processes
// the driver starts and ends, the stand-in taskbar, test windows, and waits with a deadline.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "taskbar_placement.h"
#include "win32/desktop/handles.h"
#include "window_state.h"

namespace brenvolt::e2e {

using namespace std::chrono_literals;

// Why the scenarios beside the stand-in taskbar, and the stress suite's, run under Wine only; on
// Windows their drivers skip, unless the scenarios run beside the desktop's own taskbar.
inline constexpr char WineOnlyReason[] =
    "the stand-in taskbar answers the appbar requests as Wine's shell32 sends them (to a "
    "WineAppBar window), where on Windows the shell's own taskbar answers them; and the "
    "scenarios raise the window events themselves, counting on Wine to raise none, where Windows "
    "raises them on every activation and move and for the pointer";

// Long enough for Wine on a machine of two cores that are busy with other work; every wait ends as
// soon as its condition holds, so a generous deadline costs nothing while things go well.
inline constexpr std::chrono::milliseconds Deadline = 60s;

// The primary monitor that run-e2e.sh gives Wine, and the stand-in's bar docked along its top
// edge: where the scenarios that arrange the stand-in put it.
inline constexpr LONG ScreenWidth = 1280;
inline constexpr LONG ScreenHeight = 800;
inline constexpr LONG BarHeight = 40;
inline const TaskbarPlacement TopBar{ABE_TOP, {0, 0, ScreenWidth, BarHeight}};

struct Rect {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;

  static Rect From(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }
  // The same rectangle moved straight up or down so that its top edge is at top.
  Rect WithTop(LONG newTop) const { return {left, newTop, right, newTop + bottom - top}; }
  bool operator==(const Rect&) const = default;
};
void PrintTo(const Rect& rect, std::ostream* out);

// The desktop that the scenarios run on: the primary monitor, with its origin at (0,0), and the
// main taskbar docked along its top edge. Every position that a scenario expects on either
// desktop comes from here.
struct ScenarioDesktop {
  Rect monitor{0, 0, ScreenWidth, ScreenHeight};
  Rect bar = Rect::From(TopBar.rect);
  // The desktop's own taskbar, as the shell and the system describe it: no stand-in runs.
  bool ownTaskbar = false;

  // Where brenvolt puts the top edge of a window that was under the bar.
  LONG BarBottom() const { return bar.bottom; }
};
// The stand-in's desktop until the driver sets it, once, before the scenarios are listed.
ScenarioDesktop& Desktop();
// The desktop's own taskbar and its monitor, or why the scenarios cannot run against them: no
// taskbar docked along the top edge, one that is not on the primary monitor, or one that does not
// span its monitor's width.
struct DesktopTaskbar {
  std::optional<ScenarioDesktop> desktop;
  std::string problem;
};
DesktopTaskbar FindDesktopTaskbar();

// A monitor as the system describes it to the asking process.
struct MonitorRecord {
  HMONITOR handle = nullptr;
  Rect monitor;
  Rect workArea;
  bool primary = false;
};
// Every monitor, in the system's order.
std::vector<MonitorRecord> Monitors();

// The text in UTF-8, for the scenarios' messages.
std::string Narrow(std::wstring_view text);

// Beside the driver, where the build puts the other test programs.
std::wstring ToolPath(std::wstring_view fileName);
// Every top-level window of the desktop, hidden ones included.
std::vector<HWND> TopLevelWindows();

// Polls until the condition holds or the deadline has passed; true when it held.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds deadline = Deadline);

Rect WindowRect(HWND window);
::testing::AssertionResult WaitForRect(HWND window, const Rect& expected,
                                       std::chrono::milliseconds deadline = Deadline);

// Raises a window event about any process's window, as Windows would when the window comes to
// the front or moves; Wine itself raises none of the three that brenvolt takes.
void RaiseEvent(DWORD event, HWND window);

// Returns once the window's thread has handled every message sent to it before, such as a move
// that brenvolt posted to it.
::testing::AssertionResult Sync(HWND window);

// Makes the window the foreground window, asking until it is.
::testing::AssertionResult BringToFront(HWND window);

// A program that the driver started; ended (by handle) when the owner goes, if still running.
class Process {
 public:
  static Process Start(const std::wstring& program, const std::vector<std::wstring>& arguments);
  // Started suspended, for starting several at the same moment with Resume.
  static Process StartSuspended(const std::wstring& program,
                                const std::vector<std::wstring>& arguments);

  Process(Process&&) = default;
  Process& operator=(Process&&) = delete;
  ~Process();

  void Resume();
  DWORD Id() const { return id_; }
  HANDLE Handle() const { return process_.get(); }
  bool IsRunning() const;
  // The exit code, or nullopt when the program is still running after the deadline.
  std::optional<DWORD> WaitForExit(std::chrono::milliseconds deadline = Deadline);
  // Waits until the program has set itself up and waits for input.
  void WaitForIdle();
  // The process's top-level window of that class, waiting for it up to the deadline.
  HWND FindWindowOfClass(std::wstring_view className) const;
  // All of the process's top-level windows, hidden ones too.
  std::vector<HWND> Windows() const;

 private:
  Process() = default;
  UniqueHandle process_;
  UniqueHandle thread_;
  DWORD id_ = 0;
};

// Every thread of a process stopped, as a program that hangs; they run again when this goes.
class SuspendedThreads {
 public:
  explicit SuspendedThreads(DWORD processId);
  SuspendedThreads(const SuspendedThreads&) = delete;
  SuspendedThreads& operator=(const SuspendedThreads&) = delete;
  ~SuspendedThreads();

 private:
  std::vector<UniqueHandle> threads_;
};

// A folder of its own in the prefix's temporary folder; removed with the files in it.
class TempFolder {
 public:
  TempFolder();
  TempFolder(TempFolder&& other) noexcept
      : path_(std::exchange(other.path_, {})), files_(std::exchange(other.files_, {})) {}
  TempFolder& operator=(TempFolder&&) = delete;
  ~TempFolder();
  // Copies a program into the folder under the given file name and gives the copy's path.
  std::wstring CopyProgram(const std::wstring& program, const std::wstring& fileName);

 private:
  std::wstring path_;
  std::vector<std::wstring> files_;
};

// The stand-in for the shell's taskbar (e2e_fake_taskbar.exe). As the shell does, it tells every
// top-level window, with "TaskbarCreated", once its windows exist.
class FakeTaskbar {
 public:
  static FakeTaskbar Start(const TaskbarPlacement& placement);
  // Moves the bar; returns once the shell's own query gives the new answer.
  void Dock(const TaskbarPlacement& placement);
  // Ends the stand-in's process as a crash of the shell would; its windows go with it.
  void End();
  // Ends it, if it runs, and starts a new one with new windows, as the shell does when it
  // restarts; returns once the new one gives the shell's answer and has told every window.
  void Restart(const TaskbarPlacement& placement);
  HWND TrayWindow() const { return tray_; }
  // The next `answered` position queries get the bar's answer and the `unanswered` after them
  // none, as from a shell that is restarting; then it answers again.
  void LeaveUnanswered(int answered, int unanswered) const;
  // The position queries that the bar has taken since it started, from every process.
  int Queries() const;
  // What ABM_GETSTATE answers from now on (ABS_AUTOHIDE for bars that hide themselves); returns
  // once the shell's own query gives it.
  void SetState(UINT state) const;

  // Shows these taskbars of further monitors, and no others; returns their windows, in the same
  // order, once they exist. No window hears of them, as from the shell.
  std::vector<HWND> ShowSecondaryBars(const std::vector<SecondaryBar>& bars);
  // One more, as the shell makes one for a monitor that has just come.
  HWND AddSecondaryBar(const SecondaryBar& bar);
  // Every secondary bar made anew in its place, with new handles, as after a display change.
  std::vector<HWND> RenewSecondaryBars();

 private:
  explicit FakeTaskbar(Process process) : process_(std::move(process)) {}
  void SendBars(ULONG_PTR request, const std::vector<SecondaryBar>& bars) const;
  std::vector<HWND> SecondaryBarWindows() const;
  std::optional<Process> process_;
  HWND appBar_ = nullptr;
  HWND tray_ = nullptr;
  std::vector<SecondaryBar> secondaryBars_;
};

// What the shell answers to ABM_GETTASKBARPOS, as brenvolt asks it.
struct TaskbarAnswer {
  UINT_PTR result = 0;
  UINT edge = 0;
  Rect rect;
};
TaskbarAnswer AskTaskbarPosition();
// What the shell answers to ABM_GETSTATE.
UINT_PTR AskTaskbarState();

struct WindowSetup {
  std::wstring title = L"Brenvolt test window";
  std::wstring className = L"BrenvoltTestWindow";
  DWORD style = WS_OVERLAPPEDWINDOW;
  DWORD exStyle = 0;
  Rect rect{100, 10, 600, 310};
  WindowState state = WindowState::Normal;
  bool background = false;  // does not take the foreground when it opens
  bool echo = false;        // raises the events of its own moves and activation
  HWND owner = nullptr;     // opens as a window owned by this one, as a dialog is
  // Tells every top-level window "TaskbarCreated" once it is shown, as a program that makes a
  // window of the taskbar's class may; Open returns after the notice has gone out.
  bool announce = false;
  // Runs the window in a copy of the program with this file name, e.g. "Night.Scr".
  std::wstring imageName;
};

// A test window's thread that takes no messages until Release is called or this goes.
class [[nodiscard]] WindowHang {
 public:
  WindowHang(WindowHang&&) = default;
  WindowHang& operator=(WindowHang&&) = delete;
  ~WindowHang() { Release(); }
  void Release() const;

 private:
  friend class TestWindow;
  explicit WindowHang(UniqueHandle release) : release_(std::move(release)) {}
  UniqueHandle release_;
};

// A window of e2e_test_window.exe, in a process of its own.
class TestWindow {
 public:
  static TestWindow Open(const WindowSetup& setup);
  HWND Handle() const { return window_; }
  Rect CurrentRect() const { return WindowRect(window_); }
  // Moves the window from the driver, as a user or the program itself might.
  void MoveTo(const Rect& rect) const;
  ::testing::AssertionResult BringToFront() const { return e2e::BringToFront(window_); }
  void Raise(DWORD event) const { RaiseEvent(event, window_); }
  // Returns once the window's program has handled every message sent to it before, such as a
  // move that brenvolt is waiting on.
  ::testing::AssertionResult Sync() const;
  // Returns once the window's thread has stopped taking messages; it takes them again when the
  // test releases it, so that whatever waits on the window is held for as long as the test needs.
  WindowHang Hang() const;
  // Has the window fight over its place for that many events (see FightMessage) and returns
  // once it is done.
  ::testing::AssertionResult Fight(int events, std::chrono::microseconds gap) const;
  // Has the window's program send the receiver a WM_COPYDATA of that many zero bytes and wait
  // on it for good; returns once the request waits at the receiver, ahead of anything sent to it
  // afterwards.
  ::testing::AssertionResult SendCopyDataTo(HWND receiver, std::size_t bytes) const;
  // How many moves have put the window's top edge at that height from elsewhere, counted by
  // the window itself.
  int MovesToTop(LONG top) const;

 private:
  TestWindow(std::optional<TempFolder> folder, Process process)
      : folder_(std::move(folder)), process_(std::move(process)) {}
  // The folder goes after the process, whose program it may hold.
  std::optional<TempFolder> folder_;
  Process process_;
  HWND window_ = nullptr;
};

// The quit confirmation that brenvolt shows on a control request.
struct QuitBox {
  static constexpr wchar_t ClassName[] = L"#32770";
  static constexpr wchar_t Caption[] = L"Brenvolt - 確認メッセージ";
  static constexpr wchar_t Text[] =
      L"終了しますか？\r\nこのメッセージが表示中は処理を停止しています。";

  static HWND Find() { return ::FindWindowW(ClassName, Caption); }
  // The box once it is shown, or null when none is shown within the deadline.
  static HWND WaitForIt();
  static int Count();
  // The message text, read from the box's static control.
  static std::wstring TextOf(HWND box);
  // Presses a button, as a user's click does.
  static void Answer(HWND box, int buttonId);
};

// The real program under test, and its resident window.
class Brenvolt {
 public:
  static constexpr wchar_t ResidentClassName[] = L"TMainForm";
  static constexpr wchar_t ResidentText[] = L"Brenvolt";

  // Path of brenvolt.exe, set from the driver's command line.
  static std::wstring& Program();
  static HWND FindResidentWindow() { return ::FindWindowW(ResidentClassName, ResidentText); }

  // A copy that is to become the running one: waits until its resident window exists.
  static Brenvolt Start(const std::vector<std::wstring>& arguments = {});
  // Any further copy, left to do as it will.
  static Process StartCopy(const std::vector<std::wstring>& arguments = {});

  HWND ResidentWindow() const { return resident_; }
  Process& process() { return process_; }
  // Returns once brenvolt has handled every window event raised before the call. Under Wine an
  // out-of-context hook gets its events as sent messages, in the order they were raised, so a
  // message sent to the resident window afterwards is handled after all of them. Brenvolt's
  // moves are posted to the moved window's thread, so that window may move only afterwards; see
  // BrenvoltTest::WaitForMove and BrenvoltTest::StaysAt.
  ::testing::AssertionResult Settle() const;

 private:
  explicit Brenvolt(Process process) : process_(std::move(process)) {}
  Process process_;
  HWND resident_ = nullptr;
};

// Opens an ordinary window under the bar and checks that brenvolt moves it onto the bar's edge:
// brenvolt is still at work, and has handled every event raised before.
::testing::AssertionResult StillMovesWindows();

// A WM_COPYDATA as the driver sends it, well-formed or not; dwData is 0, as a later copy sends it.
struct CopyDataRequest {
  std::vector<BYTE> payload;  // what lpData points to
  DWORD cbData = 0;           // need not be the payload's size
  bool nullData = false;      // sends lpData 0 whatever the payload
};

// Sends it to another process's window and waits up to the timeout; true when the receiver had
// handled it by then.
bool SendCopyData(HWND receiver, const CopyDataRequest& request,
                  std::chrono::milliseconds timeout = Deadline);

// The same send on a thread of its own, so that the driver can go on while the receiver shows
// its box and the send waits for the answer.
class AsyncCopyData {
 public:
  AsyncCopyData(HWND receiver, CopyDataRequest request);
  AsyncCopyData(const AsyncCopyData&) = delete;
  AsyncCopyData& operator=(const AsyncCopyData&) = delete;
  ~AsyncCopyData() { sender_.join(); }
  // Long enough to outlast any box that a scenario holds open.
  static constexpr std::chrono::milliseconds SendLimit = 2 * Deadline;
  // True when the send has come back within the deadline.
  bool WaitForReturn(std::chrono::milliseconds deadline = Deadline) const;

 private:
  std::atomic<bool> returned_{false};
  std::thread sender_;
};

// The payload bytes of a UTF-16 text, without a terminator unless the text holds one.
std::vector<BYTE> Utf16Bytes(std::wstring_view text);

}  // namespace brenvolt::e2e
