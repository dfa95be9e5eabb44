// Stress scenarios against the real brenvolt.exe under Wine: floods of events, churning windows,
// malformed control requests, hostile windows and a taskbar that goes away. Each scenario ends by
// checking that brenvolt still runs and still moves a window that slid under the bar, and adds a
// row of figures to the table that the driver prints at the end.
//
//   stress_tests --brenvolt WINDOWS-PATH [--quick] [--flood EVENTS] [--report WINDOWS-PATH]
//                [GoogleTest flags]
//
// --flood sets the number of the flood's events, in place of the form's own.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "churn_result.h"
#include "core/event_filter.h"
#include "harness.h"
#include "stress_support.h"
#include "test_platform.h"

namespace brenvolt::stress {
namespace {

using namespace e2e;
using namespace std::chrono_literals;

// How much each scenario does; the quick form keeps both executables within a few minutes.
struct Scale {
  int floodEvents;
  int churnWindows;
};
constexpr Scale QuickScale{3000, 400};
constexpr Scale LongScale{100000, 20000};
Scale scale = LongScale;
std::wstring reportPath;

constexpr int FloodWindows = 50;
// Events raised ahead of brenvolt's passes at most; the queue lives in wineserver.
constexpr int FloodBacklog = 20000;
constexpr int MalformedRequestCount = 10000;
constexpr int LaterCopies = 20;
// The fighting window's moves: the one that records it and the two that the guard lets through.
constexpr DWORD GuardedMoves = 3;

// Generous: what counts is growth with the number of events, not a few pages.
constexpr std::int64_t RssGrowthKiB = 16 * 1024;
constexpr std::int64_t HandleGrowth = 32;

constexpr Rect UnderTheBar{100, 10, 600, 310};
const TaskbarPlacement BottomBar{ABE_BOTTOM,
                                 {0, ScreenHeight - BarHeight, ScreenWidth, ScreenHeight}};

struct Row {
  std::string scenario;
  std::int64_t events = -1;
  std::optional<double> drainedSeconds;
  Figures before;
  std::optional<Figures> after;
  std::string notes;
  bool passed = false;
};
std::vector<Row> rows;

// The stand-in taskbar, and the counter of brenvolt's queries in front of it; for the whole run.
struct Desktop {
  std::optional<FakeTaskbar> taskbar;
  std::optional<TaskbarQueryCounter> counter;
};
Desktop desktop;

TaskbarQueryCounter& Counter() {
  return *desktop.counter;
}

void StartTaskbar(const TaskbarPlacement& placement) {
  Counter().Withdraw();
  desktop.taskbar.emplace(FakeTaskbar::Start(placement));
  Counter().Follow();
}

// Ends the stand-in's process as a crash of the shell would; the counter stays and, with nothing
// to pass requests on to, makes shell32 report no taskbar.
void KillTaskbar() {
  desktop.taskbar.reset();
}

// A pass costs little more than its two taskbar queries: the floor is what two queries of the
// driver's own cost, the same way, in milliseconds; one round of 100.
double MeasureFloor() {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 200; ++i) AskTaskbarPosition();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
             .count() /
         100;
}

class StressEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    desktop.counter.emplace();
    StartTaskbar(TopBar);
  }
  void TearDown() override {
    desktop.taskbar.reset();
    desktop.counter.reset();
  }
};

std::vector<HWND> VisibleWindows(const Process& process) {
  std::vector<HWND> visible;
  for (const HWND window : process.Windows()) {
    if (::IsWindowVisible(window)) visible.push_back(window);
  }
  return visible;
}

std::string Seconds(double seconds) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(seconds < 10 ? 2 : 1) << seconds << " s";
  return text.str();
}

class Stress : public ::testing::Test {
 protected:
  void SetUp() override {
    row_.scenario = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    if (!desktop.taskbar) StartTaskbar(TopBar);
    desktop.taskbar->Dock(TopBar);
    ASSERT_TRUE(WaitUntil([] { return Brenvolt::FindResidentWindow() == nullptr; }))
        << "a brenvolt that this scenario did not start is still running";
    brenvolt_.emplace(Brenvolt::Start());
    ASSERT_TRUE(brenvolt_->Settle());
    row_.before = Measure();
  }

  void TearDown() override {
    if (brenvolt_) {
      EXPECT_TRUE(brenvolt_->process().IsRunning()) << "brenvolt is gone";
      if (brenvolt_->process().IsRunning()) {
        EXPECT_TRUE(StillMovesWindows());
      }
    }
    row_.passed = !HasFailure();
    rows.push_back(row_);
    brenvolt_.reset();
  }

  Figures Measure() {
    EXPECT_TRUE(brenvolt_->Settle());
    return MeasureProcess(brenvolt_->process().Id(), Brenvolt::Program());
  }

  // The figures after the scenario, which must not have grown beyond the bounds.
  void MeasureAfterAndExpectFlat() {
    row_.after = Measure();
    const Figures& before = row_.before;
    const Figures& after = *row_.after;
    ASSERT_GE(before.rssKiB, 0) << "brenvolt's Linux process was not found";
    ASSERT_GE(before.handles, 0) << "the system handle table could not be read";
    EXPECT_LE(after.rssKiB, before.rssKiB + RssGrowthKiB) << "memory grew";
    EXPECT_LE(after.handles, before.handles + HandleGrowth) << "handles grew";
  }

  // The passes that brenvolt runs from here on: two taskbar queries each, or one while there is
  // no taskbar.
  struct PassCount {
    std::int64_t queriesPerPass = 2;
    std::int64_t base = Counter().Queries();
    std::int64_t Passes() const { return (Counter().Queries() - base) / queriesPerPass; }
    std::optional<double> WaitFor(std::int64_t passes) const {
      return WaitForQueries(Counter(), base + queriesPerPass * passes);
    }
  };

  // Brings the window to the front with all three events and expects brenvolt, once it is done,
  // to have left it exactly there.
  ::testing::AssertionResult ExpectPlacement(const TestWindow& window, const std::string& name,
                                             const Rect& expected,
                                             std::int64_t queriesPerPass = 2) {
    const Rect before = window.CurrentRect();
    if (auto front = window.BringToFront(); !front) return front << " (" << name << ")";
    const PassCount count{queriesPerPass};
    for (const DWORD event : winevent::Accepted) window.Raise(event);
    if (!count.WaitFor(3)) return ::testing::AssertionFailure() << name << ": passes stalled";
    // Brenvolt's moves are posted to the window's thread: done once it has answered.
    if (auto settled = brenvolt_->Settle(); !settled) return settled << " (" << name << ")";
    if (auto answered = window.Sync(); !answered) return answered << " (" << name << ")";
    const Rect after = window.CurrentRect();
    if (after != expected) {
      return ::testing::AssertionFailure()
             << name << ": the window went from " << ::testing::PrintToString(before) << " to "
             << ::testing::PrintToString(after) << ", not to "
             << ::testing::PrintToString(expected);
    }
    Note(name + (after == before ? ": left" : ": moved"));
    return ::testing::AssertionSuccess();
  }

  void Note(const std::string& text) {
    if (!row_.notes.empty()) row_.notes += "; ";
    row_.notes += text;
  }

  std::optional<Brenvolt> brenvolt_;
  Row row_;
};

// Many events about many windows in a row: every one runs a pass, the queue drains, and nothing
// grows with the number of events. The front window is one under the bar, the only one that
// takes part in the display's focus: its first pass moves it onto the bar's edge, and no other
// pass moves it or any of the others, which are not in front.
TEST_F(Stress, Flood) {
  Process windows =
      Process::Start(ToolPath(L"stress_window.exe"), {L"--windows", std::to_wstring(FloodWindows)});
  std::vector<HWND> targets;
  ASSERT_TRUE(WaitUntil([&] {
    targets = VisibleWindows(windows);
    return targets.size() == FloodWindows;
  })) << "the flood's windows did not open";
  std::vector<Rect> opened;
  for (const HWND window : targets) opened.push_back(WindowRect(window));
  // The one window that the program activates.
  std::size_t frontIndex = targets.size();
  ASSERT_TRUE(WaitUntil([&] {
    frontIndex = static_cast<std::size_t>(
        std::find(targets.begin(), targets.end(), ::GetForegroundWindow()) - targets.begin());
    return frontIndex < targets.size();
  })) << "no flood window came to the front";
  ASSERT_LT(opened[frontIndex].top, BarHeight) << "the front flood window is not under the bar";
  {
    // The first passes set up what every later one reuses.
    const PassCount warmUp;
    for (const HWND window : targets) RaiseEvent(EVENT_OBJECT_LOCATIONCHANGE, window);
    ASSERT_TRUE(warmUp.WaitFor(FloodWindows));
    row_.before = Measure();
  }

  std::vector<double> floors = {MeasureFloor(), MeasureFloor(), MeasureFloor()};
  const PassCount count;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < scale.floodEvents; ++i) {
    RaiseEvent(winevent::Accepted[static_cast<std::size_t>(i) % winevent::Accepted.size()],
               targets[static_cast<std::size_t>(i) % targets.size()]);
    if (i % 1000 == 999 && i >= FloodBacklog) {
      ASSERT_TRUE(count.WaitFor(i + 1 - FloodBacklog))
          << "passes stalled at " << count.Passes() << " of " << i + 1 << " events";
    }
  }
  const auto raised = std::chrono::steady_clock::now();
  ASSERT_TRUE(count.WaitFor(scale.floodEvents))
      << "passes stalled at " << count.Passes() << " of " << scale.floodEvents << " events";
  const auto end = std::chrono::steady_clock::now();
  for (int round = 0; round < 3; ++round) floors.push_back(MeasureFloor());
  std::sort(floors.begin(), floors.end());

  ASSERT_TRUE(brenvolt_->Settle());
  ASSERT_TRUE(Sync(targets.front()));
  int misplaced = 0;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const Rect expected = i == frontIndex ? opened[i].WithTop(BarHeight) : opened[i];
    const Rect actual = WindowRect(targets[i]);
    if (actual == expected) continue;
    ++misplaced;
    ADD_FAILURE() << "flood window " << i << " went from " << ::testing::PrintToString(opened[i])
                  << " to " << ::testing::PrintToString(actual) << ", not to "
                  << ::testing::PrintToString(expected);
  }
  if (misplaced == 0) {
    Note("the front window moved onto the bar's edge, the other " +
         std::to_string(FloodWindows - 1) + " left where they opened");
  }

  const double seconds = std::chrono::duration<double>(end - start).count();
  const double pass = seconds * 1000 / scale.floodEvents;
  row_.events = scale.floodEvents;
  row_.drainedSeconds = seconds;
  std::ostringstream notes;
  notes << std::fixed << std::setprecision(1) << FloodWindows << " windows; the last "
        << std::min(scale.floodEvents, FloodBacklog) << " queued drained in "
        << std::chrono::duration<double>(end - raised).count() << " s; " << std::setprecision(0)
        << scale.floodEvents / seconds << " passes/s, " << std::setprecision(2) << pass
        << " ms a pass = " << pass / floors[3] << " (" << pass / floors.back() << "-"
        << pass / floors.front() << ") × two taskbar queries of the driver (" << floors[3]
        << " ms, " << floors.front() << "-" << floors.back() << ", 6 rounds before and after)";
  Note(notes.str());
  MeasureAfterAndExpectFlat();
}

// Windows made, put under the bar, raised and destroyed: half of them at once, a quarter inside
// brenvolt's move of them, while its pass waits for the move, and a quarter right after it. Each
// of the last two kinds waits for its move and is moved onto the bar's edge exactly once; the
// first kind is gone before a move can reach it.
TEST_F(Stress, Churn) {
  const PassCount count;
  const auto start = std::chrono::steady_clock::now();
  Process churn = Process::Start(ToolPath(L"stress_window.exe"),
                                 {L"--churn", std::to_wstring(scale.churnWindows)});
  const auto limit = 3 * Deadline + std::chrono::milliseconds(scale.churnWindows * 100);
  const auto code = churn.WaitForExit(limit);
  ASSERT_TRUE(code) << "the churn did not finish";
  const ChurnResult result = ChurnResult::Decode(*code);
  // One pass a window, and one for each event raised again.
  const std::int64_t events = scale.churnWindows + result.raisedAgain;
  const auto drained = count.WaitFor(events);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  row_.events = events;
  if (drained) row_.drainedSeconds = seconds;
  // Of every four windows, the last two wait for their moves.
  const int waited = scale.churnWindows / 4 * 2 + std::max(0, scale.churnWindows % 4 - 2);
  EXPECT_TRUE(drained) << "passes stalled at " << count.Passes() << " of " << events;
  ASSERT_TRUE(brenvolt_->Settle());
  Note(std::to_string(count.Passes()) + " passes; " + std::to_string(result.moved) +
       " moves onto the bar's edge of the " + std::to_string(waited) +
       " windows that waited for one, " + std::to_string(result.raisedAgain) +
       " of them raised their event again after losing the foreground; " +
       std::to_string(result.mistakes) + " windows otherwise");
  EXPECT_EQ(count.Passes(), events) << "not one pass an event";
  EXPECT_EQ(result.mistakes, 0) << "windows not moved while they waited, or moved elsewhere";
  EXPECT_LT(result.raisedAgain, ChurnResult::FieldLimit) << "too many windows lost the foreground";
  EXPECT_EQ(result.moved, waited) << "windows moved other than once each of those that waited";
  MeasureAfterAndExpectFlat();
}

// None of these is "/Config" up to its first NUL, by construction: every size from 0 to 40
// bytes, each of six kinds in turn, and now and then a large one.
std::vector<CopyDataRequest> MalformedRequests() {
  std::mt19937 random(9);
  const auto garbageUnit = [&] { return static_cast<wchar_t>(1 + random() % 0xFFFF); };
  std::vector<CopyDataRequest> requests;
  for (int i = 0; i < MalformedRequestCount; ++i) {
    if (i % 2500 == 1249) {
      // Large, unterminated, starting with the request's text twice.
      std::wstring text;
      const std::size_t units = std::size_t{32768} << (i / 2500);
      while (text.size() < units) text += L"/Config";
      text.resize(units);
      std::vector<BYTE> payload = Utf16Bytes(text);
      requests.push_back({payload, static_cast<DWORD>(payload.size()), false});
      continue;
    }
    const std::size_t size = static_cast<std::size_t>(i % 41);
    std::vector<BYTE> payload;
    switch ((i / 41) % 6) {
      case 0:  // random bytes, not starting with '/'
        for (std::size_t b = 0; b < size; ++b) payload.push_back(static_cast<BYTE>(random()));
        if (size >= 2 && payload[0] == '/' && payload[1] == 0) payload[0] = 'x';
        break;
      case 1:  // the request cut short, or in lower case
        payload = Utf16Bytes(size < 14 ? L"/Config" : L"/config");
        break;
      case 2: {  // one unit of it changed
        std::wstring text = L"/Config";
        wchar_t& changed = text[random() % text.size()];
        const wchar_t original = changed;
        while (changed == original) changed = garbageUnit();
        payload = Utf16Bytes(text);
        break;
      }
      case 3:  // garbage right after it, no terminator
        payload = Utf16Bytes(L"/Config");
        while (payload.size() < std::max<std::size_t>(size, 16)) {
          payload.push_back(static_cast<BYTE>(1 + random() % 255));
        }
        break;
      case 4:  // lower case, terminated, garbage after
        payload = Utf16Bytes(std::wstring_view(L"/config\0", 8));
        break;
      default:  // the request after another unit
        payload = Utf16Bytes(std::wstring_view(L"x/Config\0", 9));
        break;
    }
    payload.resize(std::max(payload.size(), size), static_cast<BYTE>(random() | 1));
    if (payload.size() > size && (i / 41) % 6 != 3) payload.resize(size);
    requests.push_back({payload, static_cast<DWORD>(payload.size()), false});
  }
  return requests;
}

// No malformed request opens the quit box or leaves anything behind.
TEST_F(Stress, MalformedRequests) {
  const std::vector<CopyDataRequest> requests = MalformedRequests();
  int unanswered = 0;
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < requests.size(); ++i) {
    if (!SendCopyData(brenvolt_->ResidentWindow(), requests[i])) ++unanswered;
    if (i % 250 == 0 || unanswered > 0) {
      if (const HWND box = QuitBox::Find()) {
        QuitBox::Answer(box, IDNO);
        FAIL() << "request " << i << " (" << requests[i].cbData << " bytes) opened the quit box";
      }
      ASSERT_EQ(unanswered, 0) << "request " << i << " (" << requests[i].cbData
                               << " bytes) was not answered";
      ASSERT_TRUE(brenvolt_->process().IsRunning()) << "ended at request " << i;
    }
  }
  row_.events = static_cast<std::int64_t>(requests.size());
  row_.drainedSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  Note("0-40 bytes, and 64 KiB to 512 KiB");
  EXPECT_EQ(QuitBox::Find(), nullptr);
  MeasureAfterAndExpectFlat();
}

// Later copies started at the same moment: one of them gets the box, the others end at once,
// and No leaves the running copy at work.
TEST_F(Stress, TwentyLaterCopiesAtOnce) {
  std::vector<Process> copies;
  for (int i = 0; i < LaterCopies; ++i)
    copies.push_back(Process::StartSuspended(Brenvolt::Program(), {}));
  const auto start = std::chrono::steady_clock::now();
  for (Process& copy : copies) copy.Resume();
  const auto running = [&] {
    return std::count_if(copies.begin(), copies.end(),
                         [](const Process& copy) { return copy.IsRunning(); });
  };
  ASSERT_TRUE(WaitUntil([] { return QuitBox::Find() != nullptr; })) << "no quit box";
  ASSERT_TRUE(WaitUntil([&] { return running() <= 1; }))
      << running() << " copies still running with the box open";
  // Any second box would have opened by now: every copy has had its answer.
  EXPECT_EQ(QuitBox::Count(), 1);
  Note(std::to_string(QuitBox::Count()) + " box");
  EXPECT_EQ(running(), 1) << "no copy waits for the box's answer";
  while (const HWND box = QuitBox::Find()) {
    QuitBox::Answer(box, IDNO);
    WaitUntil([&] { return QuitBox::Find() != box; });
  }
  for (Process& copy : copies) EXPECT_EQ(copy.WaitForExit(), 0u);
  row_.events = LaterCopies;
  row_.drainedSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_TRUE(brenvolt_->process().IsRunning()) << "ended on No";
  MeasureAfterAndExpectFlat();
}

struct TitleCase {
  const char* name;
  std::wstring title;
};

// Titles set from the driver, so that they need not pass through a command line.
TEST_F(Stress, HostileTitles) {
  const TitleCase cases[] = {
      {"100000-unit title", std::wstring(100000, L'T')},
      {"lone high surrogate", L"Stress \xD800 window"},
      {"lone low surrogate", L"\xDC00Stress window"},
      {"ends in a high surrogate", L"Stress window \xDBFF"},
      {"reversed pair", L"\xDC00\xD800"},
      {"259 units", std::wstring(259, L'a')},
      {"260 units", std::wstring(260, L'b')},
      // The 261st unit, past what brenvolt reads, is half of a pair.
      {"261 units", std::wstring(260, L'c') + L"\xD83D"},
  };
  for (const TitleCase& titleCase : cases) {
    WindowSetup setup;
    setup.rect = UnderTheBar;
    const TestWindow window = TestWindow::Open(setup);
    ::SetWindowTextW(window.Handle(), titleCase.title.c_str());
    EXPECT_EQ(::GetWindowTextLengthW(window.Handle()), static_cast<int>(titleCase.title.size()))
        << titleCase.name << ": Wine did not keep the title";
    // Every one of these is an ordinary window with a title.
    EXPECT_TRUE(ExpectPlacement(window, titleCase.name, UnderTheBar.WithTop(BarHeight)));
    ASSERT_TRUE(brenvolt_->process().IsRunning()) << "ended at " << titleCase.name;
  }
  MeasureAfterAndExpectFlat();
}

struct RectCase {
  const char* name;
  Rect asked;
  // Where the system puts it: coordinates held to 16 bits, the size to the primary screen's
  // with its frame.
  Rect held;
  // Where brenvolt leaves it: a window on no monitor stays; one on the primary, under the bar,
  // comes straight down with its size.
  Rect end;
};

TEST_F(Stress, CoordinatesNearTheLimits) {
  constexpr LONG Big = 2147483000;
  constexpr LONG Max = 2147483647;
  const RectCase cases[] = {
      {"left near +2^31",
       {Big, 10, Big + 400, 310},
       {32767, 10, 33167, 310},
       {32767, 10, 33167, 310}},
      {"left near -2^31",
       {-Big, 10, -Big + 400, 310},
       {-32768, 10, -32368, 310},
       {-32768, 10, -32368, 310}},
      {"top near -2^31",
       {100, -Big, 500, -Big + 300},
       {100, -32768, 500, -32468},
       {100, -32768, 500, -32468}},
      {"width near 2^31",
       {-1073741824, 10, 1073741823, 310},
       {-32768, 10, -31476, 310},
       {-32768, 10, -31476, 310}},
      {"bottom near 2^31", {100, 10, 500, Big}, {100, 10, 500, 822}, {100, 40, 500, 852}},
      {"top 39, bottom 2^31-1", {100, 39, 500, Max}, {100, 39, 500, 851}, {100, 40, 500, 852}},
      {"right at 2^31-1",
       {Max - 400, 10, Max, 310},
       {32767, 10, 33167, 310},
       {32767, 10, 33167, 310}},
  };
  for (const RectCase& rectCase : cases) {
    WindowSetup setup;
    setup.rect = UnderTheBar;
    const TestWindow window = TestWindow::Open(setup);
    window.MoveTo(rectCase.asked);
    ASSERT_TRUE(window.Sync());
    ASSERT_EQ(window.CurrentRect(), rectCase.held) << rectCase.name << ": not where expected";
    EXPECT_TRUE(ExpectPlacement(window, rectCase.name, rectCase.end));
    ASSERT_TRUE(brenvolt_->process().IsRunning()) << "ended at " << rectCase.name;
  }
  MeasureAfterAndExpectFlat();
}

// A window that goes back under the bar inside every move and then raises its location event:
// each pass for it finds it under the bar, so the repeat guard alone ends the fight, after the
// move that records it and the two that follow; the pass after those ends at the guard and
// raises nothing more.
TEST_F(Stress, WindowThatKeepsGoingBack) {
  Process fighter = Process::Start(ToolPath(L"stress_window.exe"), {L"--fight"});
  std::vector<HWND> windows;
  ASSERT_TRUE(WaitUntil([&] {
    windows = VisibleWindows(fighter);
    return windows.size() == 1;
  }));
  const HWND window = windows.front();
  const Rect home = WindowRect(window);
  ASSERT_LT(home.top, BarHeight) << "the fighting window is not under the bar";
  const PassCount count;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(BringToFront(window));
  RaiseEvent(EVENT_SYSTEM_FOREGROUND, window);
  const std::int64_t passes = 1 + GuardedMoves;
  ASSERT_TRUE(count.WaitFor(passes)) << "passes stalled at " << count.Passes();
  row_.drainedSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Any further move would be taken by the window before its answer, and any event it raised
  // then handled before brenvolt's.
  ASSERT_TRUE(brenvolt_->Settle());
  ASSERT_TRUE(Sync(window));
  ASSERT_TRUE(brenvolt_->Settle());
  EXPECT_EQ(WindowRect(window), home) << "the fight did not end with the window under the bar";
  ::PostMessageW(window, WM_CLOSE, 0, 0);
  const auto moves = fighter.WaitForExit();
  ASSERT_TRUE(moves.has_value());
  row_.events = count.Passes();
  Note(std::to_string(*moves) + " moves by brenvolt in " + std::to_string(count.Passes()) +
       " passes");
  EXPECT_EQ(*moves, GuardedMoves) << "the repeat guard did not end the fight where it should";
  EXPECT_EQ(count.Passes(), passes) << "the fight went on after the guard";
  MeasureAfterAndExpectFlat();
}

// The shell's taskbar crashes and comes back at the top: meanwhile nothing is moved, and then
// brenvolt goes on.
TEST_F(Stress, TaskbarRestartedAtTheTop) {
  WindowSetup setup;
  setup.rect = UnderTheBar;
  const TestWindow window = TestWindow::Open(setup);
  KillTaskbar();
  EXPECT_TRUE(ExpectPlacement(window, "no taskbar", UnderTheBar, 1))
      << "moved while there was no taskbar";
  EXPECT_TRUE(brenvolt_->process().IsRunning()) << "ended while there was no taskbar";
  StartTaskbar(TopBar);
  EXPECT_TRUE(ExpectPlacement(window, "taskbar back", UnderTheBar.WithTop(BarHeight)));
  MeasureAfterAndExpectFlat();
}

// The taskbar comes back at another edge: brenvolt ends at its next pass, with exit code 0 and
// the window where it was, as it should; a new one is started for the final check.
TEST_F(Stress, TaskbarRestartedElsewhere) {
  KillTaskbar();
  StartTaskbar(BottomBar);
  WindowSetup setup;
  setup.rect = UnderTheBar;
  const TestWindow window = TestWindow::Open(setup);
  ASSERT_TRUE(window.BringToFront());
  window.Raise(EVENT_SYSTEM_FOREGROUND);
  EXPECT_EQ(brenvolt_->process().WaitForExit(), 0u) << "brenvolt did not end with exit code 0";
  ASSERT_TRUE(window.Sync());
  EXPECT_EQ(window.CurrentRect(), UnderTheBar) << "moved on the bottom bar";
  Note("ended with exit code 0 on the bottom bar, the window left");
  desktop.taskbar->Dock(TopBar);
  ASSERT_TRUE(WaitUntil([] { return Brenvolt::FindResidentWindow() == nullptr; }));
  brenvolt_.reset();
  brenvolt_.emplace(Brenvolt::Start());
  row_.before = Measure();
}

std::string FormatFigures(const Figures& before, const std::optional<Figures>& after,
                          std::int64_t Figures::*figure, const char* unit) {
  const auto format = [&](const Figures& figures) {
    const std::int64_t value = figures.*figure;
    return value < 0 ? std::string("?") : std::to_string(value) + unit;
  };
  return format(before) + " → " + (after ? format(*after) : std::string("—"));
}

std::string FormatTable() {
  std::ostringstream table;
  table << "| scenario | events | drained in | RSS before → after | handles before → after | "
           "verdict | notes |\n|---|---:|---:|---:|---:|---|---|\n";
  for (const Row& row : rows) {
    table << "| " << row.scenario << " | " << (row.events < 0 ? "—" : std::to_string(row.events))
          << " | " << (row.drainedSeconds ? Seconds(*row.drainedSeconds) : "—") << " | "
          << FormatFigures(row.before, row.after, &Figures::rssKiB, " KiB") << " | "
          << FormatFigures(row.before, row.after, &Figures::handles, "") << " | "
          << (row.passed ? "pass" : "FAIL") << " | " << row.notes << " |\n";
  }
  return table.str();
}

}  // namespace
}  // namespace brenvolt::stress

int main(int argc, char** argv) {
  if (!brenvolt::OnTheExpectedPlatform()) return 1;
  ::testing::InitGoogleTest(&argc, argv);
  using namespace brenvolt::stress;
  std::optional<int> floodEvents;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const bool hasValue = i + 1 < argc;
    if (argument == "--brenvolt" && hasValue) {
      const std::string path = argv[++i];
      brenvolt::e2e::Brenvolt::Program().assign(path.begin(), path.end());
    } else if (argument == "--report" && hasValue) {
      const std::string path = argv[++i];
      reportPath.assign(path.begin(), path.end());
    } else if (argument == "--quick") {
      scale.churnWindows = QuickScale.churnWindows;
      if (!floodEvents) scale.floodEvents = QuickScale.floodEvents;
    } else if (argument == "--flood" && hasValue) {
      floodEvents = std::atoi(argv[++i]);
      scale.floodEvents = *floodEvents;
    }
  }
  if (brenvolt::RunningOn() == brenvolt::Platform::Windows) {
    std::printf("Skipped on Windows: %s; and the figures come from Wine's /proc.\n",
                brenvolt::e2e::WineOnlyReason);
    return 77;
  }
  if (brenvolt::e2e::Brenvolt::Program().empty()) {
    std::fprintf(stderr,
                 "usage: stress_tests --brenvolt WINDOWS-PATH [--quick] [--flood EVENTS] "
                 "[--report PATH]\n");
    return 2;
  }
  ::testing::AddGlobalTestEnvironment(new StressEnvironment);
  const int status = RUN_ALL_TESTS();
  const std::string table = FormatTable();
  std::printf("\n%s", table.c_str());
  if (!reportPath.empty()) {
    std::ofstream report(reportPath.c_str(), std::ios::binary);
    report << table;
  }
  return status;
}
