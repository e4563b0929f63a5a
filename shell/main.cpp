// main.cpp - the entry of kelora.exe: the examination's language, sign-in,
// welcome screen, randomisation and the experiment window, then the exit code
// from the result file.
#include <windows.h>

#include <cstdint>
#include <string>

#include "code_page_1250.h"
#include "code_page_1250_utf8.h"
#include "experiment_window.h"
#include "file_layer.h"
#include "incomplete_warning.h"
#include "instruction_window.h"
#include "language_file.h"
#include "layout.h"
#include "protocol.h"
#include "shell_context.h"
#include "shift_random.h"
#include "sign_in.h"
#include "sign_in_dialog.h"
#include "sound_warmup.h"
#include "subject_file.h"
#include "ticks.h"
#include "trial_engine.h"
#include "win32_helpers.h"

namespace {

// The folder that kelora.exe is in, without the last separator, as the file
// layer takes names: in code page 1250. A folder whose name code page 1250
// cannot write is given by its short (8.3) name, which is ASCII where the
// volume keeps short names; failing that, by none.
std::string ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(),
                                            static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t separator = path.find_last_of(L"\\/");
  path.resize(separator == std::wstring::npos ? 0 : separator);
  kelora::Narrowed1250 folder = kelora::NarrowTo1250(path);
  if (folder.unmappable.empty()) return folder.bytes;
  std::wstring short_path(path.size() + 1, L'\0');
  const DWORD length = GetShortPathNameW(path.c_str(), short_path.data(),
                                         static_cast<DWORD>(short_path.size()));
  if (length == 0 || length >= short_path.size()) return {};
  short_path.resize(length);
  folder = kelora::NarrowTo1250(short_path);
  return folder.unmappable.empty() ? folder.bytes : std::string();
}

}  // namespace

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/,
                   LPSTR /*command_line*/, int /*show*/) {
  using namespace kelora;
  using namespace kelora::shell;

  // The 1 ms tick for the whole run: every reaction time, the sound onsets,
  // the pause and the seed are read from it.
  MillisecondClock clock;

  ShellContext context;
  context.instance = GetModuleHandleA(nullptr);
  const int maximized_width = GetSystemMetrics(SM_CXMAXIMIZED);
  const int maximized_height = GetSystemMetrics(SM_CYMAXIMIZED);
  context.metrics = MakeWindowMetrics(maximized_width, maximized_height);

  FileLayer& files = SystemFileLayer();
  // The language, from kelora-language.txt in the working folder or beside
  // the program, Hungarian without one. A file that cannot be used is
  // refused before anything else is shown, and no examination runs.
  const LanguageChoice choice = ChooseLanguage(files, ProgramFolder());
  if (choice.refusal) {
    // The file's name as the file layer took it, in code page 1250.
    LanguageRefusal refusal = *choice.refusal;
    refusal.file = Cp1250ToUtf8(refusal.file);
    MessageBoxW(nullptr, WideFromUtf8(LanguageRefusalText(refusal)).c_str(),
                WideFromUtf8(kLanguageRefusalCaption).c_str(),
                MB_OK | MB_ICONERROR);
    clock.End();
    ExitProcess(0);
  }
  const Language& language = choice.language;
  context.language = &language;

  // aa.cfg as Notepad may have saved it, in UTF-8, is offered as typed.
  const std::wstring experimenter_name =
      WideFromUtf8(ConfigNameInUtf8(ReadExperimenterName(files)));

  // The objects of the one examination this process runs. They live in this
  // frame, which only ExitProcess ends, and everything else reaches them
  // through references: the sound assignment and the random generator,
  // seeded and shuffled below; the result file, opened by the sign-in dialog
  // and closed below; the engine, driven by the experiment window.
  SoundAssignment assignment;
  ShiftRandom random;
  SubjectFile subject_file(files);
  ExperimentWindowHost host;
  TrialEngine engine(host, subject_file, random, assignment);

  if (RunSignInDialog(context.instance, language, experimenter_name,
                      subject_file, files) == DialogOutcome::Start) {
    // While the participant reads the welcome screen, the sound output is
    // started, so that the first trial's onset does not carry its start-up.
    if (ShowInstructionWindow(context, InfoScreen::Welcome,
                              WarmUpSoundOutput)) {
      PauseOneSecond();
      random.SeedRandom(static_cast<std::uint16_t>(ReadTick() & 0xFFFFu));
      ShuffleSoundPairs(random, assignment);
      RunExperimentWindow(context, engine);
    }
  }

  // The participant has finished. What a failed write left owed gets one
  // more try; if the record still lacks something (a disk still full, a file
  // removed or locked meanwhile), the experimenter learns it now, with the
  // lines that are missing, before the process ends.
  if (subject_file.is_open()) {
    if (subject_file.write_failed()) subject_file.Flush();
    if (subject_file.incomplete()) {
      // The file's name and its lines in the names' encoding: code page
      // 1250 in Hungarian, UTF-8 in every other language.
      const bool in_1250 =
          subject_file.name_encoding() == NameEncoding::CodePage1250;
      const auto utf8 = [&](std::string_view bytes) {
        return in_1250 ? Cp1250ToUtf8(bytes) : std::string(bytes);
      };
      LanguageMessageBox(language, nullptr,
                         WideFromUtf8(IncompleteWarningText(
                             language, utf8(subject_file.name()),
                             utf8(subject_file.unwritten()))),
                         WideText(language, TextId::IncompleteCaption),
                         MB_OK | MB_ICONERROR);
    }
  }

  const bool closed_open_file = subject_file.Close();
  clock.End();  // ExitProcess runs no destructor
  ExitProcess(closed_open_file ? 1 : 0);
}
