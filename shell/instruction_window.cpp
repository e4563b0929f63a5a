// instruction_window.cpp - the instruction window: registers SimpleUdv,
// draws the current screen's lines and closes on a Left key pressed anew.
#include "instruction_window.h"

#include "experiment_window.h"
#include "key_messages.h"
#include "layout.h"
#include "ticks.h"
#include "win32_helpers.h"

namespace kelora::shell {
namespace {

// A Unicode class: the title is kept in UTF-16 on every system locale.
constexpr const wchar_t* kClassName = L"SimpleUdv";

// One thread and at most one instruction window at a time: the current
// screen and the window's font live here, where ShowInstructionWindow
// and the window procedure both reach them. The class stays registered from
// the first call to the end of the process.
struct InstructionWindowState {
  InfoScreen screen = InfoScreen::Welcome;
  const Language* language = nullptr;
  HWND window = nullptr;  // while it exists
  HWND behind = nullptr;  // disabled while the screen is up
  ScopedGdiObject<HFONT> font;
  bool class_registered = false;
};

InstructionWindowState state;

LRESULT OnCreate(const Language& language) {
  state.font.Reset(CreateLanguageFont(language, 40, 15));
  return 0;
}

// Left to right, each line starts at x 10; right to left, each ends 10 short
// of the client area's right edge and is read right to left.
LRESULT OnPaint(HWND window, const Language& language) {
  const ScreenText screen = ScreenFor(state.screen);
  ScopedPaint paint(window);
  SetBkMode(paint.dc(), OPAQUE);
  ScopedSelect font(paint.dc(), state.font.get());
  std::int32_t x = kScreenLineX;
  if (language.right_to_left) {
    RECT client{};
    GetClientRect(window, &client);
    x = client.right - kScreenLineX;
    SetTextAlign(paint.dc(), TA_RIGHT | TA_TOP | TA_RTLREADING);
  }
  const auto draw = [&](const ScreenLine& line) {
    TextOutWide(paint.dc(), {x, line.y}, WideText(language, line.id));
  };
  SetTextColor(paint.dc(), ToColorRef(kScreenBodyColour));
  for (const ScreenLine& line : screen.body) draw(line);
  SetTextColor(paint.dc(), ToColorRef(kScreenLastLineColour));
  draw(screen.last);
  return 0;
}

// Gives the input back to the window beneath. Done before this window is
// destroyed, so that the system activates that window, not another program's.
void ReleaseWindowBehind() {
  if (state.behind != nullptr) {
    EnableWindow(state.behind, TRUE);
    state.behind = nullptr;
  }
}

// A Left key, Alt+F4 or the title bar's close box.
LRESULT OnClose(HWND window) {
  ReleaseWindowBehind();
  DestroyWindow(window);
  return 0;
}

// Only a fresh press dismisses the screen: the repeats of a key held down
// from before (the answer that ended the training, say) must not close it
// unseen, nor the next one.
LRESULT OnChar(HWND window, WPARAM character, LPARAM key_data) {
  if (MeaningOfKeyMessage(WM_CHAR, character, key_data,
                          AnswerKeysOf(*state.language)) != KeyMeaning::Left) {
    return 0;
  }
  // Destroys the window, which posts the quit message, before it returns.
  SendMessageA(window, WM_CLOSE, 0, 0);
  if (state.screen == InfoScreen::FeedbackOffNotice) PauseOneSecond();
  return 0;
}

LRESULT OnDestroy() {
  state.window = nullptr;
  if (HWND experiment = ExperimentWindowHandle()) {
    InvalidateRect(experiment, nullptr, TRUE);
  }
  state.font.Reset();
  PostQuitMessage(0);
  return 0;
}

LRESULT CALLBACK InstructionWindowProc(HWND window, UINT message, WPARAM wparam,
                                       LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate(*state.language);
    case WM_PAINT:
      return OnPaint(window, *state.language);
    case WM_CHAR:
      return OnChar(window, wparam, lparam);
    case WM_CLOSE:
      return OnClose(window);
    case WM_DESTROY:
      return OnDestroy();
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

void RegisterInstructionClass(HINSTANCE instance) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.style = CS_HREDRAW | CS_VREDRAW | CS_BYTEALIGNWINDOW;
  window_class.lpfnWndProc = InstructionWindowProc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_MENU + 1);
  window_class.lpszClassName = kClassName;
  state.class_registered = RegisterClassExW(&window_class) != 0;
}

}  // namespace

bool ShowInstructionWindow(const ShellContext& context, InfoScreen screen,
                           void (*once_shown)(), HWND behind) {
  state.screen = screen;
  state.language = context.language;
  if (!state.class_registered) RegisterInstructionClass(context.instance);

  const Language& language = *context.language;
  const DWORD rtl = language.right_to_left ? WS_EX_RTLREADING : 0;
  HWND window = CreateWindowExW(
      WS_EX_CLIENTEDGE | rtl, kClassName,
      WideText(language, TextId::InstructionTitle).c_str(), WS_OVERLAPPEDWINDOW,
      0, 0, context.metrics.width, context.metrics.height, nullptr, nullptr,
      context.instance, nullptr);
  if (window == nullptr) return true;  // no window would post the quit
  state.window = window;
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  // Keys and clicks reach the window beneath only through this loop: a
  // participant who switched to it (Alt+Tab, the taskbar) must not answer
  // there while the screen is up.
  if (behind != nullptr) {
    EnableWindow(behind, FALSE);
    state.behind = behind;
  }
  if (once_shown != nullptr) once_shown();

  // Serves every window of the thread, the experiment window beneath too.
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (state.window == nullptr) return true;

  // The quit message came from another window of the thread (the experiment
  // window, closed from the taskbar or with Alt+F4): the run is over. This
  // screen goes too, and the quit goes on to the loop outside this one.
  ReleaseWindowBehind();
  DestroyWindow(state.window);
  PostQuitMessage(static_cast<int>(message.wParam));
  return false;
}

}  // namespace kelora::shell
