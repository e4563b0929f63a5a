// sign_in_dialog.cpp - the sign-in dialog: title picture, button font, the
// delayed filling of the experimenter name, and the three buttons. The
// dialog is a Unicode one, so that its fields hold what is typed whatever the
// PC's ANSI code page; the names are taken into code page 1250 here.
#include "sign_in_dialog.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "experimenter_name.h"
#include "formula_start.h"
#include "missing_sounds.h"
#include "participant_name.h"
#include "resource_ids.h"
#include "stimulus_files.h"
#include "texts.h"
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
  const std::wstring* experimenter_name = nullptr;
  SubjectFile* subject_file = nullptr;
  FileLayer* files = nullptr;
  DialogOutcome outcome = DialogOutcome::Exit;
  ScopedGdiObject<HFONT> button_font;
  ScopedGdiObject<HBITMAP> title_bitmap;
};

SignInDialogState state;

void OnInitDialog(HWND dialog) {
  HINSTANCE instance = state.instance;
  HWND title = CreateWindowExA(
      0, "STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, 0, 1, 0,
      dialog, ControlIdAsMenu(IDC_PICTURE), instance, nullptr);
  state.title_bitmap.Reset(LoadBitmapA(instance, MAKEINTRESOURCEA(IDB_TITLE)));
  SendMessageA(title, STM_SETIMAGE, IMAGE_BITMAP,
               reinterpret_cast<LPARAM>(state.title_bitmap.get()));

  state.button_font.Reset(CreateTimesFont(35, 13));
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

// The first kNameRoom - 1 characters of a field, in code page 1250, or the
// first of them that code page 1250 cannot write.
Narrowed1250 ReadName(HWND dialog, int id) {
  std::array<wchar_t, kNameRoom> text{};
  const UINT length = GetDlgItemTextW(dialog, id, text.data(), kNameRoom);
  return NarrowTo1250(std::wstring_view(text.data(), length));
}

// What is wrong with a participant name, for the experimenter.
std::string_view NameProblemText(NameProblem problem) {
  switch (problem) {
    case NameProblem::PathSeparator:
      return texts::kBadNameSeparator;
    case NameProblem::ControlCharacter:
      return texts::kBadNameControl;
    case NameProblem::ReservedCharacter:
      return texts::kBadNameReserved;
    case NameProblem::TrailingDotOrBlank:
      return texts::kBadNameTrailing;
    case NameProblem::FormulaStart:
      return texts::kBadNameFormula;
    case NameProblem::None:
      break;
  }
  return {};
}

// A message box owned by the dialog: the dialog waits, with its fields as
// they were, until the experimenter has read it.
void Refuse(HWND dialog, std::wstring_view text, std::string_view caption) {
  MessageBox1250(dialog, text, caption, MB_OK | MB_ICONWARNING);
}
void Refuse(HWND dialog, std::string_view text, std::string_view caption) {
  Refuse(dialog, WideFrom1250(text), caption);
}

// A name with a character that the result file cannot hold: the message
// names the character itself and its code point.
void RefuseUnmappable(HWND dialog, std::string_view intro,
                      std::wstring_view character, std::string_view caption) {
  std::wstring text = WideFrom1250(intro);
  text += L"\r\n\r\n\"";
  text += character;
  text += WideFrom1250("\" (" + CodePointName(character) + ")\r\n\r\n");
  text += WideFrom1250(texts::kNotStarted);
  Refuse(dialog, text, caption);
}

// "Új vizsgálat". An examination starts only when its record can be kept:
// a name with a character that code page 1250 cannot write, a name that
// would lead the result file elsewhere, a missing sound file or a result
// file that cannot be opened keeps the dialog open with a message, before
// anything is written. The experimenter's name is taken without the blanks
// and line ends around it; one with a control character inside would break
// the header's lines and is refused. Either name beginning like a formula
// (= + - @) is refused too: a spreadsheet would run it from the tables.
void OnNewExamination(HWND dialog) {
  const Narrowed1250 participant_field = ReadName(dialog, IDC_PARTICIPANT_NAME);
  if (!participant_field.unmappable.empty()) {
    RefuseUnmappable(dialog, texts::kBadNameUnmappable,
                     participant_field.unmappable, texts::kBadNameCaption);
    return;
  }
  const std::string_view participant = participant_field.bytes;
  if (const NameProblem problem = CheckParticipantName(participant);
      problem != NameProblem::None) {
    Refuse(dialog, NameProblemText(problem), texts::kBadNameCaption);
    return;
  }
  const Narrowed1250 experimenter_field =
      ReadName(dialog, IDC_EXPERIMENTER_NAME);
  if (!experimenter_field.unmappable.empty()) {
    RefuseUnmappable(dialog, texts::kBadExperimenterUnmappable,
                     experimenter_field.unmappable,
                     texts::kBadExperimenterCaption);
    return;
  }
  const std::string_view experimenter =
      TrimExperimenterName(experimenter_field.bytes);
  if (HasControlCharacter(experimenter)) {
    Refuse(dialog, texts::kBadExperimenterControl,
           texts::kBadExperimenterCaption);
    return;
  }
  if (FormulaStart(experimenter) != 0) {
    Refuse(dialog, texts::kBadExperimenterFormula,
           texts::kBadExperimenterCaption);
    return;
  }

  const std::vector<std::string> missing = MissingStimulusFiles(*state.files);
  if (!missing.empty()) {
    Refuse(dialog, MissingSoundsText(missing), texts::kMissingSoundsCaption);
    return;
  }

  const std::string file_name = SubjectFileName(participant);
  if (!state.subject_file->Open(file_name)) {
    std::string text(texts::kOpenFailedIntro);
    text += "\r\n\r\n" + file_name + "\r\n" + state.subject_file->error() +
            "\r\n\r\n";
    text += texts::kNotStarted;
    Refuse(dialog, text, texts::kOpenFailedCaption);
    return;
  }

  state.subject_file->WriteExaminationHeader(participant, experimenter);
  WriteExperimenterName(*state.files, experimenter);

  state.outcome = DialogOutcome::Start;
  SendMessageA(dialog, WM_CLOSE, 0, 0);
}

void OnExit(HWND dialog) {
  state.outcome = DialogOutcome::Exit;
  SendMessageA(dialog, WM_CLOSE, 0, 0);
}

// The box has no owner, so the dialog stays usable while it is up.
void OnUsageHints() {
  MessageBox1250(nullptr, texts::kUsageHints, texts::kUsageHintsCaption, MB_OK);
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

DialogOutcome RunSignInDialog(HINSTANCE instance,
                              const std::wstring& experimenter_name,
                              SubjectFile& subject_file, FileLayer& files) {
  state.instance = instance;
  state.experimenter_name = &experimenter_name;
  state.subject_file = &subject_file;
  state.files = &files;
  state.outcome = DialogOutcome::Exit;

  DialogBoxParamW(instance, L"Dialogocska", nullptr, SignInDialogProc, 0);

  // The dialog has ended: its font and picture go with it.
  state.button_font.Reset();
  state.title_bitmap.Reset();
  return state.outcome;
}

}  // namespace kelora::shell
