#include "event_intake.h"

namespace brenvolt {

std::optional<PassEnd> EventIntake::Accept(Hwnd window) {
  if (depth_ >= MaxDepth || !kept_.empty()) {
    kept_.Keep(window);
    return std::nullopt;
  }
  const PassEnd end = Run(window);
  // What came while this pass was at the top of the stack; the events that come during these
  // passes are kept behind them.
  while (!kept_.empty()) Run(kept_.TakeOldest());
  return end;
}

PassEnd EventIntake::Run(Hwnd window) {
  EventWindow = window;
  ++depth_;
  const PassEnd end = engine_.Proc_Main();
  --depth_;
  return end;
}

}  // namespace brenvolt
