// An in-memory desktop for the unit tests: windows, monitors and the taskbar are plain values
// that a test sets up, and every request the core makes is recorded in order, so a test can
// read where a pass ended and why. Its requests come through the tests' forwarding base, which
// hands them on to the model inside that answers them from those values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "core/desktop.h"
#include "core/placement_engine.h"
#include "forwarding_desktop.h"

namespace brenvolt {

// The shell's ABE_* values, as SHAppBarMessage reports them.
namespace abe {
inline constexpr std::uint32_t Left = 0;
inline constexpr std::uint32_t Top = 1;
inline constexpr std::uint32_t Right = 2;
inline constexpr std::uint32_t Bottom = 3;
}  // namespace abe

struct SimWindow {
  std::u16string title;
  std::u16string className;
  std::u16string imagePath;
  std::uint32_t style = 0;
  TRect rect;
  bool rectReadable = true;   // false: GetWindowRect fails
  bool refusesMoves = false;  // MoveWindowTo leaves the rectangle as it is
  bool visible = true;
  bool enabled = true;
  bool maximised = false;
  bool minimised = false;
  MonitorHandle monitor = 0;         // the monitor the window lies on; 0 for none
  MonitorHandle nearestMonitor = 0;  // answered for MONITOR_DEFAULTTONEAREST when on none
  Hwnd parent = 0;                   // 0: the desktop, as for every top-level window
};

// The end's name, "Moved" for PassEnd::Moved.
void PrintTo(PassEnd end, std::ostream* out);

// It also stands in for the resident window, so a close request lands in the same record.
class SimulatedDesktop final : public ForwardingDesktop, public ResidentWindow {
 public:
  SimulatedDesktop() : ForwardingDesktop(model_) {}

  // The desktop's state; tests set it directly.
  TaskbarPosition taskbar;
  // Answers given before `taskbar`, one per request, for a taskbar that changes during a pass.
  std::deque<TaskbarPosition> taskbarAnswers;
  // The window that FindTaskbarWindow finds.
  Hwnd taskbarClassWindow = 0;
  // What ABM_GETSTATE answers.
  std::uint32_t taskbarState = 0;
  // The further monitors' taskbars in the order a FindWindowExW loop meets them.
  std::vector<SecondaryTaskbar> secondaryTaskbars;
  Hwnd foreground = 0;
  // The monitors in the order EnumDisplayMonitors reports them.
  std::vector<MonitorHandle> monitors;
  // Their rectangles; a monitor not named here has DefaultMonitorRect. GetMonitorRect reads them
  // when asked, so a test may change one under the same handle, as a resolution change does.
  std::map<MonitorHandle, TRect> monitorRects;
  static constexpr TRect DefaultMonitorRect{0, 0, 1920, 1080};
  std::int32_t systemMonitorCount = 1;

  SimWindow& AddWindow(Hwnd handle);
  SimWindow& Window(Hwnd handle);

  // Runs action once, inside the next request of that kind, before it answers: the desktop
  // changing while a pass goes on, or, inside GetTaskbarPos or GetTaskbarState, an event
  // delivered while the shell's answer is awaited, which runs a nested pass.
  void RunDuringNext(Ask request, std::function<void()> action);

  const std::vector<Call>& Requests() const { return requests_; }
  std::vector<std::string> RequestTexts() const;
  // All requests, comma-separated, for failure messages.
  std::string RecordText() const;
  std::string LastRequest() const;
  std::size_t Count(Ask request) const;
  void ClearRequests() { requests_.clear(); }

  // Every MoveWindowTo and Close since the desktop was made; ClearRequests leaves them.
  const std::vector<MoveCall>& Moves() const { return moves_; }
  int CloseCount() const { return closeCount_; }

  void Close() override;

 protected:
  // Records the request and runs the action armed for it, before it is answered.
  void Asking(const Call& call) override;

 private:
  // The answers, from the values above.
  class Model final : public Desktop {
   public:
    explicit Model(SimulatedDesktop& state) : s_(state) {}

    TaskbarPosition GetTaskbarPos() override;
    Hwnd FindTaskbarWindow() override;
    Hwnd TaskbarWindow() const override { return s_.foundTaskbarWindow_; }
    std::uint32_t GetTaskbarState() override { return s_.taskbarState; }
    std::size_t FindSecondaryTaskbars(std::span<SecondaryTaskbar> bars) override;
    Hwnd GetForegroundWindow() override { return s_.foreground; }
    bool IsWindowVisible(Hwnd window) override;
    bool IsWindowEnabled(Hwnd window) override;
    bool IsZoomed(Hwnd window) override;
    bool IsIconic(Hwnd window) override;
    std::int32_t GetWindowTextLengthW(Hwnd window) override;
    NameText GetProcessImagePath(Hwnd window) override;
    NameText GetWindowTextW(Hwnd window) override;
    NameText GetClassNameW(Hwnd window) override;
    bool GetWindowRect(Hwnd window, TRect& rect) override;
    std::uint32_t GetWindowStyle(Hwnd window) override;
    bool IsTopLevelWindow(Hwnd window) override;
    MonitorHandle MonitorFromWindow(Hwnd window, MonitorDefault fallback) override;
    std::size_t EnumDisplayMonitors(std::span<MonitorHandle> reported) override;
    // Fails for a monitor that is not among `monitors`, as for a handle of a monitor that is
    // gone.
    bool GetMonitorRect(MonitorHandle monitor, TRect& rect) override;
    std::int32_t GetSystemMetrics(SystemMetric metric) override;
    void MoveWindowTo(Hwnd window, std::int32_t x, std::int32_t y) override;

   private:
    SimulatedDesktop& s_;
  };

  void RunHook(Ask request);
  // Null for a window the desktop does not know, as for a destroyed window.
  const SimWindow* Find(Hwnd handle) const;

  Model model_{*this};
  std::map<Hwnd, SimWindow> windows_;
  std::map<Ask, std::function<void()>> hooks_;
  std::vector<Call> requests_;
  std::vector<MoveCall> moves_;
  int closeCount_ = 0;
  Hwnd foundTaskbarWindow_ = 0;
};

}  // namespace brenvolt
