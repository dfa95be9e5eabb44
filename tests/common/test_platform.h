// Where a test runs: under Wine or on Windows itself. The tests were first written against Wine,
// which hides or changes some of what Windows does (the events it raises, the foreground lock,
// the process's own events, the work area); a test that cannot hold on one of the two says so
// in its skip message, naming the platform and the reason. The scripts and the workflow say in
// BRENVOLT_EXPECTED_PLATFORM where they run the tests, and a test program that finds itself on
// the other platform fails before any test, so that no run passes by skipping what only the
// expected platform would run.
#pragma once

#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace brenvolt {

enum class Platform { Wine, Windows };

// Wine's ntdll exports its version; Windows' ntdll has no such entry.
inline Platform RunningOn() {
  static const Platform platform =
      ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr
          ? Platform::Wine
          : Platform::Windows;
  return platform;
}

inline const char* PlatformName(Platform platform) {
  return platform == Platform::Wine ? "Wine" : "Windows";
}

// What is wrong when a program runs on `running` where `expected` names the platform ("Wine" or
// "Windows"); empty when it runs there, or when nothing is expected.
inline std::string PlatformMismatch(Platform running, std::optional<std::string_view> expected) {
  if (!expected || *expected == PlatformName(running)) return {};
  const std::string named(*expected);
  if (named != PlatformName(Platform::Wine) && named != PlatformName(Platform::Windows)) {
    return "BRENVOLT_EXPECTED_PLATFORM is \"" + named + "\", which is neither Wine nor Windows";
  }
  return "expected to run on " + named + ", but runs on " + PlatformName(running);
}

// The platform that BRENVOLT_EXPECTED_PLATFORM names; nothing when it is unset or empty.
inline std::optional<std::string> ExpectedPlatform() {
  constexpr const char* Variable = "BRENVOLT_EXPECTED_PLATFORM";
  const DWORD size = ::GetEnvironmentVariableA(Variable, nullptr, 0);
  if (size <= 1) return std::nullopt;
  std::string value(size, '\0');
  value.resize(::GetEnvironmentVariableA(Variable, value.data(), size));
  return value;
}

// False, having said why on the standard error, when this program does not run on the platform
// expected; its main then ends it with a failure before any test.
inline bool OnTheExpectedPlatform() {
  const std::optional<std::string> expected = ExpectedPlatform();
  const std::string problem = PlatformMismatch(RunningOn(), expected);
  if (!problem.empty()) std::fprintf(stderr, "%s. No test ran.\n", problem.c_str());
  return problem.empty();
}

}  // namespace brenvolt

// Ends the test as skipped when it does not run on that platform, with the reason after it:
//   BRENVOLT_SKIP_ON(Platform::Windows) << "Windows does this, so ...";
#define BRENVOLT_SKIP_ON(where)             \
  if (::brenvolt::RunningOn() != (where)) { \
  } else                                    \
    GTEST_SKIP() << "skipped on " << ::brenvolt::PlatformName(where) << ": "
