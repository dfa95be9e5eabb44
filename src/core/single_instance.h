// Whether this copy is the first of its logon session, from what the two calls on the instance
// mutex gave: OpenMutexW first and, when that leaves it open, CreateMutexW.
#pragma once

#include <cstdint>
#include <optional>

namespace brenvolt {

// The system's error codes that the decision tells apart, as GetLastError gives them.
inline constexpr std::uint32_t ErrorFileNotFound = 2;
inline constexpr std::uint32_t ErrorAccessDenied = 5;
inline constexpr std::uint32_t ErrorInvalidHandle = 6;
inline constexpr std::uint32_t ErrorAlreadyExists = 183;

// What one call gave: a handle or none, and the last error right after it.
struct MutexCall {
  bool handle = false;
  std::uint32_t error = 0;
};

enum class InstanceRole {
  Undecided,  // the open found no running copy: CreateMutexW decides
  FirstCopy,
  LaterCopy,
};

// create is nullopt until CreateMutexW has been called; it is called only while the open alone
// leaves the role Undecided.
InstanceRole DecideInstanceRole(MutexCall open, std::optional<MutexCall> create);

}  // namespace brenvolt
