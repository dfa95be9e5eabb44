#include "single_instance.h"

namespace brenvolt {

// A mutex that exists counts as a running copy even when this copy may not open it: one started
// elevated keeps a copy at the normal level out of its mutex.
InstanceRole DecideInstanceRole(MutexCall open, std::optional<MutexCall> create) {
  if (open.handle || open.error == ErrorAccessDenied) return InstanceRole::LaterCopy;
  if (!create) return InstanceRole::Undecided;
  // Another copy may have created the mutex between the open and the create.
  if (create->handle) {
    return create->error == ErrorAlreadyExists ? InstanceRole::LaterCopy : InstanceRole::FirstCopy;
  }
  if (create->error == ErrorAccessDenied) return InstanceRole::LaterCopy;
  // Any other failure, such as the name held by an object of another kind: this copy runs on
  // without a mutex, and later starts do not see it.
  return InstanceRole::FirstCopy;
}

}  // namespace brenvolt
