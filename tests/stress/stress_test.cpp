// Stress scenarios against the real brenvolt.exe under Wine: floods of events, churning windows,
// malformed control requests, hostile windows and a taskbar that goes away. Each scenario ends by
// checking that brenvolt still runs and still moves a window that slid under the bar, and adds a
// row of figures to the table that the driver prints at the end.
//
//   stress_tests --brenvolt WINDOWS-PATH [--quick] [--report WINDOWS-PATH] [GoogleTest flags]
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

#include "harness.h"
#include "stress_support.h"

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
constexpr Scale LongScale{1000000, 20000};
Scale scale = LongScale;
std::wstring reportPath;

constexpr int FloodWindows = 50;
// Events raised ahead of brenvolt's passes at most; the queue lives in wineserver.
constexpr int FloodBacklog = 20000;
constexpr int MalformedRequestCount = 10000;
constexpr int LaterCopies = 20;

// Generous: what counts is growth with the number of events, not a few pages.
constexpr std::int64_t RssGrowthKiB = 16 * 1024;
constexpr std::int64_t HandleGrowth = 32;

constexpr DWORD AcceptedEvents[] = {EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_MOVESIZEEND,
                                    EVENT_OBJECT_LOCATIONCHANGE};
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

BOOL CALLBACK CollectWindow(HWND window, LPARAM windows) {
  reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
  return TRUE;
}

std::vector<HWND> WindowsOfProcess(DWORD processId) {
  std::vector<HWND> all;
  ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&all));
  std::vector<HWND> owned;
  for (const HWND window : all) {
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == processId && ::IsWindowVisible(window)) owned.push_back(window);
  }
  return owned;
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

  // Brings a window under the bar to the front with all three events, and gives where brenvolt
  // left it once it is done: where it was, or moved straight down onto the bar's edge.
  ::testing::AssertionResult CheckPlacement(HWND window, const std::string& name,
                                            std::int64_t queriesPerPass = 2) {
    const Rect before = WindowRect(window);
    if (auto front = BringToFront(window); !front) return front << " (" << name << ")";
    const PassCount count{queriesPerPass};
    for (const DWORD event : AcceptedEvents) RaiseEvent(event, window);
    if (!count.WaitFor(3)) return ::testing::AssertionFailure() << name << ": passes stalled";
    if (auto settled = brenvolt_->Settle(); !settled) return settled << " (" << name << ")";
    const Rect after = WindowRect(window);
    const bool moved = after == before.WithTop(BarHeight);
    if (after != before && !moved) {
      return ::testing::AssertionFailure()
             << name << ": the window was misplaced from " << ::testing::PrintToString(before)
             << " to " << ::testing::PrintToString(after);
    }
    Note(name + (moved ? ": moved" : ": left"));
    return ::testing::AssertionSuccess() << (moved ? "moved" : "left");
  }

  void Note(const std::string& text) {
    if (!row_.notes.empty()) row_.notes += "; ";
    row_.notes += text;
  }

  std::optional<Brenvolt> brenvolt_;
  Row row_;
};

// Many events about many windows in a row: every one runs a pass, the queue drains, and nothing
// grows with the number of events.
TEST_F(Stress, Flood) {
  Process windows =
      Process::Start(ToolPath(L"stress_window.exe"), {L"--windows", std::to_wstring(FloodWindows)});
  std::vector<HWND> targets;
  ASSERT_TRUE(WaitUntil([&] {
    targets = WindowsOfProcess(windows.Id());
    return targets.size() == FloodWindows;
  })) << "the flood's windows did not open";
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
    RaiseEvent(AcceptedEvents[i % 3], targets[static_cast<std::size_t>(i) % targets.size()]);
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
// brenvolt's move of them, while its pass waits for the move, and a quarter right after it.
TEST_F(Stress, Churn) {
  const PassCount count;
  const auto start = std::chrono::steady_clock::now();
  Process churn = Process::Start(ToolPath(L"stress_window.exe"),
                                 {L"--churn", std::to_wstring(scale.churnWindows)});
  const auto limit = std::chrono::milliseconds(60000 + scale.churnWindows * 100);
  ASSERT_EQ(churn.WaitForExit(limit), 0u) << "the churn did not finish";
  const auto drained = count.WaitFor(scale.churnWindows);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  row_.events = scale.churnWindows;
  if (drained) row_.drainedSeconds = seconds;
  Note(std::to_string(count.Passes()) + " passes");
  EXPECT_TRUE(drained) << "passes stalled at " << count.Passes() << " of " << scale.churnWindows;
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
  ASSERT_TRUE(WaitUntil([] { return QuitBox::Find() != nullptr; }, 60s)) << "no quit box";
  ASSERT_TRUE(WaitUntil([&] { return running() <= 1; }, 60s))
      << running() << " copies still running with the box open";
  // Any second box would have opened by now: every copy has had its answer.
  EXPECT_EQ(QuitBox::Count(), 1);
  Note(std::to_string(QuitBox::Count()) + " box");
  EXPECT_EQ(running(), 1) << "no copy waits for the box's answer";
  while (const HWND box = QuitBox::Find()) {
    QuitBox::Answer(box, IDNO);
    WaitUntil([&] { return QuitBox::Find() != box; });
  }
  for (Process& copy : copies) EXPECT_EQ(copy.WaitForExit(30s), 0u);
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
    const auto placed = CheckPlacement(window.Handle(), titleCase.name);
    EXPECT_TRUE(placed);
    // Every one of these is an ordinary window with a title.
    EXPECT_STREQ(placed.message(), "moved") << titleCase.name;
    ASSERT_TRUE(brenvolt_->process().IsRunning()) << "ended at " << titleCase.name;
  }
  MeasureAfterAndExpectFlat();
}

struct RectCase {
  const char* name;
  Rect rect;
};

TEST_F(Stress, CoordinatesNearTheLimits) {
  constexpr LONG Big = 2147483000;
  const RectCase cases[] = {
      {"left near +2^31", {Big, 10, Big + 400, 310}},
      {"left near -2^31", {-Big, 10, -Big + 400, 310}},
      {"top near -2^31", {100, -Big, 500, -Big + 300}},
      {"width near 2^31", {-1073741824, 10, 1073741823, 310}},
      {"bottom near 2^31", {100, 10, 500, Big}},
      {"top 39, bottom 2^31-1", {100, 39, 500, 2147483647}},
      {"right at 2^31-1", {2147483647 - 400, 10, 2147483647, 310}},
  };
  for (const RectCase& rectCase : cases) {
    WindowSetup setup;
    setup.rect = UnderTheBar;
    const TestWindow window = TestWindow::Open(setup);
    window.MoveTo(rectCase.rect);
    ASSERT_TRUE(window.Sync());
    EXPECT_TRUE(CheckPlacement(window.Handle(), rectCase.name));
    ASSERT_TRUE(brenvolt_->process().IsRunning()) << "ended at " << rectCase.name;
  }
  MeasureAfterAndExpectFlat();
}

// A window that goes back under the bar after every move: the repeat guard ends the fight.
TEST_F(Stress, WindowThatKeepsGoingBack) {
  Process fighter = Process::Start(ToolPath(L"stress_window.exe"), {L"--fight"});
  std::vector<HWND> windows;
  ASSERT_TRUE(WaitUntil([&] {
    windows = WindowsOfProcess(fighter.Id());
    return windows.size() == 1;
  }));
  const PassCount count;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(BringToFront(windows.front()));
  RaiseEvent(EVENT_SYSTEM_FOREGROUND, windows.front());
  // Over once neither side has anything left to do for a while.
  std::int64_t passes = -1;
  while (passes != count.Passes()) {
    passes = count.Passes();
    ::Sleep(1000);
    ASSERT_TRUE(brenvolt_->Settle());
  }
  row_.drainedSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ::PostMessageW(windows.front(), WM_CLOSE, 0, 0);
  const auto moves = fighter.WaitForExit();
  ASSERT_TRUE(moves.has_value());
  row_.events = count.Passes();
  Note(std::to_string(*moves) + " moves by brenvolt in " + std::to_string(count.Passes()) +
       " passes");
  EXPECT_LE(*moves, 3u) << "the repeat guard did not end the fight";
  MeasureAfterAndExpectFlat();
}

// The shell's taskbar crashes and comes back at the top: meanwhile nothing is moved, and then
// brenvolt goes on.
TEST_F(Stress, TaskbarRestartedAtTheTop) {
  WindowSetup setup;
  setup.rect = UnderTheBar;
  const TestWindow window = TestWindow::Open(setup);
  KillTaskbar();
  EXPECT_TRUE(CheckPlacement(window.Handle(), "no taskbar", 1));
  EXPECT_EQ(window.CurrentRect(), UnderTheBar) << "moved while there was no taskbar";
  EXPECT_TRUE(brenvolt_->process().IsRunning()) << "ended while there was no taskbar";
  StartTaskbar(TopBar);
  MeasureAfterAndExpectFlat();
}

// The taskbar comes back at another edge: brenvolt ends at its next pass, with exit code 0, as it
// should; a new one is started for the final check.
TEST_F(Stress, TaskbarRestartedElsewhere) {
  KillTaskbar();
  StartTaskbar(BottomBar);
  WindowSetup setup;
  setup.rect = UnderTheBar;
  const TestWindow window = TestWindow::Open(setup);
  ASSERT_TRUE(window.BringToFront());
  window.Raise(EVENT_SYSTEM_FOREGROUND);
  EXPECT_EQ(brenvolt_->process().WaitForExit(), 0u) << "brenvolt did not end with exit code 0";
  Note("ended with exit code 0 on the bottom bar");
  desktop.taskbar->Dock(TopBar);
  ASSERT_TRUE(WaitUntil([] { return Brenvolt::FindResidentWindow() == nullptr; }));
  brenvolt_.reset();
  brenvolt_.emplace(Brenvolt::Start());
  row_.before = Measure();
}

std::string FormatFigures(const Figures& before, const std::optional<Figures>& after,
                          std::int64_t Figures::*figure, std::int64_t divisor, const char* unit) {
  const auto format = [&](const Figures& figures) {
    const std::int64_t value = figures.*figure;
    return value < 0 ? std::string("?") : std::to_string(value / divisor) + unit;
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
          << FormatFigures(row.before, row.after, &Figures::rssKiB, 1024, " MiB") << " | "
          << FormatFigures(row.before, row.after, &Figures::handles, 1, "") << " | "
          << (row.passed ? "pass" : "FAIL") << " | " << row.notes << " |\n";
  }
  return table.str();
}

}  // namespace
}  // namespace brenvolt::stress

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  using namespace brenvolt::stress;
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
      scale = QuickScale;
    }
  }
  if (brenvolt::e2e::Brenvolt::Program().empty()) {
    std::fprintf(stderr, "usage: stress_tests --brenvolt WINDOWS-PATH [--quick] [--report PATH]\n");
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
