// sign_in_dialog.cpp - the sign-in dialog: its texts in the examination's
// language, the title picture, the button font, the delayed filling of the
// experimenter name, and the three buttons. The dialog is a Unicode one, so
// that its fields hold what is typed whatever the PC's ANSI code page; the
// names go on in UTF-8, and the sign-in keeps them in the encoding of the
// examination's language (code page 1250 in Hungarian).
#include "sign_in_dialog.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "language_texts.h"
#include "missing_sounds.h"
#include "participant_name.h"
#include "resource_ids.h"
#include "sign_in.h"
#include "stimulus_files.h"
#include "win32_helpers.h"

namespace kelora::shell {
namespace {

constexpr UINT_PTR kFocusTimer = 415;
constexpr UINT kFocusTimerMs = 100;

// Room given to GetDlgItemTextW, terminating zero included: the header's
// 49 characters, of which the file name takes the first 39.
constexpr int kNameRoom = 50;

// The dialog runs once per process, on the one thread, and its template gets
// no creation value; so the state of the running dialog lives here, set up by
// RunSignInDialog around the modal loop.
struct SignInDialogState {
  HINSTANCE instance = nullptr;
  const Language* language = nullptr;
  const std::wstring* experimenter_name = nullptr;
  SubjectFile* subject_file = nullptr;
  FileLayer* files = nullptr;
  DialogOutcome outcome = DialogOutcome::Exit;
  ScopedGdiObject<HFONT> button_font;
  ScopedGdiObject<HFONT> field_font;
  ScopedGdiObject<HBITMAP> title_bitmap;
};

SignInDialogState state;

const Language& language() { return *state.language; }

// The title picture's two lines under the name, where the Hungarian picture
// has its own: the first in the picture's ink, the second in its softer
// blue, on their baselines, from the picture's left margin (in a
// right-to-left language up to as far from the part that the dialog shows
// at the right). A line too long for that room is drawn smaller.
struct TitleLine {
  TextId id;
  int baseline;
  int height;
  Rgb colour;
};
constexpr TitleLine kTitleLines[] = {
    {TextId::TitleLine1, 488, 46, {44, 70, 128}},
    {TextId::TitleLine2, 544, 30, {84, 104, 140}},
};
// The picture's margin at the left, and the part of it that the dialog's
// client area shows, less the margin that the picture keeps free at the
// right.
constexpr int kTitleMargin = 56;
constexpr int kTitleShownWidth = 864;
constexpr int kTitleRoom = kTitleShownWidth - 16 - kTitleMargin;

void DrawTitleLines(HDC dc) {
  const bool rtl = language().right_to_left;
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_BASELINE | (rtl ? TA_RIGHT | TA_RTLREADING : TA_LEFT));
  const int x = rtl ? kTitleShownWidth - kTitleMargin : kTitleMargin;
  for (const TitleLine& line : kTitleLines) {
    const std::wstring text = WideText(language(), line.id);
    int height = line.height;
    ScopedGdiObject<HFONT> font(CreateLanguageFont(language(), height, 0));
    {
      const ScopedSelect select(dc, font.get());
      const int width = TextWidth(dc, text);
      if (width > kTitleRoom) height = height * kTitleRoom / width;
    }
    if (height != line.height) {
      font.Reset(CreateLanguageFont(language(), height, 0));
    }
    const ScopedSelect select(dc, font.get());
    SetTextColor(dc, ToColorRef(line.colour));
    TextOutWide(dc, {x, line.baseline}, text);
  }
}

// Hungarian shows bitmap 200 as it is; every other language the picture
// without its Hungarian lines, with the language's lines drawn into it.
HBITMAP LoadTitlePicture(HINSTANCE instance) {
  if (language().IsHungarian()) {
    return LoadBitmapA(instance, MAKEINTRESOURCEA(IDB_TITLE));
  }
  HBITMAP picture = LoadBitmapA(instance, MAKEINTRESOURCEA(IDB_TITLE_PLAIN));
  if (picture == nullptr) return nullptr;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  if (dc != nullptr) {
    {
      const ScopedSelect select(dc, picture);
      DrawTitleLines(dc);
    }
    DeleteDC(dc);
  }
  return picture;
}

// A control's rectangle in the dialog's client coordinates.
RECT ControlRect(HWND dialog, int id) {
  RECT rect{};
  HWND control = GetDlgItem(dialog, id);
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// The width of a control's text in a font.
int TextWidthIn(HWND dialog, HFONT font, std::wstring_view text) {
  HDC dc = GetDC(dialog);
  int width = 0;
  {
    const ScopedSelect select(dc, font);
    width = TextWidth(dc, text);
  }
  ReleaseDC(dialog, dc);
  return width;
}

// What a push button's face takes beside its text: its edges and a margin.
constexpr int kButtonEdges = 8;
// The label buttons widen to the left no further than this (clear of the
// title picture's name and subtitle above them).
constexpr int kLabelLeftmost = 270;

// An edit field takes its alignment only when it is made: a name field of a
// right-to-left language is made anew in its place (the same rectangle, id
// and place in the tab order), aligned at the right and read right to left.
void MakeRightToLeftField(HWND dialog, int id) {
  HWND old = GetDlgItem(dialog, id);
  const RECT rect = ControlRect(dialog, id);
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(old, GWL_STYLE));
  const DWORD extended =
      static_cast<DWORD>(GetWindowLongPtrW(old, GWL_EXSTYLE));
  HWND field = CreateWindowExW(
      extended | WS_EX_RTLREADING | WS_EX_RIGHT, L"EDIT", L"",
      (style & ~static_cast<DWORD>(ES_CENTER)) | ES_RIGHT, rect.left, rect.top,
      rect.right - rect.left, rect.bottom - rect.top, dialog,
      ControlIdAsMenu(id), state.instance, nullptr);
  if (field == nullptr) return;
  HWND before = GetWindow(old, GW_HWNDPREV);
  SetWindowPos(field, before != nullptr ? before : HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  DestroyWindow(old);
}

// The texts of a language other than Hungarian: the three buttons' font
// drawn smaller where a text would not fit its button; the labels in the
// language's face, widened to the left where a text would not fit, and the
// name fields in the same face; in a right-to-left language the labels and
// fields read right to left, the fields' text aligned at their right.
void FitControls(HWND dialog) {
  const Language& lang = language();
  int button_height = 35;
  int button_width = 13;
  for (int id : {IDC_NEW_EXAMINATION, IDC_USAGE_HINTS, IDC_EXIT}) {
    const RECT rect = ControlRect(dialog, id);
    const int room = rect.right - rect.left - kButtonEdges;
    wchar_t text[128];
    GetDlgItemTextW(dialog, id, text, 128);
    const int width = TextWidthIn(dialog, state.button_font.get(), text);
    if (width > room) {
      button_height = std::min(button_height, 35 * room / width);
      button_width = std::min(button_width, 13 * room / width);
    }
  }
  if (button_height != 35) {
    state.button_font.Reset(
        CreateLanguageFont(lang, button_height, button_width));
  }

  // The dialog font's height, in the language's face.
  LOGFONTW dialog_font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)),
             sizeof dialog_font, &dialog_font);
  state.field_font.Reset(CreateLanguageFont(lang, dialog_font.lfHeight, 0));
  if (lang.right_to_left) {
    for (int id : {IDC_PARTICIPANT_NAME, IDC_EXPERIMENTER_NAME}) {
      MakeRightToLeftField(dialog, id);
    }
    for (int id : {IDC_PARTICIPANT_LABEL, IDC_EXPERIMENTER_LABEL}) {
      HWND label = GetDlgItem(dialog, id);
      SetWindowLongPtrW(
          label, GWL_EXSTYLE,
          GetWindowLongPtrW(label, GWL_EXSTYLE) | WS_EX_RTLREADING);
    }
  }
  for (int id : {IDC_PARTICIPANT_LABEL, IDC_EXPERIMENTER_LABEL,
                 IDC_PARTICIPANT_NAME, IDC_EXPERIMENTER_NAME}) {
    SendDlgItemMessageW(dialog, id, WM_SETFONT,
                        reinterpret_cast<WPARAM>(state.field_font.get()), TRUE);
  }
  for (int id : {IDC_PARTICIPANT_LABEL, IDC_EXPERIMENTER_LABEL}) {
    const RECT rect = ControlRect(dialog, id);
    wchar_t text[128];
    GetDlgItemTextW(dialog, id, text, 128);
    const int needed =
        TextWidthIn(dialog, state.field_font.get(), text) + kButtonEdges;
    if (needed <= rect.right - rect.left) continue;
    const int left = std::max<int>(kLabelLeftmost, rect.right - needed);
    MoveWindow(GetDlgItem(dialog, id), left, rect.top, rect.right - left,
               rect.bottom - rect.top, TRUE);
  }
}

void OnInitDialog(HWND dialog) {
  HINSTANCE instance = state.instance;
  const Language& lang = language();
  const std::pair<int, TextId> control_texts[] = {
      {IDC_NEW_EXAMINATION, TextId::DialogStart},
      {IDC_USAGE_HINTS, TextId::DialogHints},
      {IDC_EXIT, TextId::DialogExit},
      {IDC_PARTICIPANT_LABEL, TextId::DialogParticipantLabel},
      {IDC_EXPERIMENTER_LABEL, TextId::DialogExperimenterLabel},
  };
  for (const auto& [id, text] : control_texts) {
    SetDlgItemTextW(dialog, id, WideText(lang, text).c_str());
  }

  HWND title = CreateWindowExA(
      0, "STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, 0, 1, 0,
      dialog, ControlIdAsMenu(IDC_PICTURE), instance, nullptr);
  state.title_bitmap.Reset(LoadTitlePicture(instance));
  SendMessageA(title, STM_SETIMAGE, IMAGE_BITMAP,
               reinterpret_cast<LPARAM>(state.title_bitmap.get()));

  state.button_font.Reset(CreateLanguageFont(lang, 35, 13));
  if (!lang.IsHungarian()) FitControls(dialog);
  for (int id : {IDC_NEW_EXAMINATION, IDC_USAGE_HINTS, IDC_EXIT}) {
    SendDlgItemMessageA(dialog, id, WM_SETFONT,
                        reinterpret_cast<WPARAM>(state.button_font.get()),
                        TRUE);
  }

  SetTimer(dialog, kFocusTimer, kFocusTimerMs, nullptr);
  state.outcome = DialogOutcome::Exit;
}

void Focus(HWND dialog, int id) { SetFocus(GetDlgItem(dialog, id)); }

// Runs once: every control takes the focus in turn, the name fields are
// filled, and the focus comes to rest on "Új vizsgálat".
void OnTimer(HWND dialog) {
  Focus(dialog, IDC_USAGE_HINTS);
  KillTimer(dialog, kFocusTimer);
  Focus(dialog, IDC_EXIT);
  Focus(dialog, IDC_NEW_EXAMINATION);
  Focus(dialog, IDC_PARTICIPANT_LABEL);
  Focus(dialog, IDC_EXPERIMENTER_LABEL);
  Focus(dialog, IDC_PARTICIPANT_NAME);
  SetDlgItemTextW(dialog, IDC_PARTICIPANT_NAME, L"");
  Focus(dialog, IDC_EXPERIMENTER_NAME);
  SetDlgItemTextW(dialog, IDC_EXPERIMENTER_NAME,
                  state.experimenter_name->c_str());
  Focus(dialog, IDC_PARTICIPANT_NAME);
  Focus(dialog, IDC_NEW_EXAMINATION);
}

// The first kNameRoom - 1 characters of a field, in UTF-8.
std::string ReadName(HWND dialog, int id) {
  std::array<wchar_t, kNameRoom> text{};
  const UINT length = GetDlgItemTextW(dialog, id, text.data(), kNameRoom);
  return Utf8FromWide(std::wstring_view(text.data(), length));
}

// What is wrong with a participant name, for the experimenter.
TextId ParticipantProblemText(NameProblem problem) {
  switch (problem) {
    case NameProblem::PathSeparator:
      return TextId::ParticipantSeparator;
    case NameProblem::ControlCharacter:
      return TextId::ParticipantControl;
    case NameProblem::ReservedCharacter:
      return TextId::ParticipantReserved;
    case NameProblem::TrailingDotOrBlank:
      return TextId::ParticipantTrailing;
    case NameProblem::FormulaStart:
      return TextId::ParticipantFormula;
    case NameProblem::NotInCodePage1250:
    case NameProblem::NotUtf8:
    case NameProblem::None:
      break;
  }
  return TextId::ParticipantUnmappable;
}

// A message box owned by the dialog: the dialog waits, with its fields as
// they were, until the experimenter has read it. Text and caption in UTF-8.
void Refuse(HWND dialog, std::string_view text, TextId caption) {
  LanguageMessageBox(language(), dialog, WideFromUtf8(text),
                     WideText(language(), caption), MB_OK | MB_ICONWARNING);
}

// A name with a character that the result file cannot hold: the message
// names the character itself and its code point.
void RefuseUnmappable(HWND dialog, TextId intro, const NameCheck& check,
                      TextId caption) {
  std::string text = language().Text(intro);
  text +=
      "\r\n\r\n\"" + check.character + "\" (" + check.code_point + ")\r\n\r\n";
  text += language().Text(TextId::NotStarted);
  Refuse(dialog, text, caption);
}

// The new examination's button. An examination starts only when its record
// can be kept: a name with a character that the examination's language does
// not let the result file hold (in Hungarian, one that code page 1250 cannot
// write), a name that would lead the result file elsewhere, a missing sound
// file or a result file that cannot be opened keeps the dialog open with a
// message, before anything is written. The experimenter's name is taken
// without the blanks and line ends around it; one with a control character
// inside would break the header's lines and is refused. Either name
// beginning like a formula (= + - @) is refused too: a spreadsheet would run
// it from the tables.
void OnNewExamination(HWND dialog) {
  const std::string_view code = language().code;
  const std::string participant = ReadName(dialog, IDC_PARTICIPANT_NAME);
  if (const NameCheck check = CheckSignInParticipant(code, participant);
      check.problem != NameProblem::None) {
    const TextId text = ParticipantProblemText(check.problem);
    if (text == TextId::ParticipantUnmappable) {
      RefuseUnmappable(dialog, text, check, TextId::ParticipantCaption);
    } else {
      Refuse(dialog, language().Text(text), TextId::ParticipantCaption);
    }
    return;
  }
  const std::string experimenter = ReadName(dialog, IDC_EXPERIMENTER_NAME);
  if (const NameCheck check = CheckSignInExperimenter(code, experimenter);
      check.problem != NameProblem::None) {
    switch (check.problem) {
      case NameProblem::ControlCharacter:
        Refuse(dialog, language().Text(TextId::ExperimenterControl),
               TextId::ExperimenterCaption);
        break;
      case NameProblem::FormulaStart:
        Refuse(dialog, language().Text(TextId::ExperimenterFormula),
               TextId::ExperimenterCaption);
        break;
      default:
        RefuseUnmappable(dialog, TextId::ExperimenterUnmappable, check,
                         TextId::ExperimenterCaption);
        break;
    }
    return;
  }

  const std::vector<std::string> missing = MissingStimulusFiles(*state.files);
  if (!missing.empty()) {
    Refuse(dialog, MissingSoundsText(language(), missing),
           TextId::SoundsCaption);
    return;
  }

  const SignInResult signed_in = SignIn(*state.subject_file, *state.files, code,
                                        participant, experimenter);
  if (!signed_in.opened) {
    std::string text = language().Text(TextId::OpenFailedIntro);
    text += "\r\n\r\n" + signed_in.file_name + "\r\n" + signed_in.error +
            "\r\n\r\n";
    text += language().Text(TextId::NotStarted);
    Refuse(dialog, text, TextId::OpenFailedCaption);
    return;
  }

  state.outcome = DialogOutcome::Start;
  SendMessageA(dialog, WM_CLOSE, 0, 0);
}

void OnExit(HWND dialog) {
  state.outcome = DialogOutcome::Exit;
  SendMessageA(dialog, WM_CLOSE, 0, 0);
}

// The box has no owner, so the dialog stays usable while it is up.
void OnUsageHints() {
  LanguageMessageBox(language(), nullptr,
                     WideFromUtf8(UsageHintsText(language())),
                     WideText(language(), TextId::HintsCaption), MB_OK);
}

// Only clicks count (notification code 0); Esc's IDCANCEL and Enter's IDOK
// fall through as unknown ids.
void OnCommand(HWND dialog, WPARAM wparam) {
  if (HIWORD(wparam) != 0) return;
  switch (LOWORD(wparam)) {
    case IDC_EXIT:
      OnExit(dialog);
      break;
    case IDC_NEW_EXAMINATION:
      OnNewExamination(dialog);
      break;
    case IDC_USAGE_HINTS:
      OnUsageHints();
      break;
    default:
      break;
  }
}

INT_PTR CALLBACK SignInDialogProc(HWND dialog, UINT message, WPARAM wparam,
                                  LPARAM /*lparam*/) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(dialog);
      return TRUE;
    case WM_TIMER:
      OnTimer(dialog);
      return TRUE;
    case WM_COMMAND:
      OnCommand(dialog, wparam);
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

DialogOutcome RunSignInDialog(HINSTANCE instance, const Language& language,
                              const std::wstring& experimenter_name,
                              SubjectFile& subject_file, FileLayer& files) {
  state.instance = instance;
  state.language = &language;
  state.experimenter_name = &experimenter_name;
  state.subject_file = &subject_file;
  state.files = &files;
  state.outcome = DialogOutcome::Exit;

  DialogBoxParamW(instance, L"Dialogocska", nullptr, SignInDialogProc, 0);

  // The dialog has ended: its font and picture go with it.
  state.button_font.Reset();
  state.field_font.Reset();
  state.title_bitmap.Reset();
  return state.outcome;
}

}  // namespace kelora::shell
