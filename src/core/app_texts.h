// The program's fixed names and user-visible texts.
#pragma once

#include <cstdint>

namespace brenvolt::texts {

// Identity by which a later copy finds the running one; neither may change.
inline constexpr char16_t MainFormClassName[] = u"TMainForm";
inline constexpr char16_t ApplicationTitle[] = u"Brenvolt";
inline constexpr char16_t InstanceMutexName[] = u"Brenvolt/Lumek Project";

inline constexpr char16_t TaskbarClassName[] = u"Shell_TrayWnd";
// The taskbar of each further monitor, when the shell shows one on every display.
inline constexpr char16_t SecondaryTaskbarClassName[] = u"Shell_SecondaryTrayWnd";
inline constexpr char16_t DialogClassName[] = u"#32770";

// Registered window messages. The shell sends this one to every top-level window whenever it
// creates its taskbar.
inline constexpr char16_t TaskbarCreatedMessageName[] = u"TaskbarCreated";
// The control request as a later copy posts it, without data, to a running copy that does not
// answer in time.
inline constexpr char16_t PostedConfigRequestName[] = u"Brenvolt/Lumek Project ConfigRequest";

// The quit confirmation.
inline constexpr char16_t QuitCaption[] = u"Brenvolt - 確認メッセージ";
inline constexpr char16_t QuitText[] =
    u"終了しますか？\r\nこのメッセージが表示中は処理を停止しています。";
inline constexpr std::uint32_t QuitFlags =
    0x10024;  // MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND

}  // namespace brenvolt::texts
