// experiment_window.cpp - the experiment window: registers SimpleWinClass,
// makes the status bar and the feedback picture, draws the question and the
// feedback, plays the sounds, takes the answers and times the feedback.
#include "experiment_window.h"

#include <commctrl.h>

#include <array>

#include "instruction_window.h"
#include "key_messages.h"
#include "language_texts.h"
#include "layout.h"
#include "resource_ids.h"
#include "ticks.h"
#include "trial_sound.h"
#include "win32_helpers.h"

namespace kelora::shell {
namespace {

// A Unicode class: the title and the status bar's texts are kept in UTF-16,
// and keys arrive as whole UTF-16 characters, on every system locale.
constexpr const wchar_t* kClassName = L"SimpleWinClass";
constexpr int kStatusBarId = 200;
constexpr UINT_PTR kFeedbackTimer = 300;
constexpr UINT kFeedbackTimerMs = 1000;

// One thread and one experiment window per process: the window, its
// children, font and bitmaps, and the engine it drives live here, where the
// window procedure and the EngineHost requests both reach them.
struct ExperimentWindowState {
  const ShellContext* context = nullptr;
  TrialEngine* engine = nullptr;
  HWND window = nullptr;
  HWND status_bar = nullptr;
  HWND picture = nullptr;
  ScopedGdiObject<HFONT> font;
  // Indexed by FeedbackImage.
  std::array<ScopedGdiObject<HBITMAP>, 3> bitmaps;
};

ExperimentWindowState state;

constexpr std::array<FeedbackImage, 3> kFeedbackImages{
    FeedbackImage::WrongImage, FeedbackImage::CorrectImage,
    FeedbackImage::BlankImage};

HBITMAP BitmapFor(FeedbackImage image) {
  return state.bitmaps[static_cast<std::size_t>(image)].get();
}

LRESULT OnCreate(HWND window) {
  HINSTANCE instance = state.context->instance;
  const std::uint32_t half = state.context->metrics.half_width;

  state.font.Reset(CreateLanguageFont(*state.context->language, 35, 20));

  const Point picture_at = FeedbackPictureAt(half);
  state.picture =
      CreateWindowExA(0, "STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_BITMAP,
                      picture_at.x, picture_at.y, 1, 0, window,
                      ControlIdAsMenu(IDC_PICTURE), instance, nullptr);

  for (FeedbackImage image : kFeedbackImages) {  // 409, 410, 411
    state.bitmaps[static_cast<std::size_t>(image)].Reset(
        LoadBitmapA(instance, MAKEINTRESOURCEA(FeedbackBitmapId(image))));
  }

  state.status_bar =
      CreateStatusWindowA(WS_CHILD | WS_VISIBLE, nullptr, window, kStatusBarId);
  std::array<int, kStatusPartRightEdges.size()> edges = kStatusPartRightEdges;
  SendMessageA(state.status_bar, SB_SETPARTS, edges.size(),
               reinterpret_cast<LPARAM>(edges.data()));

  state.engine->BeginExamination();
  return 0;
}

// Keeps the status bar docked along the bottom edge across the full width.
LRESULT OnSize(LPARAM lparam) {
  if (state.status_bar == nullptr) return 0;
  RECT bar{};
  GetWindowRect(state.status_bar, &bar);
  const int bar_height = bar.bottom - bar.top;
  const int client_width = LOWORD(lparam);
  const int client_height = HIWORD(lparam);
  MoveWindow(state.status_bar, 0, client_height - bar_height, client_width,
             bar_height, TRUE);
  return 0;
}

// A line of the question or the feedback. Hungarian starts each line where
// it always has; every other language centres it (CentredTextX), read
// right to left in a right-to-left language.
void DrawLine(HDC dc, std::uint32_t half, Point hungarian_at, TextId id) {
  const Language& language = *state.context->language;
  if (language.IsHungarian()) {
    TextOutWide(dc, hungarian_at, WideText(language, id));
    return;
  }
  const UINT align = SetTextAlign(
      dc, TA_CENTER | TA_TOP | (language.right_to_left ? TA_RTLREADING : 0));
  TextOutWide(dc, {CentredTextX(half), hungarian_at.y}, WideText(language, id));
  SetTextAlign(dc, align);
}

void DrawFeedback(HDC dc, std::uint32_t half) {
  const TrialEngine& engine = *state.engine;
  if (engine.feedback()) {
    SetTextColor(dc, ToColorRef(kFeedbackTextColour));
    if (engine.correct()) {
      DrawLine(dc, half, CorrectTextAt(half), TextId::FeedbackCorrect);
    } else {
      DrawLine(dc, half, WrongTextAt(half), TextId::FeedbackWrong);
    }
  }
  const ScopedGdiObject<HPEN> pen(
      CreatePen(PS_SOLID, kCirclePenWidth, ToColorRef(kCircleColour)));
  const ScopedSelect select_pen(dc, pen.get());
  const Box box = CircleAround(engine.chosen_side(), half);
  Ellipse(dc, box.left, box.top, box.right, box.bottom);
}

void DrawQuestion(HDC dc, std::uint32_t half) {
  SetTextColor(dc, ToColorRef(kQuestionColour));
  DrawLine(dc, half, QuestionLine1At(half), TextId::Question1);
  DrawLine(dc, half, QuestionLine2At(half), TextId::Question2);
}

// A trial's keys are the ones pressed once its sound is about to start.
// Whatever the thread's queue holds by then was typed ahead (a double tap on
// the screen before, keys pressed during the pause) and belongs to no trial:
// it is taken off the queue and dropped, as experiment software empties its
// keyboard buffer when a trial starts. Returns true when an Esc (or Alt+F4)
// was among them: the experimenter's wish to end still counts.
bool DropTypedAheadKeys() {
  bool end_asked = false;
  MSG message{};
  while (PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    switch (message.message) {
      case WM_KEYDOWN:
      case WM_CHAR:
        end_asked |=
            MeaningOfKeyMessage(message.message, message.wParam, message.lParam,
                                AnswerKeysOf(*state.context->language)) ==
            KeyMeaning::End;
        break;
      case WM_SYSKEYDOWN:
        end_asked |= message.wParam == VK_F4;
        break;
      default:
        break;
    }
  }
  return end_asked;
}

LRESULT OnPaint(HWND window) {
  const std::uint32_t half = state.context->metrics.half_width;
  {
    const ScopedPaint paint(window);
    SetBkMode(paint.dc(), OPAQUE);
    const ScopedSelect font(paint.dc(), state.font.get());
    if (state.engine->answered()) {
      DrawFeedback(paint.dc(), half);
    } else {
      DrawQuestion(paint.dc(), half);
    }
  }
  // Keys typed ahead are dropped before the onset tick is read, so that
  // nothing comes between that tick and the start of playback.
  if (state.engine->state().sound_pending && DropTypedAheadKeys()) {
    SendMessageA(window, WM_CLOSE, 0, 0);
    return 0;
  }
  // The sound's onset is the tick read right before playback, which
  // returns when the sound has ended.
  PlayTrialSound(
      [](std::uint32_t tick) { return state.engine->TakePendingSound(tick); });
  return 0;
}

// Esc, by its virtual key, ends the examination on every layout (outside
// the feedback interval). Every other key goes on as before: its answer, if
// any, comes with its WM_CHAR.
LRESULT OnKeyDown(HWND window, WPARAM virtual_key, LPARAM key_data) {
  if (!state.engine->answered() &&
      MeaningOfKeyMessage(WM_KEYDOWN, virtual_key, key_data,
                          AnswerKeysOf(*state.context->language)) ==
          KeyMeaning::End) {
    SendMessageA(window, WM_CLOSE, 0, 0);
    return 0;
  }
  return DefWindowProcW(window, WM_KEYDOWN, virtual_key, key_data);
}

// A key held down answers once, with its press: its repeats belong to no
// trial, the next one's included.
LRESULT OnChar(HWND window, WPARAM character, LPARAM key_data) {
  if (state.engine->answered()) return 0;  // feedback interval: all ignored
  const KeyMeaning meaning = MeaningOfKeyMessage(
      WM_CHAR, character, key_data, AnswerKeysOf(*state.context->language));
  if (meaning == KeyMeaning::End) {
    SendMessageA(window, WM_CLOSE, 0, 0);
    return 0;
  }
  if (meaning != KeyMeaning::Left && meaning != KeyMeaning::Right) return 0;
  const Side side = meaning == KeyMeaning::Left ? Side::Left : Side::Right;
  if (state.engine->Respond(side, ReadTick())) {
    SetTimer(window, kFeedbackTimer, kFeedbackTimerMs, nullptr);
    // The feedback goes on the screen now, the picture included; only then
    // is the answer's line moved past the system's cache onto the disk,
    // which on a slow stick takes long. The feedback interval is already
    // running, so the flush moves neither the feedback nor an onset.
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
    state.engine->FlushRecord();
  }
  return 0;
}

// The window runs only the feedback timer. After the Farewell screen the
// engine has destroyed the window when FeedbackElapsed returns.
LRESULT OnTimer(HWND window) {
  KillTimer(window, kFeedbackTimer);
  InvalidateRect(window, nullptr, TRUE);
  state.engine->FeedbackElapsed();
  return 0;
}

LRESULT OnDestroy() {
  state.window = nullptr;
  state.status_bar = nullptr;
  state.picture = nullptr;
  state.font.Reset();
  for (ScopedGdiObject<HBITMAP>& bitmap : state.bitmaps) bitmap.Reset();
  PostQuitMessage(0);
  return 0;
}

LRESULT CALLBACK ExperimentWindowProc(HWND window, UINT message, WPARAM wparam,
                                      LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate(window);
    case WM_SIZE:
      return OnSize(lparam);
    case WM_PAINT:
      return OnPaint(window);
    case WM_KEYDOWN:
      return OnKeyDown(window, wparam, lparam);
    case WM_CHAR:
      return OnChar(window, wparam, lparam);
    case WM_TIMER:
      return OnTimer(window);
    case WM_DESTROY:
      return OnDestroy();
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

void RegisterExperimentClass(HINSTANCE instance) {
  HICON icon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_PROGRAM));
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.style = CS_HREDRAW | CS_VREDRAW | CS_BYTEALIGNWINDOW;
  window_class.lpfnWndProc = ExperimentWindowProc;
  window_class.hInstance = instance;
  window_class.hIcon = icon;
  window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_MENU + 1);
  window_class.lpszClassName = kClassName;
  window_class.hIconSm = icon;
  RegisterClassExW(&window_class);
}

}  // namespace

void ExperimentWindowHost::ShowStatusFields(const StatusFields& fields) {
  const Language& language = *state.context->language;
  // Hungarian shows the fields' own code page 1250 bytes, as always.
  std::array<std::wstring, 5> texts;
  if (language.IsHungarian()) {
    for (std::size_t part = 0; part < texts.size(); ++part) {
      texts[part] = WideFrom1250(fields.part[part].view());
    }
  } else {
    const std::array<std::string, 5> utf8 = StatusTexts(language, fields);
    for (std::size_t part = 0; part < texts.size(); ++part) {
      texts[part] = WideFromUtf8(utf8[part]);
    }
  }
  const WPARAM reading = language.right_to_left ? SBT_RTLREADING : 0;
  for (int part : kStatusTextOrder) {
    // Drawing type 0: the default sunken border.
    SendMessageW(state.status_bar, SB_SETTEXTW, part | reading,
                 reinterpret_cast<LPARAM>(
                     texts[static_cast<std::size_t>(part)].c_str()));
  }
}

void ExperimentWindowHost::ShowFeedbackImage(FeedbackImage image) {
  SendMessageA(state.picture, STM_SETIMAGE, IMAGE_BITMAP,
               reinterpret_cast<LPARAM>(BitmapFor(image)));
}

bool ExperimentWindowHost::ShowInfoScreen(InfoScreen screen) {
  return ShowInstructionWindow(*state.context, screen, nullptr, state.window);
}

void ExperimentWindowHost::EndExamination() {
  SendMessageA(state.window, WM_CLOSE, 0, 0);
}

int RunExperimentWindow(const ShellContext& context, TrialEngine& engine) {
  state.context = &context;
  state.engine = &engine;
  RegisterExperimentClass(context.instance);

  const Language& language = *context.language;
  const DWORD rtl = language.right_to_left ? WS_EX_RTLREADING : 0;
  HWND window = CreateWindowExW(
      WS_EX_CLIENTEDGE | rtl, kClassName,
      WideText(language, TextId::ExperimentTitle).c_str(), WS_OVERLAPPEDWINDOW,
      0, 0, context.metrics.width, context.metrics.height, nullptr, nullptr,
      context.instance, nullptr);
  if (window == nullptr) return 0;  // no window would post the quit message
  state.window = window;
  // Shows and paints the question: the first trial's sound plays here,
  // before the loop runs.
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);

  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

HWND ExperimentWindowHandle() { return state.window; }

}  // namespace kelora::shell
