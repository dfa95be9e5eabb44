// The whole placement pass over the simulated desktop, driven by the fuzzer's bytes: windows with
// any rectangles, styles and states, monitors appearing and vanishing, a taskbar at any edge or
// failing, further taskbars on other monitors, the desktop changing while the pass waits inside
// its requests, and events delivered while it waits for the shell's answer to a taskbar query,
// whose passes run nested there. Every event goes through the program's own intake. After every
// pass, the end it reports is held against the answers it got, and what it did against that end.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/desktop_queries.h"
#include "core/event_intake.h"
#include "core/exclusion_rules.h"
#include "core/placement_engine.h"
#include "core/screen.h"
#include "core/secondary_taskbar.h"
#include "fuzz_input.h"
#include "simulated_desktop.h"

namespace brenvolt {
namespace {

// One request of a pass with what it was answered, and what the program held then.
struct Answer : Call {
  explicit Answer(const Call& call) : Call(call) {}
  // The screen's monitor list when a monitor was answered.
  std::vector<MonitorHandle> list;
  Hwnd eventWindow = 0;  // the intake's last event window when the request was answered
};

struct PassRecord {
  std::vector<Answer> answers;  // this pass's own requests, not those of passes nested in it
  PassEnd end{};
  std::size_t listSize = 0;  // entries in the screen's monitor list when the pass ended
  bool guardEnds = false;    // the rule says the repeat guard stops this pass
};

bool Found(const TaskbarPosition& position) {
  return TaskbarEdgeOf(position) != TaskbarEdge::None;
}
bool AtTop(const TaskbarPosition& position) {
  return TaskbarEdgeOf(position) == TaskbarEdge::Top;
}

int IndexIn(const std::vector<MonitorHandle>& list, MonitorHandle handle) {
  const auto found = std::find(list.begin(), list.end(), handle);
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

// Stands between the program and the simulated desktop: forwards every request and keeps, for
// the pass that made it, what was answered, with the intake's event window and the screen's
// monitor list as they were then.
class Observer final : public ForwardingDesktop, public ResidentWindow {
 public:
  // reachGuard runs where a pass reaches the repeat guard, once both taskbar queries have found
  // the taskbar at the top; moved runs at each move.
  Observer(SimulatedDesktop& desktop, std::function<void(PassRecord&)> reachGuard,
           std::function<void(Hwnd)> moved)
      : ForwardingDesktop(static_cast<Desktop&>(desktop)),
        desktop_(desktop),
        reachGuard_(std::move(reachGuard)),
        moved_(std::move(moved)) {}

  // The program's parts it reads; they are made on top of it.
  void Watch(const TScreen& screen, const EventIntake& intake) {
    screen_ = &screen;
    intake_ = &intake;
  }

  // Runs f as one pass recorded in record; passes started inside it are recorded apart.
  template <class F>
  void AsPass(PassRecord& record, F&& f) {
    passes_.push_back(&record);
    f();
    passes_.pop_back();
    record.listSize = screen_->Monitors().size();
  }

  void Close() override {
    desktop_.Close();
    Answered(Call(Ask::Close));
  }

 protected:
  void Answered(const Call& call) override {
    if (passes_.empty()) {
      // Only the program's start asks before any event: the taskbar window and the screen
      // object's first list.
      BRENVOLT_FUZZ_CHECK(call.ask == Ask::FindTaskbar || call.ask == Ask::EnumMonitors);
      return;
    }
    PassRecord& pass = *passes_.back();
    Answer& answer = pass.answers.emplace_back(call);
    answer.eventWindow = intake_->LastEventWindow();
    if (call.ask == Ask::Monitor) {
      for (const TMonitor& entry : screen_->Monitors()) answer.list.push_back(entry.Handle);
    }
    if (call.ask == Ask::TaskbarPos && pass.answers.size() == 2 && Found(pass.answers[0].taskbar) &&
        AtTop(call.taskbar)) {
      reachGuard_(pass);
    }
    if (call.ask == Ask::Move) moved_(call.move.window);
  }

 private:
  SimulatedDesktop& desktop_;
  std::function<void(PassRecord&)> reachGuard_;
  std::function<void(Hwnd)> moved_;
  const TScreen* screen_ = nullptr;
  const EventIntake* intake_ = nullptr;
  std::vector<PassRecord*> passes_;
};

// One pass's answers, taken in the order in which the rules read them: the pass must have asked
// for each one, in that order, and nothing more.
class Answers {
 public:
  explicit Answers(const PassRecord& record) : record_(record) {}

  const Answer& Take(Ask ask, Hwnd window = 0) {
    BRENVOLT_FUZZ_CHECK(next_ < record_.answers.size() &&
                        "the pass ended without a request its end depends on");
    const Answer& answer = record_.answers[next_++];
    BRENVOLT_FUZZ_CHECK(answer.ask == ask && answer.window.value_or(0) == window &&
                        "the pass asked out of order or about another window");
    return answer;
  }
  bool AllTaken() const { return next_ == record_.answers.size(); }

  // The screen's entry for the window, index -1 for none: on a miss in the list as it stood,
  // the list is rebuilt from the enumeration that follows and searched again.
  struct ListEntry {
    int index = -1;
    MonitorHandle handle = 0;
  };
  ListEntry MonitorEntry(Hwnd window, MonitorDefault fallback) {
    const Answer& answer = Take(Ask::Monitor, window);
    BRENVOLT_FUZZ_CHECK(answer.fallback == fallback);
    const std::vector<MonitorHandle>* list = &answer.list;
    int index = IndexIn(*list, answer.monitor);
    if (index < 0) {
      list = &Take(Ask::EnumMonitors).monitors;
      index = IndexIn(*list, answer.monitor);
    }
    if (index < 0) return {};
    return {index, answer.monitor};
  }

  // The screen's monitor count when the pass ended: its entries, or the system's count while
  // it has none.
  std::int32_t MonitorCount() {
    if (record_.listSize != 0) return static_cast<std::int32_t>(record_.listSize);
    const Answer& count = Take(Ask::Metrics);
    BRENVOLT_FUZZ_CHECK(count.metric == SystemMetric::MonitorCount);
    return count.number;
  }

 private:
  const PassRecord& record_;
  std::size_t next_ = 0;
};

// The end the pass's steps give for the answers it got, with the core's rules for each answer.
PassEnd Judge(Answers& in, Hwnd taskbarWindow, bool guardEnds) {
  if (!Found(in.Take(Ask::TaskbarPos).taskbar)) return PassEnd::NoTaskbar;
  const TaskbarPosition taskbar = in.Take(Ask::TaskbarPos).taskbar;
  if (!Found(taskbar)) return PassEnd::NoTaskbar;
  if (!AtTop(taskbar)) {
    in.Take(Ask::Close);
    return PassEnd::Closed;
  }
  if (guardEnds) return PassEnd::Guard;

  const Answer& foreground = in.Take(Ask::Foreground);
  const Hwnd window = foreground.found;
  if (window != foreground.eventWindow || window == 0 || window == taskbarWindow) {
    return PassEnd::NotForeground;
  }
  if (!in.Take(Ask::Visible, window).yes || !in.Take(Ask::Enabled, window).yes ||
      in.Take(Ask::Zoomed, window).yes || in.Take(Ask::Iconic, window).yes ||
      in.Take(Ask::TextLength, window).number == 0) {
    return PassEnd::NotOrdinary;
  }
  if (!in.Take(Ask::TopLevel, window).yes) return PassEnd::NotTopLevel;
  const std::u16string& path = in.Take(Ask::ImagePath, window).text;
  const std::u16string& title = in.Take(Ask::Text, window).text;
  if (title.empty()) return PassEnd::EmptyTitle;
  const std::u16string& className = in.Take(Ask::ClassName, window).text;
  if (className.empty()) return PassEnd::EmptyClassName;
  if (IsExcludedWindow(title, className, path)) return PassEnd::Excluded;

  // The window's own monitor, whose rectangle tells whether it holds the taskbar that answered.
  const Answers::ListEntry onMonitor = in.MonitorEntry(window, MonitorDefault::Null);
  if (onMonitor.index < 0) return PassEnd::OnNoMonitor;
  const Answer& monitorRect = in.Take(Ask::MonitorRect);
  BRENVOLT_FUZZ_CHECK(monitorRect.monitor == onMonitor.handle);
  if (!monitorRect.yes) return PassEnd::NoMonitorSize;
  // On another monitor, the lowest bar docked at that monitor's top as it is now gives the
  // target, unless the taskbars hide themselves.
  std::int32_t targetTop = taskbar.rc.Bottom;
  if (!HoldsTaskbar(monitorRect.rect, taskbar.rc)) {
    const std::optional<std::int32_t> lowest =
        SecondaryTargetTop(in.Take(Ask::SecondaryTaskbars).bars, monitorRect.rect);
    if (!lowest) return PassEnd::OtherMonitor;
    if ((in.Take(Ask::TaskbarState).bits & taskbarstate::AutoHide) != 0) {
      return PassEnd::AutoHide;
    }
    targetTop = *lowest;
  }

  const Answer& rect = in.Take(Ask::Rect, window);
  if (!rect.yes || IsParkedRect(rect.rect)) return PassEnd::NoRectangle;
  if (rect.rect.Top >= targetTop) return PassEnd::NotUnderTaskbar;

  const std::uint32_t windowStyle = in.Take(Ask::Style, window).bits;
  if (windowStyle == 0) return PassEnd::NoStyle;
  if (IsFullScreen(rect.rect, monitorRect.rect, windowStyle)) return PassEnd::FullScreen;
  if (IsBareStyle(in.Take(Ask::Style, window).bits)) return PassEnd::BareStyle;
  if (in.MonitorCount() == 1 && IsOffTheScreen(rect.rect, taskbar.rc)) {
    return PassEnd::OffTheScreen;
  }
  in.Take(Ask::Move, window);
  return PassEnd::Moved;
}

// What a pass did, held against the end it reports: at most one move, and only for Moved; a close
// only for Closed, and nothing after it; the move straight down onto the second taskbar answer's
// bottom edge, the left edge as read, never while the bar is elsewhere and never the taskbar.
// The move carries no size, so the window keeps it.
void CheckEffects(const PassRecord& record, Hwnd taskbarWindow) {
  const std::vector<Answer>& answers = record.answers;
  const auto count = [&answers](Ask ask) {
    return std::count_if(answers.begin(), answers.end(),
                         [ask](const Answer& answer) { return answer.ask == ask; });
  };
  BRENVOLT_FUZZ_CHECK(!answers.empty() && answers.front().ask == Ask::TaskbarPos);
  const auto moves = count(Ask::Move);
  BRENVOLT_FUZZ_CHECK(moves <= 1);
  BRENVOLT_FUZZ_CHECK((moves == 1) == (record.end == PassEnd::Moved));
  const auto closes = count(Ask::Close);
  BRENVOLT_FUZZ_CHECK((closes == 1) == (record.end == PassEnd::Closed));
  if (closes == 1) BRENVOLT_FUZZ_CHECK(answers.back().ask == Ask::Close);
  if (moves == 0) return;

  const Answer& move = answers.back();
  BRENVOLT_FUZZ_CHECK(move.ask == Ask::Move);
  BRENVOLT_FUZZ_CHECK(answers.size() >= 3 && answers[1].ask == Ask::TaskbarPos);
  BRENVOLT_FUZZ_CHECK(Found(answers[0].taskbar) && AtTop(answers[1].taskbar));
  // The window judged is the event's as the pass read it; a pass nested in the auto-hide query
  // may record another since.
  BRENVOLT_FUZZ_CHECK(answers[2].ask == Ask::Foreground);
  const Hwnd window = move.move.window;
  BRENVOLT_FUZZ_CHECK(window == answers[2].found && window == answers[2].eventWindow);
  BRENVOLT_FUZZ_CHECK(window != 0 && window != taskbarWindow);
  const auto last = [&answers](Ask ask, Hwnd about) {
    const auto found = std::find_if(answers.rbegin(), answers.rend(), [&](const Answer& answer) {
      return answer.ask == ask && answer.window.value_or(0) == about;
    });
    BRENVOLT_FUZZ_CHECK(found != answers.rend());
    return *found;
  };
  const Answer read = last(Ask::Rect, window);
  BRENVOLT_FUZZ_CHECK(read.yes);
  BRENVOLT_FUZZ_CHECK(move.move.x == read.rect.Left);
  BRENVOLT_FUZZ_CHECK(read.rect.Top < move.move.y);
  if (count(Ask::SecondaryTaskbars) == 0) {
    BRENVOLT_FUZZ_CHECK(move.move.y == answers[1].taskbar.rc.Bottom);
  } else {
    // Onto a bar the shell shows at the top of the window's own monitor.
    const TRect monitor = last(Ask::MonitorRect, 0).rect;
    const std::vector<SecondaryTaskbar>& bars = last(Ask::SecondaryTaskbars, 0).bars;
    BRENVOLT_FUZZ_CHECK(std::any_of(bars.begin(), bars.end(), [&](const SecondaryTaskbar& bar) {
      return bar.visible && bar.rect.Top == monitor.Top && bar.rect.Bottom == move.move.y;
    }));
  }
}

// The repeat guard across passes, in the order in which they reach it and move: a pass nested in
// a taskbar query before the guard reaches it first; one nested in the auto-hide query reaches it
// after the pass around it and may move before it.
class GuardRun {
 public:
  // Where a pass reaches the guard: the rule stops the third and every later pass in a row, of
  // those that reach it, for the window moved last.
  void Reach(PassRecord& record, Hwnd eventWindow) {
    count_ = eventWindow == recorded_ ? count_ + 1 : 0;
    record.guardEnds = eventWindow == recorded_ && count_ > 2;
    if (eventWindow != runWindow_) {
      runWindow_ = eventWindow;
      runMoves_ = 0;
      runSlack_ = 0;
    }
    // Past the guard of a pass that has yet to move, the guard cannot see that move.
    if (open_ > 0) ++runSlack_;
    if (!record.guardEnds) ++open_;
  }

  // A window moved at most three times in a row, unless a pass for another window reached the
  // guard between, or passes reached it while another waited between its guard and its move.
  void Moved(Hwnd window) {
    if (window != runWindow_) {
      runWindow_ = window;
      runMoves_ = 0;
      runSlack_ = 0;
    }
    BRENVOLT_FUZZ_CHECK(++runMoves_ <= 3 + runSlack_);
    recorded_ = window;
  }

  // The guard records the window moved last; its count never passes 3.
  void After(const PassRecord& record, const RepeatGuard& guard) {
    const std::vector<Answer>& answers = record.answers;
    if (answers.size() >= 2 && Found(answers[0].taskbar) && AtTop(answers[1].taskbar) &&
        !record.guardEnds) {
      --open_;
    }
    BRENVOLT_FUZZ_CHECK(guard.MProcHandle == recorded_);
    BRENVOLT_FUZZ_CHECK(guard.MProcC >= 0 && guard.MProcC <= 3);
  }

 private:
  Hwnd recorded_ = 0;
  int count_ = 0;
  int open_ = 0;  // passes between their guard and their end
  Hwnd runWindow_ = 0;
  int runMoves_ = 0;
  int runSlack_ = 0;
};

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
const Ask HookedRequests[] = {
    Ask::TaskbarPos, Ask::Foreground,  Ask::Visible,           Ask::TextLength,
    Ask::Text,       Ask::ImagePath,   Ask::Monitor,           Ask::EnumMonitors,
    Ask::Rect,       Ask::Style,       Ask::Metrics,           Ask::Move,
    Ask::TopLevel,   Ask::MonitorRect, Ask::SecondaryTaskbars, Ask::TaskbarState,
};

template <class T, std::size_t N>
const T& Pick(FuzzedDataProvider& input, const T (&values)[N]) {
  return values[input.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
}

class Driver {
 public:
  explicit Driver(FuzzedDataProvider& input)
      : input_(input),
        observer_(
            desktop_,
            [this](PassRecord& record) { guard_.Reach(record, intake_->LastEventWindow()); },
            [this](Hwnd window) { guard_.Moved(window); }) {}

  void Run() {
    // The screen object builds its monitor list when the program starts, before any event.
    SetMonitors();
    desktop_.taskbarClassWindow = TaskbarHwnd;
    observer_.FindTaskbarWindow();
    screen_.emplace(observer_);
    intake_.emplace(observer_, *screen_, observer_);
    observer_.Watch(*screen_, *intake_);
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
        ArmChange();
        break;
      case 7:
        PutUnderTaskbar(PickWindow());
        break;
      case 8:
        for (int i = input_.ConsumeIntegralInRange(1, 8); i > 0; --i)
          Pass(intake_->LastEventWindow());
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

  // Slides the window's top edge under the taskbar, and may put another edge on a bound of the
  // pass's tests, give or take a pixel: just beyond either end of the taskbar, or its size that
  // of its monitor.
  void PutUnderTaskbar(Hwnd handle) {
    if (handle == 0 || handle == 0x99) return;
    SimWindow& window = desktop_.AddWindow(handle);
    TRect& rect = window.rect;
    const std::int32_t width = rect.Width();
    const std::int32_t height = rect.Height();
    rect.Top = WrappingSubtract(desktop_.taskbar.rc.Bottom, input_.ConsumeIntegralInRange(1, 50));
    rect.Bottom = WrappingAdd(rect.Top, height);
    const TRect& bar = desktop_.taskbar.rc;
    switch (input_.ConsumeIntegralInRange(0, 3)) {
      case 1:
        rect.Left = WrappingAdd(bar.Right, input_.ConsumeIntegralInRange(-1, 1));
        rect.Right = WrappingAdd(rect.Left, width);
        break;
      case 2:
        rect.Right = WrappingAdd(bar.Left, input_.ConsumeIntegralInRange(-1, 1));
        rect.Left = WrappingSubtract(rect.Right, width);
        break;
      case 3: {
        const auto found = desktop_.monitorRects.find(window.monitor);
        const TRect monitor = found != desktop_.monitorRects.end()
                                  ? found->second
                                  : SimulatedDesktop::DefaultMonitorRect;
        rect.Left = monitor.Left;
        rect.Right = WrappingAdd(monitor.Right, input_.ConsumeIntegralInRange(-1, 1));
        rect.Bottom = WrappingAdd(
            rect.Top, WrappingAdd(monitor.Height(), input_.ConsumeIntegralInRange(-1, 1)));
        break;
      }
      default:
        break;
    }
  }

  // What another program does meanwhile; its window is also the window of the event it raises.
  struct Change {
    int kind = 0;
    Hwnd window = 0;
    std::uint32_t edge = 0;
  };
  Change PickChange() {
    Change change;
    change.window = PickWindow();
    change.kind = input_.ConsumeIntegralInRange(0, 4);
    change.edge = input_.ConsumeIntegralInRange<std::uint32_t>(0, 3);
    return change;
  }
  void Apply(const Change& change) {
    switch (change.kind) {
      case 1:
        desktop_.foreground = change.window;
        break;
      case 2:
        desktop_.monitors.clear();
        break;
      case 3:
        desktop_.taskbar.uEdge = change.edge;
        break;
      case 4:
        if (change.window != 0 && change.window != 0x99) {
          SimWindow& moved = desktop_.AddWindow(change.window);
          moved.rect.Top = WrappingSubtract(desktop_.taskbar.rc.Bottom, 1);
        }
        break;
      default:
        break;
    }
  }

  // Events delivered one inside the other's pass, in one taskbar query.
  static constexpr std::size_t MaxChainedEvents = 3;

  // The desktop changes while the pass waits inside one of its requests. Only the taskbar queries
  // wait for another program, the shell: the events raised meanwhile are delivered there, each
  // running its pass nested inside the query, the next event inside that pass's first query.
  void ArmChange() {
    const Ask request = Pick(input_, HookedRequests);
    if (request != Ask::TaskbarPos && request != Ask::TaskbarState) {
      const Change change = PickChange();
      desktop_.RunDuringNext(request, [change, this] { Apply(change); });
      return;
    }
    std::vector<Change> events(input_.ConsumeIntegralInRange<std::size_t>(1, MaxChainedEvents));
    for (Change& event : events) event = PickChange();
    DeliverDuring(request, std::move(events), 0);
  }
  void DeliverDuring(Ask query, std::vector<Change> events, std::size_t next) {
    desktop_.RunDuringNext(query, [events = std::move(events), next, this] {
      Apply(events[next]);
      if (next + 1 < events.size()) DeliverDuring(Ask::TaskbarPos, events, next + 1);
      Pass(events[next].window);
    });
  }

  // An accepted event of window, through the program's intake.
  void Pass(Hwnd window) {
    PassRecord record;
    record.answers.reserve(32);
    // One chain of events in each of the two queries nests passes at most this deep, below the
    // intake's limit, so every event runs its own pass at once; the store for deeper events has
    // its own tests.
    static_assert(1 + 2 * MaxChainedEvents <= EventIntake::MaxDepth);
    observer_.AsPass(record, [&] {
      const std::optional<PassEnd> end = intake_->Accept(window);
      BRENVOLT_FUZZ_CHECK(end.has_value());
      if (end) record.end = *end;
    });
    const Hwnd taskbarWindow = desktop_.TaskbarWindow();
    Answers answers(record);
    BRENVOLT_FUZZ_CHECK(Judge(answers, taskbarWindow, record.guardEnds) == record.end);
    BRENVOLT_FUZZ_CHECK(answers.AllTaken());
    CheckEffects(record, taskbarWindow);
    guard_.After(record, intake_->Guard());
  }

  FuzzedDataProvider& input_;
  SimulatedDesktop desktop_;
  Observer observer_;
  std::optional<TScreen> screen_;
  std::optional<EventIntake> intake_;
  GuardRun guard_;
};

}  // namespace
}  // namespace brenvolt

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  brenvolt::Driver(input).Run();
  return 0;
}
