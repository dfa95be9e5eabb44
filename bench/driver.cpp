// Drives one benchmark run under Wine: the stand-in taskbar at the top, three windows of its own
// (one that it puts under the bar, one in the background, one already placed), and in turn
// brenvolt.exe, the floor program, the empty hook, the whole-range hook and the poller. It raises
// the events itself and reads the cost from /proc. Prints its options and then one tab-separated
// line per figure on standard output, for scripts/bench to tabulate; no figure is judged here.
//
// Usage: bench_driver.exe --prefix UNIX-PATH --brenvolt EXE --floor EXE --empty-hook EXE
//                         --whole-range-hook EXE --poller EXE --empty-program EXE [--rounds N]
//                         [--events N] [--ignored-events N] [--moves N] [--poller-moves N]
//                         [--idle-seconds N] [--starts N] [--passes SMALL LARGE]
//                         [--load-seconds SECONDS] [--secondary-bar]
//
// With --secondary-bar, on the two-monitor display, it measures only the moves of a window on the
// second monitor under the taskbar that the shell shows there, brenvolt's beside the floor's.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <future>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/event_filter.h"
#include "harness.h"
#include "process_stats.h"

namespace brenvolt::bench {
namespace {

using e2e::BarHeight;
using measure::LinuxProcess;
using namespace std::chrono_literals;

constexpr DWORD IgnoredEvent = EVENT_OBJECT_NAMECHANGE;
constexpr DWORD AcceptedEvent = winevent::ObjectLocationChange;
// A queue of a few thousand passes takes seconds to drain; give it minutes.
constexpr UINT DrainMilliseconds = 300'000;

// The loads that Windows raises and Wine does not, as events about a window, at their rates: the
// caret's location changes about the foreground window while typing (slow and fast typing), and
// the pointer's (an office and a gaming mouse). The pointer's carry no window on Windows, which
// NotifyWinEvent refuses under Wine; an event about a background window takes the same path
// through a pass, up to the foreground test.
struct Load {
  const char* name;
  LONG object;
  bool aboutForeground;
  int perSecond;
};
constexpr Load Loads[] = {{"caret", OBJID_CARET, true, 10},
                          {"caret", OBJID_CARET, true, 300},
                          {"pointer", OBJID_CURSOR, false, 125},
                          {"pointer", OBJID_CURSOR, false, 1000}};

struct Options {
  std::wstring prefix;
  std::wstring brenvolt, floor, emptyHook, wholeRangeHook, poller, emptyProgram;
  int rounds = 3;
  int events = 2000;
  int ignoredEvents = 20000;
  int moves = 1000;
  int pollerMoves = 300;
  int idleSeconds = 60;
  int starts = 5;
  int smallPasses = 1000;
  int largePasses = 100000;
  double loadSeconds = 10;
  bool secondaryBar = false;

  // One line per figure option, so that the report states the method as it was run.
  void Print() const {
    std::printf(
        "option\trounds\t%d\noption\tevents\t%d\noption\tignored-events\t%d\n"
        "option\tmoves\t%d\noption\tpoller-moves\t%d\noption\tidle-seconds\t%d\n"
        "option\tstarts\t%d\noption\tsmall-passes\t%d\noption\tlarge-passes\t%d\n"
        "option\tload-seconds\t%g\noption\tsecondary-bar\t%d\n",
        rounds, events, ignoredEvents, moves, pollerMoves, idleSeconds, starts, smallPasses,
        largePasses, loadSeconds, secondaryBar ? 1 : 0);
    std::fflush(stdout);
  }
};

Options ParseOptions(int argc, wchar_t** argv) {
  Options options;
  const auto number = [&](int& i) { return i + 1 < argc ? std::stoi(argv[++i]) : 0; };
  const auto text = [&](int& i) { return i + 1 < argc ? std::wstring(argv[++i]) : L""; };
  for (int i = 1; i < argc; ++i) {
    const std::wstring name = argv[i];
    if (name == L"--prefix")
      options.prefix = text(i);
    else if (name == L"--brenvolt")
      options.brenvolt = text(i);
    else if (name == L"--floor")
      options.floor = text(i);
    else if (name == L"--empty-hook")
      options.emptyHook = text(i);
    else if (name == L"--whole-range-hook")
      options.wholeRangeHook = text(i);
    else if (name == L"--poller")
      options.poller = text(i);
    else if (name == L"--empty-program")
      options.emptyProgram = text(i);
    else if (name == L"--rounds")
      options.rounds = number(i);
    else if (name == L"--events")
      options.events = number(i);
    else if (name == L"--ignored-events")
      options.ignoredEvents = number(i);
    else if (name == L"--moves")
      options.moves = number(i);
    else if (name == L"--poller-moves")
      options.pollerMoves = number(i);
    else if (name == L"--idle-seconds")
      options.idleSeconds = number(i);
    else if (name == L"--starts")
      options.starts = number(i);
    else if (name == L"--load-seconds")
      options.loadSeconds = i + 1 < argc ? std::wcstod(argv[++i], nullptr) : 0;
    else if (name == L"--secondary-bar")
      options.secondaryBar = true;
    else if (name == L"--passes") {
      options.smallPasses = number(i);
      options.largePasses = number(i);
    } else {
      throw std::invalid_argument("unknown option");
    }
  }
  for (const auto* required :
       {&options.prefix, &options.brenvolt, &options.floor, &options.emptyHook,
        &options.wholeRangeHook, &options.poller, &options.emptyProgram}) {
    if (required->empty()) throw std::invalid_argument("a required option is missing");
  }
  return options;
}

std::int64_t Ticks() {
  LARGE_INTEGER now;
  ::QueryPerformanceCounter(&now);
  return now.QuadPart;
}

double TicksPerSecond() {
  static const double frequency = [] {
    LARGE_INTEGER value;
    ::QueryPerformanceFrequency(&value);
    return static_cast<double>(value.QuadPart);
  }();
  return frequency;
}

double TicksToMilliseconds(std::int64_t ticks) {
  return static_cast<double>(ticks) * 1000.0 / TicksPerSecond();
}

// Since the driver first asked, for its progress lines.
double SecondsSinceStart() {
  static const std::int64_t started = Ticks();
  return TicksToMilliseconds(Ticks() - started) / 1000;
}

// Sleeps while the moment is more than 2 ms away, then spins; the spin costs only the driver.
void WaitForTick(std::int64_t due) {
  for (std::int64_t now = Ticks(); now < due; now = Ticks()) {
    ::Sleep(TicksToMilliseconds(due - now) > 2.0 ? 1 : 0);
  }
}

void Check(const ::testing::AssertionResult& result) {
  if (!result) throw std::runtime_error(result.message());
}

// The newest process of the prefix with that program file, waited for up to the harness's
// deadline.
LinuxProcess FindLinuxProcess(const std::wstring& program, const std::wstring& prefix) {
  std::vector<LinuxProcess> found;
  e2e::WaitUntil([&] {
    found = LinuxProcess::FindAll(program, prefix);
    return !found.empty();
  });
  if (found.empty()) {
    throw std::runtime_error("no Linux process of " + std::string(program.begin(), program.end()) +
                             " in this prefix");
  }
  return found.back();
}

// The driver's own windows, on a thread of their own that takes their messages: the one that
// it puts under the bar and that the program under test moves, one that stays in the
// background, and one that is already placed below the bar and that nothing ever moves.
class BenchWindows {
 public:
  // The moving window's left edge: on the primary monitor, or on the second one.
  explicit BenchWindows(LONG movingLeft)
      : movingLeft_(movingLeft), placedSignal_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    signal = placedSignal_.get();
    std::promise<void> ready;
    auto created = ready.get_future();
    thread_ = std::thread([this, &ready] { Run(ready); });
    created.get();
  }
  BenchWindows(const BenchWindows&) = delete;
  BenchWindows& operator=(const BenchWindows&) = delete;
  ~BenchWindows() {
    ::PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
  }

  HWND moving = nullptr;
  HWND background = nullptr;
  HWND placed = nullptr;

  // Puts the moving window's top 30 pixels under the bar and clears the signal of its move.
  void PutUnderBar() const {
    ::ResetEvent(placedSignal_.get());
    ::SetWindowPos(moving, nullptr, movingLeft_, BarHeight - 30, 500, 300,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // When the moving window reached the bar's bottom edge, or nullopt after the timeout.
  std::optional<std::int64_t> WaitUntilPlaced(std::chrono::milliseconds timeout) const {
    if (::WaitForSingleObject(placedSignal_.get(), static_cast<DWORD>(timeout.count())) !=
        WAIT_OBJECT_0) {
      return std::nullopt;
    }
    return placedAt.load();
  }

 private:
  static inline HWND movingWindow = nullptr;
  static inline HANDLE signal = nullptr;
  static inline std::atomic<std::int64_t> placedAt{0};

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam,
                                     LPARAM lParam) noexcept {
    if (message == WM_WINDOWPOSCHANGED && window == movingWindow) {
      const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
      if ((position->flags & SWP_NOMOVE) == 0 && position->y == BarHeight) {
        placedAt = Ticks();
        ::SetEvent(signal);
      }
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
  }

  void Run(std::promise<void>& ready) {
    threadId_ = ::GetCurrentThreadId();
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    const WindowClass windowClass(instance, L"BrenvoltBenchWindow", WindowProc);
    const auto open = [&](const wchar_t* title, int x, int y) {
      return UniqueWindow(::CreateWindowExW(0, L"BrenvoltBenchWindow", title, WS_OVERLAPPEDWINDOW,
                                            x, y, 500, 300, nullptr, nullptr, instance, nullptr));
    };
    const UniqueWindow movingOwner =
        open(L"Bench window under the bar", movingLeft_, BarHeight - 30);
    const UniqueWindow backgroundOwner = open(L"Bench window in the background", 700, 200);
    const UniqueWindow placedOwner = open(L"Bench window below the bar", 150, 400);
    moving = movingWindow = movingOwner.get();
    background = backgroundOwner.get();
    placed = placedOwner.get();
    ::ShowWindow(background, SW_SHOWNOACTIVATE);
    ::ShowWindow(placed, SW_SHOWNORMAL);
    ::ShowWindow(moving, SW_SHOWNORMAL);
    MSG message;
    // The queue exists once the thread has peeked at it; only then can it be posted WM_QUIT.
    ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    ready.set_value();
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
  }

  LONG movingLeft_;
  UniqueHandle placedSignal_;
  std::thread thread_;
  DWORD threadId_ = 0;
};

// A program under measurement, running, with the window that the driver syncs with.
class Subject {
 public:
  Subject(const char* name, const std::wstring& program, const wchar_t* syncClass,
          const std::wstring& prefix)
      : name_(name) {
    if (syncClass == nullptr) {
      e2e::Brenvolt::Program() = program;
      brenvolt_.emplace(e2e::Brenvolt::Start());
      sync_ = brenvolt_->ResidentWindow();
      id_ = brenvolt_->process().Id();
    } else {
      process_.emplace(e2e::Process::Start(program, {}));
      process_->WaitForIdle();
      sync_ = process_->FindWindowOfClass(syncClass);
      if (sync_ == nullptr) throw std::runtime_error(std::string(name) + " opened no window");
      id_ = process_->Id();
    }
    linux_.emplace(FindLinuxProcess(program, prefix));
  }

  const char* Name() const { return name_; }
  const LinuxProcess& Linux() const { return *linux_; }
  DWORD Id() const { return id_; }

  // Returns once the program has handled every event raised before: its events come as sent
  // messages, in order, so a message sent afterwards is handled after them. Each of these round
  // trips is counted, so that the report can take their cost out of the figures.
  void Sync() const {
    DWORD_PTR result = 0;
    ++syncs_;
    if (::SendMessageTimeoutW(sync_, WM_NULL, 0, 0, SMTO_NORMAL, DrainMilliseconds, &result) == 0) {
      throw std::runtime_error(std::string(name_) + " did not drain its events");
    }
  }
  int Syncs() const { return syncs_; }
  // Sync, and then until the program's CPU time stands still. Gives when it was last seen
  // moving (to within the 20 ms of the polls), or when the Sync returned if it did not move.
  std::int64_t Settle() const {
    Sync();
    std::int64_t moved = Ticks();
    std::uint64_t last = linux_->CpuNanoseconds();
    for (int i = 0; i < 250; ++i) {
      ::Sleep(20);
      const std::uint64_t now = linux_->CpuNanoseconds();
      if (now == last) break;
      last = now;
      moved = Ticks();
    }
    return moved;
  }

 private:
  const char* name_;
  std::optional<e2e::Brenvolt> brenvolt_;
  std::optional<e2e::Process> process_;
  std::optional<LinuxProcess> linux_;
  HWND sync_ = nullptr;
  DWORD id_ = 0;
  mutable int syncs_ = 0;
};

class Run {
 public:
  explicit Run(Options options)
      : options_(std::move(options)),
        taskbar_(e2e::FakeTaskbar::Start(e2e::TopBar)),
        server_(FindLinuxProcess(L"wineserver", options_.prefix)),
        taskbarProcess_(FindLinuxProcess(L"e2e_fake_taskbar.exe", options_.prefix)),
        windows_(options_.secondaryBar ? SecondMonitorLeft + 100 : 100) {
    if (options_.secondaryBar)
      taskbar_.ShowSecondaryBars({{{SecondMonitorLeft, 0, 2304, BarHeight}}});
  }

  // The second monitor of the display that scripts/bench makes, as the end-to-end suite's.
  static constexpr LONG SecondMonitorLeft = 1280;

  void All() {
    if (options_.secondaryBar) return UnderSecondaryBar();
    for (int round = 1; round <= options_.rounds; ++round) {
      Progress("round %d: start-up", round);
      StartTimes(round, "brenvolt", options_.brenvolt, e2e::Brenvolt::ResidentClassName);
      StartTimes(round, "empty-program", options_.emptyProgram, L"BenchEmptyProgram");
      for (const bool floor : {false, true}) {
        const Subject subject = floor ? Floor() : Brenvolt();
        Progress("round %d: %s, events by kind and loads", round, subject.Name());
        RoundTrips(round, subject);
        Ignored(round, subject);
        Accepted(round, subject);
        LoadsOf(round, subject);
        Moves(round, subject);
      }
      {
        const Subject emptyHook = EmptyHook();
        Progress("round %d: empty hook, events by kind and loads", round);
        RoundTrips(round, emptyHook);
        Ignored(round, emptyHook);
        Accepted(round, emptyHook);
        LoadsOf(round, emptyHook);
      }
      {
        const Subject wholeRange = WholeRangeHook();
        Progress("round %d: whole-range hook, events it does not take", round);
        RoundTrips(round, wholeRange);
        Ignored(round, wholeRange);
      }
      {
        const Subject poller = Poller();
        Progress("round %d: poller", round);
        PollerMoves(round, poller);
      }
      Idle(round);
    }
    Memory();
  }

 private:
  // Only the move cycles under the second monitor's bar, with the round trips to take out.
  void UnderSecondaryBar() const {
    for (int round = 1; round <= options_.rounds; ++round) {
      for (const bool floor : {false, true}) {
        const Subject subject = floor ? Floor() : Brenvolt();
        Progress("round %d: %s, moves under the second monitor's bar", round, subject.Name());
        RoundTrips(round, subject);
        Moves(round, subject, "secondary-move-cycle");
      }
    }
  }

  template <class... Arguments>
  static void Progress(const char* format, Arguments... arguments) {
    std::fprintf(stderr, "bench: %4.0f s: ", SecondsSinceStart());
    std::fprintf(stderr, format, arguments...);
    std::fprintf(stderr, "\n");
  }

  Subject Brenvolt() const { return {"brenvolt", options_.brenvolt, nullptr, options_.prefix}; }
  Subject Floor() const { return {"floor", options_.floor, L"BenchFloor", options_.prefix}; }
  Subject EmptyHook() const {
    return {"empty-hook", options_.emptyHook, L"BenchEmptyHook", options_.prefix};
  }
  Subject WholeRangeHook() const {
    return {"whole-range-hook", options_.wholeRangeHook, L"BenchWholeRangeHook", options_.prefix};
  }
  Subject Poller() const { return {"poller", options_.poller, L"BenchPoller", options_.prefix}; }

  struct Cpu {
    std::uint64_t program, server, taskbar;
  };
  Cpu ReadCpu(const Subject& subject) const {
    return {subject.Linux().CpuNanoseconds(), server_.CpuNanoseconds(),
            taskbarProcess_.CpuNanoseconds()};
  }
  // What a leg cost, from its start: the CPU of the three processes and the WM_NULL round
  // trips that the driver made to the program.
  struct Leg {
    Cpu cpu;
    int syncs;
  };
  Leg StartLeg(const Subject& subject) const { return {ReadCpu(subject), subject.Syncs()}; }
  // The columns that every leg's line ends with: its round trips and CPU nanoseconds.
  std::string LegColumns(const Subject& subject, const Leg& start) const {
    const Cpu now = ReadCpu(subject);
    char columns[128];
    std::snprintf(columns, sizeof(columns), "%d\t%llu\t%llu\t%llu", subject.Syncs() - start.syncs,
                  static_cast<unsigned long long>(now.program - start.cpu.program),
                  static_cast<unsigned long long>(now.server - start.cpu.server),
                  static_cast<unsigned long long>(now.taskbar - start.cpu.taskbar));
    return columns;
  }
  void PrintCpu(int round, const Subject& subject, const char* kind, int count,
                const Leg& start) const {
    std::printf("cpu\t%d\t%s\t%s\t%d\t%s\n", round, subject.Name(), kind, count,
                LegColumns(subject, start).c_str());
    std::fflush(stdout);
  }

  // Accepted events go one at a time, each handled before the next is raised: in a burst, the
  // events queued behind a pass run nested inside those of its requests that wait for another
  // thread (under Wine not the taskbar queries, which take no events while they wait, but
  // requests that Wine makes as messages), and the cost per event then varies from round to
  // round.
  void Burst(int round, const Subject& subject, const char* kind, DWORD event, HWND window,
             int count, bool paced) const {
    subject.Settle();
    const Leg leg = StartLeg(subject);
    for (int i = 0; i < count; ++i) {
      e2e::RaiseEvent(event, window);
      if (paced) subject.Sync();
    }
    subject.Settle();
    PrintCpu(round, subject, kind, count, leg);
  }

  // The WM_NULL round trip alone, which the paced legs make after every event: the report takes
  // its cost out of their figures.
  void RoundTrips(int round, const Subject& subject) const {
    subject.Settle();
    const Leg leg = StartLeg(subject);
    for (int i = 0; i < options_.events; ++i) subject.Sync();
    subject.Settle();
    PrintCpu(round, subject, "round-trip", options_.events, leg);
  }

  // A kind that brenvolt does not hook. It never reaches brenvolt, so they come as a burst; the
  // whole-range hook takes each and drops it.
  void Ignored(int round, const Subject& subject) const {
    Check(e2e::BringToFront(windows_.placed));
    Burst(round, subject, "ignored", IgnoredEvent, windows_.background, options_.ignoredEvents,
          /*paced=*/false);
  }

  // The accepted kinds but the move, with the placed window in front.
  void Accepted(int round, const Subject& subject) const {
    Check(e2e::BringToFront(windows_.placed));
    Burst(round, subject, "background", AcceptedEvent, windows_.background, options_.events,
          /*paced=*/true);
    Burst(round, subject, "placed", AcceptedEvent, windows_.placed, options_.events,
          /*paced=*/true);
  }

  // One move a cycle. Brenvolt does not move the window it moved last a third time in a row, so
  // each cycle first raises an event about the background window, which ends that run, and
  // waits for it to be handled.
  void Moves(int round, const Subject& subject, const char* kind = "move-cycle") const {
    Check(e2e::BringToFront(windows_.moving));
    std::vector<double> latencies;
    subject.Settle();
    const Leg leg = StartLeg(subject);
    for (int i = 0; i < options_.moves; ++i) {
      windows_.PutUnderBar();
      e2e::RaiseEvent(AcceptedEvent, windows_.background);
      subject.Settle();
      const std::int64_t raised = Ticks();
      e2e::RaiseEvent(AcceptedEvent, windows_.moving);
      const auto placed = windows_.WaitUntilPlaced(e2e::Deadline);
      if (!placed) throw std::runtime_error(std::string(subject.Name()) + " did not move it");
      latencies.push_back(TicksToMilliseconds(*placed - raised));
    }
    subject.Settle();
    PrintCpu(round, subject, kind, options_.moves, leg);
    PrintLatencies(round, subject, latencies);
  }

  // Each load for the set time, the events raised on a fixed schedule whether or not the program
  // keeps up, with the placed window in front; then the wait until the program has worked off
  // any backlog and rests. Nothing is read from /proc while the load runs.
  void LoadsOf(int round, const Subject& subject) const {
    Check(e2e::BringToFront(windows_.placed));
    for (const Load& load : Loads) {
      const HWND window = load.aboutForeground ? windows_.placed : windows_.background;
      const int count = std::max(1, static_cast<int>(load.perSecond * options_.loadSeconds));
      subject.Settle();
      const Leg leg = StartLeg(subject);
      const std::int64_t start = Ticks();
      const double interval = TicksPerSecond() / load.perSecond;
      for (int i = 0; i < count; ++i) {
        WaitForTick(start + static_cast<std::int64_t>(i * interval));
        ::NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, window, load.object, CHILDID_SELF);
      }
      const std::int64_t lastRaised = Ticks();
      subject.Sync();
      const std::int64_t taken = Ticks();
      const std::int64_t rested = subject.Settle();
      std::printf("load\t%d\t%s\t%s\t%d\t%d\t%.3f\t%.3f\t%.3f\t%s\n", round, subject.Name(),
                  load.name, load.perSecond, count, TicksToMilliseconds(lastRaised - start),
                  TicksToMilliseconds(taken - lastRaised), TicksToMilliseconds(rested - lastRaised),
                  LegColumns(subject, leg).c_str());
      std::fflush(stdout);
    }
  }

  // A window slides under the bar at any moment of the poller's period, not just after its tick.
  void PollerMoves(int round, const Subject& poller) const {
    Check(e2e::BringToFront(windows_.moving));
    std::vector<double> latencies;
    std::minstd_rand random(static_cast<unsigned>(round));
    for (int i = 0; i < options_.pollerMoves; ++i) {
      ::Sleep(static_cast<DWORD>(random() % 100));
      windows_.PutUnderBar();
      const std::int64_t put = Ticks();
      const auto placed = windows_.WaitUntilPlaced(e2e::Deadline);
      if (!placed) throw std::runtime_error("the poller did not move it");
      latencies.push_back(TicksToMilliseconds(*placed - put));
    }
    PrintLatencies(round, poller, latencies);
  }

  static void PrintLatencies(int round, const Subject& subject,
                             const std::vector<double>& latencies) {
    for (const double latency : latencies) {
      std::printf("latency\t%d\t%s\t%.4f\n", round, subject.Name(), latency);
    }
    std::fflush(stdout);
  }

  // From the start to the program's window, the empty program's beside brenvolt's resident one.
  void StartTimes(int round, const char* name, const std::wstring& program,
                  const wchar_t* className) const {
    for (int i = 0; i < options_.starts; ++i) {
      const std::int64_t started = Ticks();
      const e2e::Process process = e2e::Process::Start(program, {});
      std::optional<std::int64_t> shown;
      e2e::WaitUntil(
          [&] {
            for (int spin = 0; spin < 20; ++spin) {
              const HWND window = ::FindWindowW(className, nullptr);
              DWORD owner = 0;
              ::GetWindowThreadProcessId(window, &owner);
              if (window != nullptr && owner == process.Id()) {
                shown = Ticks();
                return true;
              }
              ::Sleep(1);
            }
            return false;
          },
          10s);
      if (!shown) throw std::runtime_error(std::string(name) + " showed no window");
      std::printf("start\t%d\t%s\t%.3f\n", round, name, TicksToMilliseconds(*shown - started));
      std::fflush(stdout);
    }
  }

  // Brenvolt, the poller and the empty hook at rest side by side: their wake-ups.
  void Idle(int round) const {
    Progress("round %d: %d s idle", round, options_.idleSeconds);
    const Subject subjects[] = {Brenvolt(), Poller(), EmptyHook()};
    for (const Subject& subject : subjects) subject.Settle();
    std::uint64_t before[3];
    for (int i = 0; i < 3; ++i) before[i] = subjects[i].Linux().ContextSwitches();
    ::Sleep(static_cast<DWORD>(options_.idleSeconds) * 1000);
    for (int i = 0; i < 3; ++i) {
      std::printf(
          "wakeups\t%d\t%s\t%d\t%llu\n", round, subjects[i].Name(), options_.idleSeconds,
          static_cast<unsigned long long>(subjects[i].Linux().ContextSwitches() - before[i]));
    }
    std::fflush(stdout);
  }

  // Resident memory and handles of brenvolt after the given numbers of full passes about the
  // placed window, beside the empty hook, which gets the same events and does nothing with them.
  void Memory() const {
    Progress("memory: %d and %d passes", options_.smallPasses, options_.largePasses);
    const Subject subjects[] = {Brenvolt(), EmptyHook()};
    Check(e2e::BringToFront(windows_.placed));
    int passes = 0;
    for (const int checkpoint : {options_.smallPasses, options_.largePasses}) {
      while (passes < checkpoint) {
        const int batch = std::min(1000, checkpoint - passes);
        for (int i = 0; i < batch; ++i) e2e::RaiseEvent(AcceptedEvent, windows_.placed);
        for (const Subject& subject : subjects) subject.Settle();
        passes += batch;
      }
      for (const Subject& subject : subjects) {
        const auto resident = subject.Linux().ResidentKilobytes();
        const auto handles = measure::HandleCount(subject.Id());
        if (!resident || !handles) {
          throw std::runtime_error(std::string(subject.Name()) + ": memory or handles unreadable");
        }
        std::printf("memory\t%s\t%d\t%llu\t%zu\n", subject.Name(), checkpoint,
                    static_cast<unsigned long long>(*resident), *handles);
      }
      std::fflush(stdout);
    }
  }

  Options options_;
  e2e::FakeTaskbar taskbar_;
  LinuxProcess server_;
  LinuxProcess taskbarProcess_;
  BenchWindows windows_;
};

}  // namespace
}  // namespace brenvolt::bench

int wmain(int argc, wchar_t** argv) {
  try {
    const brenvolt::bench::Options options = brenvolt::bench::ParseOptions(argc, argv);
    options.Print();
    brenvolt::bench::Run run(options);
    run.All();
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench: %s\n", error.what());
    return 1;
  }
}
