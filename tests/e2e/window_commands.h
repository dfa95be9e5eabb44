// Messages that the driver sends to a test window, and that the test window program answers.
#pragma once

#include <windows.h>

namespace brenvolt::e2e {

// lParam: an event handle of the window's process. The window answers at once and then its
// thread takes no messages, as a program that hangs, until the event is set; it closes the handle.
inline constexpr UINT HangMessage = WM_APP + 1;
// wParam: a number of rounds, lParam: microseconds. The window fights for its place: each round
// it puts itself back where it opened and raises EVENT_OBJECT_LOCATIONCHANGE, then takes
// messages for that long. For 0 it takes only those waiting, and it also goes back (a round)
// right after each move away, while the mover still waits on the move, which it answers 5 ms
// later. Answers once the last round is done.
inline constexpr UINT FightMessage = WM_APP + 3;
// wParam: a top edge. Answers how many moves have put the window's top edge there from elsewhere.
inline constexpr UINT MovesToTopMessage = WM_APP + 2;
// wParam: a window of another process, lParam: a number of bytes. The window answers at once and
// then sends that window a WM_COPYDATA of that many zero bytes, waiting for the answer for good;
// meanwhile it handles the messages sent to it.
inline constexpr UINT CopyDataMessage = WM_APP + 8;

}  // namespace brenvolt::e2e
