// The whole placement pass over the simulated desktop, driven by the fuzzer's bytes: windows with
// any rectangles, styles and states, monitors appearing and vanishing, a taskbar at any edge or
// failing, and passes nested inside the pass's own requests. After every pass, its requests and
// the answers it got are walked through the pass's rules: each answer that ends the pass must be
// the last request, and a pass may move a window only as the rules allow.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/exclusion_rules.h"
#include "core/placement_engine.h"
#include "core/screen.h"
#include "fuzz_input.h"
#include "simulated_desktop.h"

namespace brenvolt {
namespace {

enum class Ask {
  TaskbarPos,
  TaskbarState,
  SecondaryTaskbars,
  MonitorRect,
  Close,
  Foreground,
  Visible,
  Enabled,
  Zoomed,
  Iconic,
  TextLength,
  TopLevel,
  ImagePath,
  Text,
  ClassName,
  Rect,
  Style,
  Monitor,
  EnumMonitors,
  Metrics,
  Move,
};

// One request of a pass with what it was answered, and what the program's state was then.
struct Answer {
  Ask ask{};
  Hwnd window = 0;
  MonitorDefault fallback{};
  SystemMetric metric{};
  TaskbarPosition taskbar;
  Hwnd foreground = 0;
  bool yes = false;
  std::int32_t number = 0;
  std::u16string text;
  TRect rect;
  std::uint32_t style = 0;
  MonitorHandle monitor = 0;
  std::vector<SecondaryTaskbar> bars;
  // The monitor list when a monitor was answered, or as rebuilt by an enumeration.
  std::vector<DisplayMonitor> monitors;
  MoveCall move;
  Hwnd eventWindow = 0;      // EventWindow as the pass reads it after the answer
  std::size_t listSize = 0;  // entries in the monitor list after the answer
  bool guardEnded = false;   // the second taskbar answer: the guard ends the pass
};

struct PassRecord {
  std::vector<Answer> answers;
  bool reachedGuard = false;
  bool overlapped = false;  // a nested pass reached the guard after this pass did
};

bool Found(const TaskbarPosition& position) {
  return position.answered && position.uEdge <= abe::Bottom;
}
bool AtTop(const TaskbarPosition& position) {
  return position.answered && position.uEdge == abe::Top;
}

int IndexIn(const std::vector<DisplayMonitor>& list, MonitorHandle handle) {
  const auto found =
      std::find_if(list.begin(), list.end(),
                   [handle](const DisplayMonitor& monitor) { return monitor.handle == handle; });
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

// Stands between the pass and the simulated desktop: forwards every request and keeps, for the
// pass that made it, what was answered. It keeps a repeat guard and monitor list of its own beside
// the engine's, from the answers alone.
class Observer final : public Desktop, public ResidentWindow {
 public:
  Observer(SimulatedDesktop& desktop, const Hwnd& eventWindow)
      : desktop_(desktop), eventWindow_(eventWindow) {}

  // Runs f as one pass recorded in record; passes started inside it are recorded apart.
  template <class F>
  void AsPass(PassRecord& record, F&& f) {
    // A pass between an outer pass's guard and its record: the guard cannot see the outer move,
    // and the outer move is recorded for whatever window this pass leaves in EventWindow.
    for (PassRecord* outer : passes_) {
      if (outer->reachedGuard) outer->overlapped = true;
    }
    passes_.push_back(&record);
    f();
    passes_.pop_back();
  }

  Hwnd GuardWindow() const { return guardWindow_; }
  std::uint64_t GuardCount() const { return guardCount_; }

  TaskbarPosition GetTaskbarPos() override {
    const TaskbarPosition position = desktop_.GetTaskbarPos();
    PassRecord& pass = Current();
    Answer& answer = Add(Ask::TaskbarPos, 0);
    answer.taskbar = position;
    const bool second = pass.answers.size() == 2;
    if (second && Found(pass.answers[0].taskbar) && AtTop(position)) ReachGuard(pass, answer);
    return position;
  }
  Hwnd FindTaskbarWindow() override { return desktop_.FindTaskbarWindow(); }
  Hwnd TaskbarWindow() const override { return desktop_.TaskbarWindow(); }
  std::uint32_t GetTaskbarState() override {
    const std::uint32_t state = desktop_.GetTaskbarState();
    Add(Ask::TaskbarState, 0).number = static_cast<std::int32_t>(state);
    return state;
  }
  std::size_t FindSecondaryTaskbars(std::span<SecondaryTaskbar> bars) override {
    const std::size_t stored = desktop_.FindSecondaryTaskbars(bars);
    Add(Ask::SecondaryTaskbars, 0)
        .bars.assign(bars.begin(), bars.begin() + static_cast<std::ptrdiff_t>(stored));
    return stored;
  }
  void Close() override {
    desktop_.Close();
    Add(Ask::Close, 0);
  }
  Hwnd GetForegroundWindow() override {
    const Hwnd window = desktop_.GetForegroundWindow();
    Add(Ask::Foreground, 0).foreground = window;
    return window;
  }
  bool IsWindowVisible(Hwnd window) override {
    return Add(Ask::Visible, window).yes = desktop_.IsWindowVisible(window);
  }
  bool IsWindowEnabled(Hwnd window) override {
    return Add(Ask::Enabled, window).yes = desktop_.IsWindowEnabled(window);
  }
  bool IsZoomed(Hwnd window) override {
    return Add(Ask::Zoomed, window).yes = desktop_.IsZoomed(window);
  }
  bool IsIconic(Hwnd window) override {
    return Add(Ask::Iconic, window).yes = desktop_.IsIconic(window);
  }
  std::int32_t GetWindowTextLengthW(Hwnd window) override {
    return Add(Ask::TextLength, window).number = desktop_.GetWindowTextLengthW(window);
  }
  NameText GetProcessImagePath(Hwnd window) override {
    return Text(Ask::ImagePath, window, desktop_.GetProcessImagePath(window));
  }
  NameText GetWindowTextW(Hwnd window) override {
    return Text(Ask::Text, window, desktop_.GetWindowTextW(window));
  }
  NameText GetClassNameW(Hwnd window) override {
    return Text(Ask::ClassName, window, desktop_.GetClassNameW(window));
  }
  bool GetWindowRect(Hwnd window, TRect& rect) override {
    const bool read = desktop_.GetWindowRect(window, rect);
    Answer& answer = Add(Ask::Rect, window);
    answer.yes = read;
    answer.rect = rect;
    return read;
  }
  std::uint32_t GetWindowStyle(Hwnd window) override {
    return Add(Ask::Style, window).style = desktop_.GetWindowStyle(window);
  }
  bool IsTopLevelWindow(Hwnd window) override {
    return Add(Ask::TopLevel, window).yes = desktop_.IsTopLevelWindow(window);
  }
  MonitorHandle MonitorFromWindow(Hwnd window, MonitorDefault fallback) override {
    const MonitorHandle monitor = desktop_.MonitorFromWindow(window, fallback);
    Answer& answer = Add(Ask::Monitor, window);
    answer.fallback = fallback;
    answer.monitor = monitor;
    answer.monitors = list_;
    return monitor;
  }
  bool GetMonitorRect(MonitorHandle monitor, TRect& rect) override {
    const bool read = desktop_.GetMonitorRect(monitor, rect);
    Answer& answer = Add(Ask::MonitorRect, 0);
    answer.monitor = monitor;
    answer.yes = read;
    answer.rect = rect;
    return read;
  }
  std::size_t EnumDisplayMonitors(std::span<DisplayMonitor> monitors) override {
    const std::size_t stored = desktop_.EnumDisplayMonitors(monitors);
    list_.assign(monitors.begin(), monitors.begin() + static_cast<std::ptrdiff_t>(stored));
    if (passes_.empty()) return stored;  // the screen object's first list, before any pass
    Add(Ask::EnumMonitors, 0).monitors = list_;
    return stored;
  }
  std::int32_t GetSystemMetrics(SystemMetric metric) override {
    const std::int32_t value = desktop_.GetSystemMetrics(metric);
    Answer& answer = Add(Ask::Metrics, 0);
    answer.metric = metric;
    answer.number = value;
    return value;
  }
  void MoveWindowTo(Hwnd window, std::int32_t x, std::int32_t y) override {
    Add(Ask::Move, window).move = MoveCall{window, x, y};
    CountMove(window, Current().overlapped);
    // Passes nested inside the move run here; the guard records the window moved, which was
    // the event window until the auto-hide query.
    desktop_.MoveWindowTo(window, x, y);
    guardWindow_ = window;
  }

 private:
  PassRecord& Current() {
    BRENVOLT_FUZZ_CHECK(!passes_.empty());
    return *passes_.back();
  }

  NameText Text(Ask ask, Hwnd window, const NameText& text) {
    Add(ask, window).text = text.view();
    return text;
  }

  Answer& Add(Ask ask, Hwnd window) {
    Answer& answer = Current().answers.emplace_back();
    answer.ask = ask;
    answer.window = window;
    answer.eventWindow = eventWindow_;
    answer.listSize = list_.size();
    return answer;
  }

  // The guard as the rule reads: passes in a row for the recorded window count up, and the count
  // ends the pass once it is above 2; a pass for any other window sets it back to 0.
  void ReachGuard(PassRecord& pass, Answer& answer) {
    pass.reachedGuard = true;
    if (guardWindow_ == eventWindow_) {
      ++guardCount_;
      answer.guardEnded = guardCount_ > 2;
    } else {
      guardCount_ = 0;
    }
    const bool overlapping = std::any_of(passes_.begin(), passes_.end(), [&](PassRecord* outer) {
      return outer != &pass && outer->reachedGuard;
    });
    if (eventWindow_ != runWindow_) {
      runWindow_ = eventWindow_;
      runMoves_ = 0;
      runSlack_ = 0;
    }
    if (overlapping) ++runSlack_;
  }

  // At most three moves of one window in a row, unless a pass for another window came between.
  // Passes nested between another pass's guard and its record are beyond what the guard sees:
  // each such pass that reaches the guard, and each move by a pass that had one nested in it,
  // may add one.
  void CountMove(Hwnd window, bool overlapped) {
    if (window != runWindow_) {
      runWindow_ = window;
      runMoves_ = 0;
      runSlack_ = 0;
    }
    ++runMoves_;
    if (overlapped) ++runSlack_;
    BRENVOLT_FUZZ_CHECK(runMoves_ <= 3 + runSlack_);
  }

  SimulatedDesktop& desktop_;
  const Hwnd& eventWindow_;
  std::vector<PassRecord*> passes_;
  std::vector<DisplayMonitor> list_;
  Hwnd guardWindow_ = 0;
  std::uint64_t guardCount_ = 0;
  std::optional<Hwnd> runWindow_;
  int runMoves_ = 0;
  int runSlack_ = 0;
};

// Reads one pass's record in order; every request must be the one the rules ask next.
class Walk {
 public:
  explicit Walk(const PassRecord& record) : answers_(record.answers) {}

  const Answer& Next(Ask ask, std::optional<Hwnd> window = std::nullopt) {
    BRENVOLT_FUZZ_CHECK(next_ < answers_.size());
    const Answer& answer = answers_[next_++];
    BRENVOLT_FUZZ_CHECK(answer.ask == ask);
    if (window) BRENVOLT_FUZZ_CHECK(answer.window == *window);
    return answer;
  }
  // The pass has ended: it asked nothing more.
  void End() const { BRENVOLT_FUZZ_CHECK(next_ == answers_.size()); }

  // The monitor list's entry for the window, index -1 for none: the list is rebuilt once on a
  // miss.
  struct ListEntry {
    int index = -1;
    MonitorHandle handle = 0;
  };
  ListEntry MonitorEntry(Hwnd window, MonitorDefault fallback) {
    const Answer& answer = Next(Ask::Monitor, window);
    BRENVOLT_FUZZ_CHECK(answer.fallback == fallback);
    const std::vector<DisplayMonitor>* list = &answer.monitors;
    int index = IndexIn(*list, answer.monitor);
    if (index < 0) {
      list = &Next(Ask::EnumMonitors).monitors;
      index = IndexIn(*list, answer.monitor);
    }
    if (index < 0) return {};
    return {index, answer.monitor};
  }

 private:
  const std::vector<Answer>& answers_;
  std::size_t next_ = 0;
};

void CheckPass(const PassRecord& record, Hwnd taskbarWindow) {
  Walk walk(record);
  if (!Found(walk.Next(Ask::TaskbarPos).taskbar)) return walk.End();
  // The second answer alone decides between ending, closing and going on, and gives the target.
  const Answer& second = walk.Next(Ask::TaskbarPos);
  if (!Found(second.taskbar)) return walk.End();
  if (!AtTop(second.taskbar)) {
    walk.Next(Ask::Close);
    return walk.End();
  }
  if (second.guardEnded) return walk.End();
  const TRect taskbar = second.taskbar.rc;

  const Answer& foreground = walk.Next(Ask::Foreground);
  const Hwnd window = foreground.foreground;
  if (window != foreground.eventWindow || window == 0 || window == taskbarWindow) {
    return walk.End();
  }
  if (!walk.Next(Ask::Visible, window).yes || !walk.Next(Ask::Enabled, window).yes ||
      walk.Next(Ask::Zoomed, window).yes || walk.Next(Ask::Iconic, window).yes ||
      walk.Next(Ask::TextLength, window).number == 0 || !walk.Next(Ask::TopLevel, window).yes) {
    return walk.End();
  }
  const std::u16string& path = walk.Next(Ask::ImagePath, window).text;
  const std::u16string& title = walk.Next(Ask::Text, window).text;
  if (title.empty()) return walk.End();
  const std::u16string& className = walk.Next(Ask::ClassName, window).text;
  if (className.empty() || IsExcludedWindow(title, className, path)) return walk.End();

  // The window's own monitor, asked for its size only at the full-screen test.
  const Walk::ListEntry onMonitor = walk.MonitorEntry(window, MonitorDefault::Null);
  if (onMonitor.index < 0) return walk.End();
  const int windowMonitor = std::max(walk.MonitorEntry(window, MonitorDefault::Nearest).index, 0);
  const int taskbarMonitor =
      std::max(walk.MonitorEntry(taskbarWindow, MonitorDefault::Nearest).index, 0);
  // On another monitor, the lowest bar docked at that monitor's top as it is now gives the
  // target, unless the taskbars hide themselves.
  std::int32_t targetTop = taskbar.Bottom;
  if (windowMonitor != taskbarMonitor) {
    const Answer& monitorRect = walk.Next(Ask::MonitorRect);
    BRENVOLT_FUZZ_CHECK(monitorRect.monitor == onMonitor.handle);
    if (!monitorRect.yes) return walk.End();
    const TRect& m = monitorRect.rect;
    std::optional<std::int32_t> lowest;
    for (const SecondaryTaskbar& bar : walk.Next(Ask::SecondaryTaskbars).bars) {
      const TRect& b = bar.rect;
      const bool docked = bar.visible && b.Left == m.Left && b.Right == m.Right && b.Top == m.Top &&
                          b.Top < b.Bottom && b.Bottom < m.Bottom;
      if (docked && (!lowest || b.Bottom > *lowest)) lowest = b.Bottom;
    }
    if (!lowest) return walk.End();
    if ((walk.Next(Ask::TaskbarState).number & taskbarstate::AutoHide) != 0) return walk.End();
    targetTop = *lowest;
  }

  const Answer& rect = walk.Next(Ask::Rect, window);
  const bool parked = rect.rect.Left == ParkingCoordinate && rect.rect.Top == ParkingCoordinate;
  if (!rect.yes || parked) return walk.End();
  const std::int32_t left = rect.rect.Left;
  const std::int32_t top = rect.rect.Top;
  const std::int32_t width = WrappingSubtract(rect.rect.Right, left);
  const std::int32_t height = WrappingSubtract(rect.rect.Bottom, top);
  if (top >= targetTop) return walk.End();

  const std::uint32_t windowStyle = walk.Next(Ask::Style, window).style;
  if (windowStyle == 0) return walk.End();
  const Answer& monitorRect = walk.Next(Ask::MonitorRect);
  BRENVOLT_FUZZ_CHECK(monitorRect.monitor == onMonitor.handle);
  if (!monitorRect.yes) return walk.End();
  if (width >= monitorRect.rect.Width() && height >= monitorRect.rect.Height() &&
      (windowStyle & style::ThickFrame) == 0) {
    return walk.End();
  }
  const Answer& laterStyle = walk.Next(Ask::Style, window);
  if ((laterStyle.style & style::LowBits) == 0) return walk.End();

  std::int32_t monitorCount = static_cast<std::int32_t>(laterStyle.listSize);
  if (monitorCount == 0) {
    const Answer& count = walk.Next(Ask::Metrics);
    BRENVOLT_FUZZ_CHECK(count.metric == SystemMetric::MonitorCount);
    monitorCount = count.number;
  }
  if (monitorCount == 1) {
    if (WrappingAdd(top, height) < 0) return walk.End();
    if (WrappingAdd(left, width) < taskbar.Left || left > taskbar.Right) return walk.End();
  }

  // Straight down onto the bar's bottom edge, the left edge unchanged; the move carries no size.
  const Answer& move = walk.Next(Ask::Move, window);
  BRENVOLT_FUZZ_CHECK(move.move == (MoveCall{window, left, targetTop}));
  walk.End();
}

constexpr Hwnd TaskbarHwnd = 0x20;
constexpr Hwnd WindowHandles[] = {0x10, TaskbarHwnd, 0x30, 0x40, 0x50};
constexpr MonitorHandle MonitorHandles[] = {0x1001, 0x1002, 0x1003};
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Coordinates[] = {
    0,    1,    -1,   19,   20,     39,     40,       41,       100,          600,         1079,
    1080, 1919, 1920, 1921, -32000, -32001, Int32Min, Int32Max, Int32Min + 1, Int32Max - 1};
constexpr std::uint32_t Styles[] = {0x14CF0000,  // overlapped window, visible
                                    0x14CB0000,  // the same without a sizing border
                                    0x96000000,  // popup with nothing in the low 24 bits
                                    0x00040000, 0x00000001, 0xFF000000, 0};
const std::u16string Titles[] = {
    u"",
    u"Notes",
    u"Program Manager",
    u"スタート",
    u"Drag",
    std::u16string(u"a\0b", 3),
    std::u16string(u"\0a", 2),
    u"\xD800",
    std::u16string(259, u'y'),
    std::u16string(260, u'z'),
    std::u16string(300, u'x'),
};
const std::u16string ClassNames[] = {
    u"", u"EditorFrame", u"Button", u"Shell_TrayWnd", u"DV2ControlHost", u"SysDragImage"};
const std::u16string ImagePaths[] = {u"", u"C:\\Tools\\editor.exe", u"C:\\Windows\\explorer.exe",
                                     u"C:\\Savers\\Night.Scr", std::u16string(270, u'p')};
const char* const HookedRequests[] = {
    "GetTaskbarPos",    "GetForegroundWindow", "IsWindowVisible",       "GetWindowTextLengthW",
    "GetWindowTextW",   "GetProcessImagePath", "MonitorFromWindow",     "EnumDisplayMonitors",
    "GetWindowRect",    "GetWindowStyle",      "GetSystemMetrics",      "MoveWindowTo",
    "IsTopLevelWindow", "GetMonitorRect",      "FindSecondaryTaskbars", "GetTaskbarState",
};

template <class T, std::size_t N>
const T& Pick(FuzzedDataProvider& input, const T (&values)[N]) {
  return values[input.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
}

class Driver {
 public:
  explicit Driver(FuzzedDataProvider& input) : input_(input), observer_(desktop_, eventWindow_) {}

  void Run() {
    // The screen object builds its monitor list when the program starts, before any event.
    SetMonitors();
    desktop_.taskbarClassWindow = TaskbarHwnd;
    observer_.FindTaskbarWindow();
    screen_.emplace(observer_);
    engine_.emplace(observer_, *screen_, observer_, eventWindow_);
    constexpr int MaxSteps = 64;
    for (int step = 0; step < MaxSteps && input_.remaining_bytes() > 0; ++step) Step();
  }

 private:
  void Step() {
    switch (input_.ConsumeIntegralInRange(0, 11)) {
      case 0:
        SetWindow(PickWindow());
        break;
      case 1:
        desktop_.foreground = PickWindow();
        break;
      case 2:
        SetMonitors();
        break;
      case 3:
        desktop_.taskbar = PickTaskbar();
        break;
      case 4:
        if (desktop_.taskbarAnswers.size() < 8) desktop_.taskbarAnswers.push_back(PickTaskbar());
        break;
      case 5:
        desktop_.monitorRects[Pick(input_, MonitorHandles)] = PickRect();
        break;
      case 6:
        ArmNestedPass();
        break;
      case 7:
        PutUnderTaskbar(PickWindow());
        break;
      case 8:
        for (int i = input_.ConsumeIntegralInRange(1, 8); i > 0; --i) Pass(eventWindow_);
        break;
      case 9:
        SetSecondaryTaskbars();
        break;
      case 10:
        desktop_.taskbarState = input_.ConsumeBool()
                                    ? (input_.ConsumeBool() ? taskbarstate::AutoHide : 0u)
                                    : input_.ConsumeIntegral<std::uint32_t>();
        break;
      default:
        Pass(PickWindow());
        break;
    }
  }

  Hwnd PickWindow() {
    const auto index = input_.ConsumeIntegralInRange<std::size_t>(0, std::size(WindowHandles) + 1);
    if (index < std::size(WindowHandles)) return WindowHandles[index];
    return index == std::size(WindowHandles) ? 0 : 0x99;  // none, or a window that is gone
  }
  MonitorHandle PickMonitor() {
    const auto index = input_.ConsumeIntegralInRange<std::size_t>(0, std::size(MonitorHandles) + 1);
    if (index < std::size(MonitorHandles)) return MonitorHandles[index];
    return index == std::size(MonitorHandles) ? 0 : 0x1099;  // none, or one not in the list
  }
  std::int32_t PickCoordinate() {
    return input_.ConsumeBool() ? Pick(input_, Coordinates)
                                : input_.ConsumeIntegral<std::int32_t>();
  }
  TRect PickRect() {
    TRect rect;
    rect.Left = PickCoordinate();
    rect.Top = PickCoordinate();
    rect.Right = PickCoordinate();
    rect.Bottom = PickCoordinate();
    return rect;
  }
  template <std::size_t N>
  std::u16string PickText(const std::u16string (&values)[N]) {
    if (input_.ConsumeBool()) return Pick(input_, values);
    std::u16string text(input_.ConsumeIntegralInRange<std::size_t>(0, 300), u'\0');
    for (char16_t& unit : text) unit = input_.ConsumeIntegral<char16_t>();
    return text;
  }
  TaskbarPosition PickTaskbar() {
    TaskbarPosition position;
    position.answered = input_.ConsumeIntegralInRange(0, 7) != 0;
    position.rc = input_.ConsumeBool() ? TRect{0, 0, 1920, 40} : PickRect();
    position.uEdge = input_.ConsumeIntegralInRange<std::uint32_t>(0, 4);
    if (position.uEdge == 4) position.uEdge = input_.ConsumeIntegral<std::uint32_t>();
    return position;
  }

  void SetWindow(Hwnd handle) {
    SimWindow& window = desktop_.AddWindow(handle);
    window.title = PickText(Titles);
    window.className = PickText(ClassNames);
    window.imagePath = PickText(ImagePaths);
    window.style =
        input_.ConsumeBool() ? Pick(input_, Styles) : input_.ConsumeIntegral<std::uint32_t>();
    window.rect = PickRect();
    const auto flags = input_.ConsumeIntegral<std::uint8_t>();
    // Mostly an ordinary window, so that passes get far.
    window.visible = (flags & 0x01) == 0;
    window.enabled = (flags & 0x02) == 0;
    window.maximised = (flags & 0x04) != 0;
    window.minimised = (flags & 0x08) != 0;
    window.rectReadable = (flags & 0x10) == 0;
    window.refusesMoves = (flags & 0x20) != 0;
    window.monitor = PickMonitor();
    window.nearestMonitor = PickMonitor();
    window.parent = (flags & 0x40) != 0 ? PickWindow() : 0;
  }

  // Mostly bars along the top of one of the monitors as they now are, some of them hidden or cut
  // short, beside bars anywhere.
  void SetSecondaryTaskbars() {
    desktop_.secondaryTaskbars.clear();
    for (int i = input_.ConsumeIntegralInRange(0, 3); i > 0; --i) {
      SecondaryTaskbar bar;
      if (input_.ConsumeBool()) {
        const MonitorHandle monitor = Pick(input_, MonitorHandles);
        const auto known = desktop_.monitorRects.find(monitor);
        const TRect m = known == desktop_.monitorRects.end() ? SimulatedDesktop::DefaultMonitorRect
                                                             : known->second;
        bar.rect = TRect{m.Left, m.Top, m.Right,
                         WrappingAdd(m.Top, input_.ConsumeIntegralInRange(-1, 80))};
        if (input_.ConsumeIntegralInRange(0, 3) == 0)
          bar.rect.Right = WrappingSubtract(bar.rect.Right, 1);
      } else {
        bar.rect = PickRect();
      }
      bar.visible = input_.ConsumeIntegralInRange(0, 3) != 0;
      desktop_.secondaryTaskbars.push_back(bar);
    }
  }

  void SetMonitors() {
    desktop_.monitors.clear();
    for (int i = input_.ConsumeIntegralInRange(0, 4); i > 0; --i) {
      desktop_.monitors.push_back(Pick(input_, MonitorHandles));
    }
    desktop_.systemMonitorCount = input_.ConsumeIntegralInRange(-1, 3);
  }

  void PutUnderTaskbar(Hwnd handle) {
    if (handle == 0 || handle == 0x99) return;
    SimWindow& window = desktop_.AddWindow(handle);
    const std::int32_t height = window.rect.Height();
    window.rect.Top =
        WrappingSubtract(desktop_.taskbar.rc.Bottom, input_.ConsumeIntegralInRange(1, 50));
    window.rect.Bottom = WrappingAdd(window.rect.Top, height);
  }

  // An event that arrives while the pass waits inside one of its requests: its pass runs there,
  // after the change that raised it; a depth above 0 nests the next one inside it again.
  void ArmNestedPass() {
    const std::string request = Pick(input_, HookedRequests);
    const Hwnd window = PickWindow();
    const int change = input_.ConsumeIntegralInRange(0, 4);
    const std::uint32_t edge = input_.ConsumeIntegralInRange<std::uint32_t>(0, 3);
    const int depth = input_.ConsumeIntegralInRange(0, 3);
    Arm(request, window, change, edge, depth);
  }
  void Arm(const std::string& request, Hwnd window, int change, std::uint32_t edge, int depth) {
    desktop_.RunDuringNext(request, [=, this] {
      switch (change) {
        case 1:
          desktop_.foreground = window;
          break;
        case 2:
          desktop_.monitors.clear();
          break;
        case 3:
          desktop_.taskbar.uEdge = edge;
          break;
        case 4:
          if (window != 0 && window != 0x99) {
            SimWindow& moved = desktop_.AddWindow(window);
            moved.rect.Top = WrappingSubtract(desktop_.taskbar.rc.Bottom, 1);
          }
          break;
        default:
          break;
      }
      if (depth > 0) Arm(request, window, change, edge, depth - 1);
      Pass(window);
    });
  }

  // The program's event callback: stores the event's window and runs a pass, which may run
  // nested inside another.
  void Pass(Hwnd window) {
    eventWindow_ = window;
    PassRecord record;
    record.answers.reserve(32);
    observer_.AsPass(record, [this] { engine_->Proc_Main(); });
    CheckPass(record, desktop_.TaskbarWindow());
    const RepeatGuard& guard = engine_->Guard();
    BRENVOLT_FUZZ_CHECK(guard.MProcHandle == observer_.GuardWindow());
    BRENVOLT_FUZZ_CHECK(static_cast<std::uint64_t>(guard.MProcC) ==
                        std::min<std::uint64_t>(observer_.GuardCount(), 3));
  }

  FuzzedDataProvider& input_;
  SimulatedDesktop desktop_;
  Hwnd eventWindow_ = 0;
  Observer observer_;
  std::optional<TScreen> screen_;
  std::optional<PlacementEngine> engine_;
};

}  // namespace
}  // namespace brenvolt

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  brenvolt::Driver(input).Run();
  return 0;
}
