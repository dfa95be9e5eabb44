#include "main_form.h"

#include <initializer_list>

#include "core/app_texts.h"
#include "core/config_request.h"
#include "win32/desktop/handle_conversion.h"
#include "win32/desktop/wide_text.h"

namespace brenvolt {

static_assert(texts::QuitFlags == (MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND));

namespace {
constexpr int ClientWidth = 303;
constexpr int ClientHeight = 83;
constexpr DWORD MainFormStyle = WS_POPUP;  // no frame, no caption bar
}  // namespace

TMainForm::TMainForm(Application& application)
    : application_(application),
      intake_(application.Desktop(), application.Screen(), *this),
      windowClass_(application.Instance(), widetexts::MainFormClassName.text,
                   &TMainForm::WindowProc),
      postedConfigRequest_(::RegisterWindowMessageW(widetexts::PostedConfigRequestName.text)),
      taskbarCreated_(::RegisterWindowMessageW(widetexts::TaskbarCreatedMessageName.text)) {}

TMainForm::~TMainForm() {
  FormDestroy();
}

HWND TMainForm::Handle() {
  if (!window_) {
    RECT frame{0, 0, ClientWidth, ClientHeight};
    ::AdjustWindowRectEx(&frame, MainFormStyle, FALSE, 0);
    window_.reset(::CreateWindowExW(
        /*dwExStyle=*/0, widetexts::MainFormClassName.text, widetexts::ApplicationTitle.text,
        MainFormStyle, /*X=*/CW_USEDEFAULT, /*Y=*/CW_USEDEFAULT,
        /*nWidth=*/frame.right - frame.left, /*nHeight=*/frame.bottom - frame.top,
        /*hWndParent=*/nullptr, /*hMenu=*/nullptr, application_.Instance(), /*lpParam=*/this));
  }
  return window_.get();
}

void TMainForm::Close() {
  Application::Terminate();
}

bool TMainForm::FormCreate() {
  application_.Desktop().FindTaskbarWindow();
  ActiveIntake = &intake_;
  InstallWinEventHook();
  const HWND window = Handle();
  // A later copy finds the running one only by this window: without it, this copy could move
  // windows but never be asked to quit.
  if (window == nullptr) {
    FormDestroy();
    return false;
  }
  // Out of the taskbar and the task switcher, should the window ever be shown.
  const LONG exStyle = ::GetWindowLongW(window, GWL_EXSTYLE);
  ::SetWindowLongW(window, GWL_EXSTYLE, exStyle | WS_EX_TOOLWINDOW);
  // Started elevated, the window would otherwise never hear of a later copy at the normal level,
  // nor of the shell, which runs at that level.
  for (const UINT message : {UINT{WM_COPYDATA}, postedConfigRequest_, taskbarCreated_}) {
    if (message != 0) ::ChangeWindowMessageFilterEx(window, message, MSGFLT_ALLOW, nullptr);
  }
  return true;
}

// With the hooks gone no event reaches the intake any more, so it may go with the form.
void TMainForm::FormDestroy() {
  RemoveWinEventHook();
  if (ActiveIntake == &intake_) ActiveIntake = nullptr;
}

void TMainForm::InstallWinEventHook() {
  WinEventHookHandle.Install();
}

// With the hooks go the events kept for later passes, whether for the question or with the form.
void TMainForm::RemoveWinEventHook() {
  WinEventHookHandle.Remove();
  intake_.DropKeptEvents();
}

LRESULT CALLBACK TMainForm::WindowProc(HWND window, UINT message, WPARAM wParam,
                                       LPARAM lParam) noexcept {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* form = reinterpret_cast<TMainForm*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (form != nullptr) {
    // Handled completely; the result stays 0. The registered messages are known only at run
    // time; 0 stands for one whose registration failed, and WM_NULL is no request.
    if (message != 0 && message == form->postedConfigRequest_) {
      form->WMPostedConfigRequest(wParam, lParam);
      return 0;
    }
    if (message != 0 && message == form->taskbarCreated_) {
      form->WMTaskbarCreated();
      return 0;
    }
    switch (message) {
      case WM_COPYDATA:
        form->WMCopyData(lParam);
        return 0;
      case WM_DISPLAYCHANGE:
        form->WMDisplayChange();
        return 0;
      case WM_CLOSE:
        // Closing the main window ends the program; left to the default, the window would be
        // destroyed while the program ran on without it.
        form->Close();
        return 0;
      default:
        break;
    }
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

namespace {
// While the question is open its box keeps dispatching messages, so a further request lands in
// a handler; it returns at once, which also releases the sender of a sent one. Tested before
// anything else, the request's data included.
bool QuestionIsOpen() {
  return ::FindWindowW(widetexts::DialogClassName.text, widetexts::QuitCaption.text) != nullptr;
}
}  // namespace

void TMainForm::WMCopyData(LPARAM lParam) {
  if (QuestionIsOpen()) return;
  if (lParam == 0) return;
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (!IsConfigRequest(data->lpData, data->cbData)) return;
  AskWhetherToQuit();
}

// Any process may post a registered message, and a posted one names no sender; the request is
// taken only as a later copy posts it, with both parameters 0.
void TMainForm::WMPostedConfigRequest(WPARAM wParam, LPARAM lParam) {
  if (QuestionIsOpen()) return;
  if (wParam != 0 || lParam != 0) return;
  AskWhetherToQuit();
}

void TMainForm::AskWhetherToQuit() {
  // No pass runs while the user is being asked; the box's text says that work is paused.
  RemoveWinEventHook();
  if (application_.ShowMessageBox(widetexts::QuitText.text, widetexts::QuitCaption.text,
                                  texts::QuitFlags) == IDYES) {
    Close();
    return;
  }
  InstallWinEventHook();
}

// The shell has replaced its taskbar window, after a restart of the shell, or created its first
// one after this program started.
void TMainForm::WMTaskbarCreated() {
  application_.Desktop().FindTaskbarWindow();
}

// Looking up the window's monitor rebuilds the list when that monitor's handle is gone.
void TMainForm::WMDisplayChange() {
  application_.Screen().MonitorFromWindow(FromWindow(Handle()), MonitorDefault::Nearest);
}

}  // namespace brenvolt
