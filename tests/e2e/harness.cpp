/*
 * Starts brenvolt and its helper programs, sends them requests, and polls the desktop until the
 * expected state shows or a deadline passes. Process owns one child program and ends it on
 * destruction; TestWindow, FakeTaskbar and Brenvolt are built on it and keep the window handles
 * they talk to. Starting one of them returns only once its window has been found, because later
 * requests go to that handle. Setup steps that cannot be done throw through Fail, while checks
 * made for a scenario return an AssertionResult. Requests to the helpers' windows carry a timeout,
 * so a receiver that hangs delays a scenario without blocking it for good.
 */
#include "harness.h"

#include <shellapi.h>
#include <tlhelp32.h>

#include <atomic>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "window_commands.h"

namespace brenvolt::e2e {

std::string Narrow(std::wstring_view text) {
  // WideCharToMultiByte treats a length of 0 as an error, so empty text is answered here.
  if (text.empty()) return {};
  // This call only measures. The length is passed explicitly, so no terminator is counted: "é"
  // gives 2 bytes.
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size,
                        nullptr, nullptr);
  return narrow;
}

namespace {

// A harness step that could not be done: gtest reports the scenario as failed with this text.
[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what);
}

// The same for a system call that failed, with the error it left.
[[noreturn]] void FailCall(const std::string& what) {
  // Read before the string work below, which may make system calls of its own and replace the
  // error.
  const DWORD error = ::GetLastError();
  Fail(what + " (error " + std::to_string(error) + ")");
}

// Quotes one argument so that CommandLineToArgvW and the C runtime read it back unchanged. The
// quotes are added even when not needed, so an empty title still arrives as an argument of its
// own. For example a"b becomes "a\"b".
std::wstring QuoteArgument(std::wstring_view argument) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t unit : argument) {
    // Held back until the next character shows whether the run has to be doubled.
    if (unit == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count double only before a quote.
    quoted.append(unit == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    quoted.push_back(unit);
    backslashes = 0;
  }
  quoted.append(backslashes * 2, L'\\');
  quoted.push_back(L'"');
  return quoted;
}

// Gives the digits without a prefix, so 255 becomes ff; the test window's options for styles and
// the owner are passed in this form.
std::wstring Hex(DWORD value) {
  std::wostringstream text;
  text << std::hex << value;
  return text.str();
}

// The zeroed buffer makes this return empty text for a null handle or a window that has gone, so
// callers can compare the result without checking first.
std::wstring ClassOf(HWND window) {
  wchar_t name[261] = {};
  ::GetClassNameW(window, name, 260);
  return name;
}

// Empty on failure, as in ClassOf, and cut after 259 characters, so a comparison with a longer
// title would not match.
std::wstring TextOf(HWND window) {
  wchar_t text[261] = {};
  ::GetWindowTextW(window, text, 260);
  return text;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM windows) {
  reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
  // FALSE would end the enumeration after the first window.
  return TRUE;
}

BOOL CALLBACK CollectMonitor(HMONITOR handle, HDC /*context*/, LPRECT /*rect*/, LPARAM monitors) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  // A monitor that goes away between being listed and being asked about is left out instead of
  // being recorded with zeros.
  if (::GetMonitorInfoW(handle, &info)) {
    reinterpret_cast<std::vector<MonitorRecord>*>(monitors)->push_back(
        {handle, Rect::From(info.rcMonitor), Rect::From(info.rcWork),
         (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  }
  return TRUE;
}

// EnumChildWindows goes down through all levels, so children of children are in the list too.
std::vector<HWND> ChildWindows(HWND parent) {
  std::vector<HWND> windows;
  ::EnumChildWindows(parent, CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

bool Matches(const TaskbarAnswer& answer, const TaskbarPlacement& placement) {
  // A placement without an edge means no taskbar: the shell must then report failure, and the edge
  // and rectangle it leaves behind do not count.
  if (!placement.edge) return answer.result == 0;
  return answer.result != 0 && answer.edge == *placement.edge &&
         answer.rect == Rect::From(placement.rect);
}

}  // namespace

// A snapshot: a window in the list may be gone by the time it is used.
std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> windows;
  ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

// Looks beside the running test program, whatever the current directory is.
std::wstring ToolPath(std::wstring_view fileName) {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  // Keeps the backslash: C:\t\run.exe leaves C:\t\. With no backslash in the path, npos + 1 wraps
  // to 0 and everything is erased, leaving the bare file name.
  folder.erase(folder.find_last_of(L'\\') + 1);
  return folder.append(fileName);
}

// gtest finds this overload by its name when it prints a Rect, also through PrintToString, so
// failure texts show corners such as (0, 0)-(1280, 40).
void PrintTo(const Rect& rect, std::ostream* out) {
  *out << "(" << rect.left << ", " << rect.top << ")-(" << rect.right << ", " << rect.bottom << ")";
}

// One object for the whole test program, made at the first call. The reference lets a caller
// replace its contents for everyone who asks afterwards.
ScenarioDesktop& Desktop() {
  static ScenarioDesktop desktop;
  return desktop;
}

// Checks whether the shell's real taskbar suits the scenarios. The result holds either a desktop
// or, with no desktop, the reason in words. The shell's answer must be tested first, since edge
// and rectangle mean nothing without it.
DesktopTaskbar FindDesktopTaskbar() {
  const TaskbarAnswer answer = AskTaskbarPosition();
  if (answer.result == 0) return {std::nullopt, "the shell gives no taskbar (ABM_GETTASKBARPOS)"};
  if (answer.edge != ABE_TOP) {
    return {std::nullopt, "the main taskbar is docked at the " + Narrow(EdgeName(answer.edge)) +
                              " edge; dock it at the top"};
  }
  const RECT bar{answer.rect.left, answer.rect.top, answer.rect.right, answer.rect.bottom};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  // The scenarios place their windows from (0,0), on the primary monitor.
  if (!::GetMonitorInfoW(::MonitorFromRect(&bar, MONITOR_DEFAULTTONEAREST), &monitor) ||
      (monitor.dwFlags & MONITORINFOF_PRIMARY) == 0) {
    return {std::nullopt, "the main taskbar is not on the primary monitor"};
  }
  // The scenarios open windows anywhere along the top edge; beside a shorter bar brenvolt rightly
  // leaves some alone, and the scenarios would blame it.
  const Rect screen = Rect::From(monitor.rcMonitor);
  // A bar that reaches past the monitor's edges passes; one that begins inside them does not. On a
  // screen from 0 to 1280, a bar from 0 to 1280 is accepted and one from 100 to 1280 is refused.
  if (answer.rect.left > screen.left || answer.rect.right < screen.right ||
      answer.rect.top > screen.top) {
    return {std::nullopt, "the main taskbar " + ::testing::PrintToString(answer.rect) +
                              " does not span its monitor " + ::testing::PrintToString(screen) +
                              " along the top"};
  }
  return {ScenarioDesktop{screen, answer.rect, true}, {}};
}

std::vector<MonitorRecord> Monitors() {
  std::vector<MonitorRecord> monitors;
  ::EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

// Tests the condition before the clock, so it runs at least once even with a deadline of 0, and
// once more after the last sleep. The time the condition itself takes is not cut short, so a slow
// one can overrun the deadline.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    ::Sleep(20);
  }
  return true;
}

// A window that has gone leaves the rectangle at zeros, which WaitForRect then reports as its
// position.
Rect WindowRect(HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  return Rect::From(rect);
}

::testing::AssertionResult WaitForRect(HWND window, const Rect& expected,
                                       std::chrono::milliseconds deadline) {
  if (WaitUntil([&] { return WindowRect(window) == expected; }, deadline)) {
    return ::testing::AssertionSuccess();
  }
  // The position is read again for the text, so it can be newer than the one that last failed the
  // comparison.
  return ::testing::AssertionFailure()
         << "the window is at " << ::testing::PrintToString(WindowRect(window)) << ", not at "
         << ::testing::PrintToString(expected) << " after " << deadline.count() << " ms";
}

// Announces the event for the window itself, not for one of its parts. NotifyWinEvent returns
// nothing, so whether a hook received it shows only in what happens next.
void RaiseEvent(DWORD event, HWND window) {
  ::NotifyWinEvent(event, window, OBJID_WINDOW, CHILDID_SELF);
}

::testing::AssertionResult Sync(HWND window) {
  // WM_NULL asks for nothing, but a sent message is answered only when the window's thread takes
  // messages, so a reply shows that the thread is not stuck.
  DWORD_PTR result = 0;
  if (::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(Deadline.count()),
                            &result) != 0) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "the window's thread did not answer within " << Deadline.count() << " ms";
}

::testing::AssertionResult BringToFront(HWND window) {
  // Asked again while it is not in front: the display's late news of a window that has just
  // gone, such as the last scenario's, can hand the foreground to the desktop after the request.
  if (WaitUntil([&] {
        // Looking first spares a window already in front the request. After a request the answer
        // is still false, so success is reported only once the system shows the change.
        if (::GetForegroundWindow() == window) return true;
        ::SetForegroundWindow(window);
        return false;
      })) {
    return ::testing::AssertionSuccess();
  }
  const HWND foreground = ::GetForegroundWindow();
  return ::testing::AssertionFailure()
         << "the window did not come to the front; the foreground window is \""
         << Narrow(TextOf(foreground)) << "\" of class " << Narrow(ClassOf(foreground));
}

// Process

Process Process::Start(const std::wstring& program, const std::vector<std::wstring>& arguments) {
  // Both ways of starting share one path; here the first thread is released at once.
  Process process = StartSuspended(program, arguments);
  process.Resume();
  return process;
}

// The program exists but none of its code has run when this returns, so a caller can act on it
// before calling Resume.
Process Process::StartSuspended(const std::wstring& program,
                                const std::vector<std::wstring>& arguments) {
  // By convention the first argument is the program itself; without it, the first real argument
  // would be taken for the name and lost.
  std::wstring commandLine = QuoteArgument(program);
  for (const auto& argument : arguments) commandLine.append(L" ").append(QuoteArgument(argument));
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  const auto start = [&] {
    // CreateProcessW may write into the command line, so it gets the string's own writable buffer
    // and not c_str().
    return ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                            CREATE_SUSPENDED, nullptr, nullptr, &startup, &info) != FALSE;
  };
  // Wine now and then refuses a start with ERROR_INTERNAL_ERROR and takes the same start a moment
  // later; any other error is final.
  bool started = start();
  if (!started && ::GetLastError() == ERROR_INTERNAL_ERROR) {
    // The wait ends on success and also on a different error. The process handle tells them apart:
    // info began as zeros, so it is still null if no start succeeded.
    started = WaitUntil([&] { return start() || ::GetLastError() != ERROR_INTERNAL_ERROR; }) &&
              info.hProcess != nullptr;
  }
  if (!started) {
    FailCall("could not start " + Narrow(program));
  }
  Process process;
  // From here the Process owns both handles and closes them; the thread handle is kept for Resume.
  process.process_.reset(info.hProcess);
  process.thread_.reset(info.hThread);
  process.id_ = info.dwProcessId;
  return process;
}

// Ends a program that is still running, so a scenario that fails halfway leaves none behind. The
// null test covers an object whose handle has been moved out, as in FakeTaskbar::Restart.
// TerminateProcess returns before the process is gone, hence the wait after it.
Process::~Process() {
  if (process_ != nullptr && IsRunning()) {
    ::TerminateProcess(process_.get(), 1);
    ::WaitForSingleObject(process_.get(), static_cast<DWORD>(Deadline.count()));
  }
}

// For a process from StartSuspended. Resuming a thread that already runs changes nothing.
void Process::Resume() {
  ::ResumeThread(thread_.get());
}

bool Process::IsRunning() const {
  // A process handle is signalled when the process ends, so a zero wait that times out means it
  // still runs.
  return ::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

// Without a value the process had not ended in time; it is left running. A deadline of 0 only
// looks, as Brenvolt::Start does to explain a missing window.
std::optional<DWORD> Process::WaitForExit(std::chrono::milliseconds deadline) {
  if (::WaitForSingleObject(process_.get(), static_cast<DWORD>(deadline.count())) !=
      WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD code = 0;
  ::GetExitCodeProcess(process_.get(), &code);
  return code;
}

// The outcome is dropped, so a timeout goes unnoticed here. Callers that depend on a window look
// for it separately.
void Process::WaitForIdle() {
  ::WaitForInputIdle(process_.get(), static_cast<DWORD>(Deadline.count()));
}

// Polls, since the window may be created some time after the start; null once the deadline has
// passed. If several windows have the class, the last one listed wins.
HWND Process::FindWindowOfClass(std::wstring_view className) const {
  HWND found = nullptr;
  WaitUntil([&] {
    for (const HWND window : Windows()) {
      if (ClassOf(window) == className) found = window;
    }
    return found != nullptr;
  });
  return found;
}

std::vector<HWND> Process::Windows() const {
  std::vector<HWND> windows;
  for (const HWND window : TopLevelWindows()) {
    // Stays 0 if the window has gone since it was listed, which matches no started process.
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == id_) windows.push_back(window);
  }
  return windows;
}

// SuspendedThreads

SuspendedThreads::SuspendedThreads(DWORD processId) {
  // A thread snapshot covers the whole system whatever process id is passed, which is why the loop
  // filters by owner.
  const UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (snapshot.get() == INVALID_HANDLE_VALUE) FailCall("could not list the threads");
  THREADENTRY32 entry{};
  // Thread32First fails unless the size is filled in.
  entry.dwSize = sizeof(entry);
  for (BOOL more = ::Thread32First(snapshot.get(), &entry); more;
       more = ::Thread32Next(snapshot.get(), &entry)) {
    if (entry.th32OwnerProcessID != processId) continue;
    UniqueHandle thread(::OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID));
    if (thread == nullptr || ::SuspendThread(thread.get()) == static_cast<DWORD>(-1)) {
      FailCall("could not suspend thread " + std::to_string(entry.th32ThreadID));
    }
    // The handle is kept because the destructor needs it to resume this same thread.
    threads_.push_back(std::move(thread));
  }
  // No match means that the id is wrong or the process has already ended; a scenario must not go
  // on believing it frozen.
  if (threads_.empty()) Fail("process " + std::to_string(processId) + " has no thread");
}

// Takes back one suspension per thread, so a thread that was also suspended by someone else stays
// stopped.
SuspendedThreads::~SuspendedThreads() {
  for (const auto& thread : threads_) ::ResumeThread(thread.get());
}

// TempFolder

TempFolder::TempFolder() {
  // Together with the process id, the count keeps folders apart within a run and between runs at
  // the same time: the second folder of process 812 ends in 812-2.
  static std::atomic<int> counter{0};
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  path_ = std::wstring(temp) + L"brenvolt-e2e-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
          std::to_wstring(++counter);
  // An existing folder counts as a failure too, so leftovers under the same name are never taken
  // over.
  if (!::CreateDirectoryW(path_.c_str(), nullptr)) FailCall("could not create " + Narrow(path_));
}

TempFolder::~TempFolder() {
  // TestWindow::Open moves its folder into the window; the object left behind must not delete
  // anything.
  if (path_.empty()) return;
  // Files come first because RemoveDirectoryW takes only an empty folder. Just the files that
  // CopyProgram recorded are deleted; with others in it, the folder stays.
  for (const auto& file : files_) {
    // A program that has just ended may still be held open for a moment.
    WaitUntil([&] { return ::DeleteFileW(file.c_str()) != FALSE; });
  }
  ::RemoveDirectoryW(path_.c_str());
}

std::wstring TempFolder::CopyProgram(const std::wstring& program, const std::wstring& fileName) {
  std::wstring copy = path_ + L"\\" + fileName;
  // TRUE refuses to overwrite, so a name can be used once per folder.
  if (!::CopyFileW(program.c_str(), copy.c_str(), TRUE))
    FailCall("could not copy to " + Narrow(copy));
  files_.push_back(copy);
  return copy;
}

// FakeTaskbar

TaskbarAnswer AskTaskbarPosition() {
  APPBARDATA data{};
  data.cbSize = sizeof(data);
  TaskbarAnswer answer;
  answer.result = ::SHAppBarMessage(ABM_GETTASKBARPOS, &data);
  answer.edge = data.uEdge;
  answer.rect = Rect::From(data.rc);
  return answer;
}

UINT_PTR AskTaskbarState() {
  APPBARDATA data{};
  data.cbSize = sizeof(data);
  return ::SHAppBarMessage(ABM_GETSTATE, &data);
}

FakeTaskbar FakeTaskbar::Start(const TaskbarPlacement& placement) {
  FakeTaskbar taskbar(
      Process::Start(ToolPath(L"e2e_fake_taskbar.exe"), {FormatPlacement(placement)}));
  taskbar.process_->WaitForIdle();
  taskbar.appBar_ = taskbar.process_->FindWindowOfClass(L"WineAppBar");
  taskbar.tray_ = taskbar.process_->FindWindowOfClass(L"Shell_TrayWnd");
  if (taskbar.appBar_ == nullptr || taskbar.tray_ == nullptr) {
    Fail("the stand-in taskbar did not create its windows");
  }
  // shell32 and brenvolt find the first window of each class; it must be the stand-in's.
  if (!WaitUntil([&] {
        return ::FindWindowW(L"WineAppBar", nullptr) == taskbar.appBar_ &&
               ::FindWindowW(L"Shell_TrayWnd", nullptr) == taskbar.tray_;
      })) {
    Fail("Wine's own taskbar windows are found before the stand-in's");
  }
  // The stand-in tells the windows before it takes messages, so before it answers this query.
  if (!Matches(AskTaskbarPosition(), placement)) {
    Fail("the shell does not give the stand-in's answer to ABM_GETTASKBARPOS");
  }
  return taskbar;
}

// Resetting the process terminates the program without a WM_CLOSE, and its windows go with it. The
// handles are cleared because the system may give their values to other windows.
void FakeTaskbar::End() {
  process_.reset();
  appBar_ = nullptr;
  tray_ = nullptr;
  secondaryBars_.clear();
}

void FakeTaskbar::Restart(const TaskbarPlacement& placement) {
  End();
  FakeTaskbar started = Start(placement);
  // Moves the process out, so that destroying the local object does not end the new program.
  // Further bars are not shown again: End has forgotten them and the new program starts without
  // any.
  process_.emplace(std::move(*started.process_));
  appBar_ = started.appBar_;
  tray_ = started.tray_;
}

void FakeTaskbar::Dock(const TaskbarPlacement& placement) {
  COPYDATASTRUCT request{};
  const std::wstring text = FormatPlacement(placement);
  request.dwData = TaskbarPlacementRequest;
  request.cbData = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  request.lpData = const_cast<wchar_t*>(text.data());
  DWORD_PTR result = 0;
  ::SendMessageTimeoutW(appBar_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&request), SMTO_NORMAL,
                        static_cast<UINT>(Deadline.count()), &result);
  if (!Matches(AskTaskbarPosition(), placement)) {
    Fail("the stand-in taskbar did not take the placement " + Narrow(text));
  }
}

// Sets how many queries are still answered and how many after them are not. With (1, 2) the next
// query gets its answer, the two after it get none, and the fourth is answered again. A new call
// replaces what is left of the old gap, and queries from the harness count as well.
void FakeTaskbar::LeaveUnanswered(int answered, int unanswered) const {
  DWORD_PTR queries = 0;
  if (::SendMessageTimeoutW(appBar_, TaskbarGapMessage, static_cast<WPARAM>(answered),
                            static_cast<LPARAM>(unanswered), SMTO_NORMAL,
                            static_cast<UINT>(Deadline.count()), &queries) == 0) {
    FailCall("the stand-in taskbar did not take the gap");
  }
}

int FakeTaskbar::Queries() const {
  DWORD_PTR queries = 0;
  if (::SendMessageTimeoutW(appBar_, TaskbarQueriesMessage, 0, 0, SMTO_NORMAL,
                            static_cast<UINT>(Deadline.count()), &queries) == 0) {
    FailCall("the stand-in taskbar did not tell its queries");
  }
  return static_cast<int>(queries);
}

void FakeTaskbar::SetState(UINT state) const {
  DWORD_PTR result = 0;
  if (::SendMessageTimeoutW(appBar_, TaskbarStateMessage, state, 0, SMTO_NORMAL,
                            static_cast<UINT>(Deadline.count()), &result) == 0) {
    FailCall("the stand-in taskbar did not take the state");
  }
  // Confirms it through shell32, the way other programs will see it.
  if (AskTaskbarState() != state) {
    Fail("the shell does not give the stand-in's answer to ABM_GETSTATE");
  }
}

void FakeTaskbar::SendBars(ULONG_PTR request, const std::vector<SecondaryBar>& bars) const {
  const std::wstring text = FormatSecondaryBars(bars);
  COPYDATASTRUCT data{};
  data.dwData = request;
  data.cbData = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  // The stand-in takes an empty text for no bars; the message needs data to point somewhere.
  data.lpData = const_cast<wchar_t*>(text.c_str());
  DWORD_PTR result = 0;
  if (::SendMessageTimeoutW(appBar_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL,
                            static_cast<UINT>(Deadline.count()), &result) == 0) {
    FailCall("the stand-in taskbar did not take the bars " + Narrow(text));
  }
}

// Asked once the stand-in has made them: it answers only after the request that made them.
std::vector<HWND> FakeTaskbar::SecondaryBarWindows() const {
  std::vector<HWND> windows;
  for (std::size_t i = 0; i < secondaryBars_.size(); ++i) {
    DWORD_PTR window = 0;
    ::SendMessageTimeoutW(appBar_, SecondaryBarWindowMessage, i, 0, SMTO_NORMAL,
                          static_cast<UINT>(Deadline.count()), &window);
    // Only the low 32 bits travel, which is all that a window handle uses; 0 stands for an index
    // without a bar or a request without an answer.
    const auto bar = static_cast<HWND>(ULongToHandle(static_cast<ULONG>(window)));
    if (bar == nullptr || ClassOf(bar) != L"Shell_SecondaryTrayWnd" ||
        WindowRect(bar) != Rect::From(secondaryBars_[i].rect)) {
      Fail("the stand-in taskbar did not show its bar " + std::to_string(i) + " where asked");
    }
    windows.push_back(bar);
  }
  return windows;
}

std::vector<HWND> FakeTaskbar::ShowSecondaryBars(const std::vector<SecondaryBar>& bars) {
  SendBars(SecondaryBarsRequest, bars);
  // Recorded after the send succeeded and before the windows are fetched, because
  // SecondaryBarWindows takes the count and the expected rectangles from here.
  secondaryBars_ = bars;
  return SecondaryBarWindows();
}

HWND FakeTaskbar::AddSecondaryBar(const SecondaryBar& bar) {
  SendBars(AddSecondaryBarsRequest, {bar});
  secondaryBars_.push_back(bar);
  return SecondaryBarWindows().back();
}

std::vector<HWND> FakeTaskbar::RenewSecondaryBars() {
  return ShowSecondaryBars(std::vector<SecondaryBar>(secondaryBars_));
}

// TestWindow

TestWindow TestWindow::Open(const WindowSetup& setup) {
  std::wstring program = ToolPath(L"e2e_test_window.exe");
  std::optional<TempFolder> folder;
  // The process name comes from the file, so another name needs a copy of the program under that
  // name. The folder is handed to the window, since it must last as long as the program runs from
  // it.
  if (!setup.imageName.empty()) {
    folder.emplace();
    program = folder->CopyProgram(program, setup.imageName);
  }
  const Rect& rect = setup.rect;
  std::vector<std::wstring> arguments = {L"--title", setup.title, L"--class", setup.className};
  arguments.insert(arguments.end(),
                   {L"--style", Hex(setup.style), L"--exstyle", Hex(setup.exStyle)});
  arguments.insert(arguments.end(),
                   {L"--state", std::wstring(WindowStateName(setup.state)), L"--rect"});
  // The order left, top, right, bottom is part of the command line: the four numbers follow --rect
  // without names.
  for (const LONG edge : {rect.left, rect.top, rect.right, rect.bottom}) {
    arguments.push_back(std::to_wstring(edge));
  }
  if (setup.background) arguments.push_back(L"--background");
  if (setup.echo) arguments.push_back(L"--echo");
  if (setup.announce) arguments.push_back(L"--announce");
  if (setup.owner != nullptr) {
    // Window handles have 32 significant bits, in 32- and 64-bit processes alike.
    arguments.insert(arguments.end(), {L"--owner", Hex(HandleToULong(setup.owner))});
  }

  TestWindow window(std::move(folder), Process::Start(program, arguments));
  window.process_.WaitForIdle();
  window.window_ = window.process_.FindWindowOfClass(setup.className);
  if (window.window_ == nullptr) {
    Fail("the test window \"" + Narrow(setup.title) + "\" did not open");
  }
  // The system places maximized and minimized windows itself, so only other states can be held to
  // the requested rectangle.
  const bool stateMovesIt =
      setup.state == WindowState::Maximized || setup.state == WindowState::Minimized;
  if (!stateMovesIt && window.CurrentRect() != setup.rect) {
    Fail("the test window \"" + Narrow(setup.title) + "\" opened at " +
         ::testing::PrintToString(window.CurrentRect()) + ", not where asked");
  }
  return window;
}

// Changes place and size only: the window is neither raised nor activated.
void TestWindow::MoveTo(const Rect& rect) const {
  ::SetWindowPos(window_, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

::testing::AssertionResult TestWindow::Sync() const {
  // Qualified, because the member's own name hides the free function here.
  return e2e::Sync(window_);
}

WindowHang TestWindow::Hang() const {
  // Manual-reset and unset at first: once set it stays set, so a Release that comes before the
  // window begins to wait is not lost.
  UniqueHandle release(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  // A handle value that is valid only in the window's process, with the right to wait and nothing
  // more. The harness keeps the original to set it.
  HANDLE inWindow = nullptr;
  // The window's process closes its copy when the hang ends.
  if (release == nullptr ||
      !::DuplicateHandle(::GetCurrentProcess(), release.get(), process_.Handle(), &inWindow,
                         SYNCHRONIZE, FALSE, 0)) {
    FailCall("could not make the event that ends the test window's hang");
  }
  // The window answers before it stops.
  DWORD_PTR result = 0;
  if (::SendMessageTimeoutW(window_, HangMessage, /*wParam=*/0, reinterpret_cast<LPARAM>(inWindow),
                            SMTO_NORMAL, static_cast<UINT>(Deadline.count()), &result) == 0) {
    Fail("the test window did not take the command to hang within " +
         std::to_string(Deadline.count()) + " ms");
  }
  return WindowHang(std::move(release));
}

// Can be called more than once; setting an event that is already set changes nothing.
void WindowHang::Release() const {
  if (release_ != nullptr) ::SetEvent(release_.get());
}

::testing::AssertionResult TestWindow::Fight(int events, std::chrono::microseconds gap) const {
  // A fight at its slowest pace takes seconds of its own before any wait.
  constexpr auto FightDeadline = 3 * Deadline;
  DWORD_PTR result = 0;
  // The gap travels as a count of microseconds, while the timeout has to be converted to
  // milliseconds.
  if (::SendMessageTimeoutW(window_, FightMessage, static_cast<WPARAM>(events),
                            static_cast<LPARAM>(gap.count()), SMTO_NORMAL,
                            static_cast<UINT>(std::chrono::milliseconds(FightDeadline).count()),
                            &result) != 0) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "the test window did not end its fight of " << events << " events within "
         << std::chrono::duration_cast<std::chrono::seconds>(FightDeadline).count() << " s";
}

::testing::AssertionResult TestWindow::SendCopyDataTo(HWND receiver, std::size_t bytes) const {
  DWORD_PTR result = 0;
  // This only gives the command; the window sends the WM_COPYDATA itself, so the receiver sees a
  // request from another process than the harness.
  if (::SendMessageTimeoutW(window_, CopyDataMessage, reinterpret_cast<WPARAM>(receiver),
                            static_cast<LPARAM>(bytes), SMTO_NORMAL,
                            static_cast<UINT>(Deadline.count()), &result) == 0) {
    return ::testing::AssertionFailure()
           << "the test window did not take the command to send within " << Deadline.count()
           << " ms";
  }
  // The window takes no messages between its answer and its send, and takes them again while
  // the send waits: once it answers this, the request is queued.
  return Sync();
}

// An unanswered request leaves the count at 0, so a result of 0 can also mean that the window did
// not reply in time.
int TestWindow::MovesToTop(LONG top) const {
  DWORD_PTR moves = 0;
  ::SendMessageTimeoutW(window_, MovesToTopMessage, static_cast<WPARAM>(top), 0, SMTO_NORMAL,
                        static_cast<UINT>(Deadline.count()), &moves);
  return static_cast<int>(moves);
}

// QuitBox

HWND QuitBox::WaitForIt() {
  // A dialog is shown once it has set itself up: text, buttons and focus.
  WaitUntil([] { return ::IsWindowVisible(Find()) != FALSE; });
  // Looked up again after the wait, which ends at its deadline too; null then means that no
  // visible box was found.
  return ::IsWindowVisible(Find()) ? Find() : nullptr;
}

// Class and caption must both match, since other dialogs share the class. Boxes not yet visible
// are counted as well.
int QuitBox::Count() {
  int count = 0;
  for (const HWND window : TopLevelWindows()) {
    if (ClassOf(window) == ClassName && e2e::TextOf(window) == Caption) ++count;
  }
  return count;
}

// Gives the first static text that is not empty, or empty text when the box has none or has
// already closed.
std::wstring QuitBox::TextOf(HWND box) {
  for (const HWND child : ChildWindows(box)) {
    if (ClassOf(child) != L"Static") continue;
    // The other static control holds the icon and no text.
    if (std::wstring text = e2e::TextOf(child); !text.empty()) return text;
  }
  return {};
}

// Posts what a click on the button would send. Posting returns at once, so the caller does not
// wait for what the answer sets off, such as brenvolt ending.
void QuitBox::Answer(HWND box, int buttonId) {
  ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(box, buttonId)));
}

// Brenvolt

std::wstring& Brenvolt::Program() {
  // Empty until the test program sets it through the reference, which has to happen before the
  // first Start or StartCopy.
  static std::wstring program;
  return program;
}

// Returns once the resident window exists and the program has taken messages, so events raised
// afterwards can reach its hook.
Brenvolt Brenvolt::Start(const std::vector<std::wstring>& arguments) {
  Brenvolt brenvolt(Process::Start(Program(), arguments));
  const bool created = WaitUntil([&] {
    const HWND window = FindResidentWindow();
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    // The owner is compared because a resident window of another brenvolt process could be found
    // first.
    return window != nullptr && owner == brenvolt.process_.Id();
  });
  if (!created) {
    // Tells a program that ended early from one that still runs without a window.
    const auto code = brenvolt.process_.WaitForExit(0ms);
    Fail(code ? "brenvolt ended with exit code " + std::to_string(*code) +
                    " before it created its resident window"
              : "brenvolt created no resident window within " + std::to_string(Deadline.count()) +
                    " ms");
  }
  brenvolt.resident_ = FindResidentWindow();
  // Its hook is installed once it takes messages.
  brenvolt.process_.WaitForIdle();
  return brenvolt;
}

// Does not wait for a resident window, so it also suits a start that is expected to end by itself;
// the caller follows it through the returned Process.
Process Brenvolt::StartCopy(const std::vector<std::wstring>& arguments) {
  return Process::Start(Program(), arguments);
}

::testing::AssertionResult Brenvolt::Settle() const {
  // The resident window's thread must take messages to answer, so a reply shows that it is not
  // held up.
  DWORD_PTR result = 0;
  if (::SendMessageTimeoutW(resident_, WM_NULL, 0, 0, SMTO_NORMAL,
                            static_cast<UINT>(Deadline.count()), &result) != 0) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "brenvolt's resident window did not answer within " << Deadline.count() << " ms (error "
         << ::GetLastError() << ")";
}

// Control requests

std::vector<BYTE> Utf16Bytes(std::wstring_view text) {
  // Copies the characters without a terminator: "ab" gives the four bytes 61 00 62 00. A request
  // that needs the terminator must have it in the text.
  const auto* bytes = reinterpret_cast<const BYTE*>(text.data());
  return std::vector<BYTE>(bytes, bytes + text.size() * sizeof(wchar_t));
}

bool SendCopyData(HWND receiver, const CopyDataRequest& request,
                  std::chrono::milliseconds timeout) {
  COPYDATASTRUCT data{};
  // The size comes from its own field, not from the payload, so a scenario can send a null pointer
  // together with a size. A size larger than the payload would have the system read past its end.
  data.cbData = request.cbData;
  data.lpData = request.nullData ? nullptr : const_cast<BYTE*>(request.payload.data());
  DWORD_PTR result = 0;
  // True means that the receiver handled the message in time; what it returned is not passed on.
  return ::SendMessageTimeoutW(receiver, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                               SMTO_NORMAL, static_cast<UINT>(timeout.count()), &result) != 0;
}

// Sends from a thread of its own, so a scenario can go on while the receiver holds the message.
// The request is moved into the thread's function, which keeps the payload alive as long as the
// send needs it.
AsyncCopyData::AsyncCopyData(HWND receiver, CopyDataRequest request)
    : sender_([this, receiver, request = std::move(request)] {
        SendCopyData(receiver, request, SendLimit);
        // Set however the send ended, by an answer, a failure or SendLimit, so it says nothing
        // about success.
        returned_ = true;
      }) {}

// False means that the send is still waiting when the deadline passes; the send itself goes on.
bool AsyncCopyData::WaitForReturn(std::chrono::milliseconds deadline) const {
  return WaitUntil([this] { return returned_.load(); }, deadline);
}

::testing::AssertionResult StillMovesWindows() {
  // A positive control for scenarios in which nothing may move: it fails if brenvolt has stopped
  // working.
  WindowSetup setup;
  setup.title = L"Control window";
  setup.rect = {700, 5, 1000, 205};
  const TestWindow control = TestWindow::Open(setup);
  // Returned as it is, so the report names the foreground problem and not a window that brenvolt
  // failed to move.
  if (auto front = control.BringToFront(); !front) return front;
  control.Raise(EVENT_SYSTEM_FOREGROUND);
  auto moved = WaitForRect(control.Handle(), setup.rect.WithTop(Desktop().BarBottom()));
  if (!moved) moved << " (an ordinary window under the bar, opened afterwards as a control)";
  return moved;
}

}  // namespace brenvolt::e2e
