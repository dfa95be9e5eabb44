// Messages that the driver sends to a test window, and that the test window program answers.
#pragma once

#include <windows.h>

namespace brenvolt::e2e {

// wParam: milliseconds. The window answers at once and then its thread takes no messages for
// that long, as a program that hangs.
inline constexpr UINT HangMessage = WM_APP + 1;
// wParam: a number of rounds, lParam: microseconds. The window fights for its place: each round
// it puts itself back where it opened and raises EVENT_OBJECT_LOCATIONCHANGE, then takes
// messages for that long. For 0 it takes only those waiting, and it also goes back (a round)
// right after each move away, while the mover still waits on the move, which it answers 5 ms
// later. Answers once the last round is done.
inline constexpr UINT FightMessage = WM_APP + 3;
// wParam: a top edge. Answers how many moves have put the window's top edge there from elsewhere.
inline constexpr UINT MovesToTopMessage = WM_APP + 2;

}  // namespace brenvolt::e2e
