// main.cpp - the entry of kelora.exe: sign-in, welcome screen, randomisation
// and the experiment window, then the exit code from the result file.
#include <windows.h>

#include <cstdint>
#include <string>

#include "experiment_window.h"
#include "file_layer.h"
#include "incomplete_warning.h"
#include "instruction_window.h"
#include "layout.h"
#include "protocol.h"
#include "shell_context.h"
#include "shift_random.h"
#include "sign_in_dialog.h"
#include "sound_warmup.h"
#include "subject_file.h"
#include "texts.h"
#include "ticks.h"
#include "trial_engine.h"
#include "win32_helpers.h"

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
  // aa.cfg as Notepad may have saved it, in UTF-8, is offered as typed.
  const ConfigName config_name = ReadExperimenterName(files);
  const std::wstring experimenter_name = config_name.utf8
                                             ? WideFromUtf8(config_name.text)
                                             : WideFrom1250(config_name.text);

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

  if (RunSignInDialog(context.instance, experimenter_name, subject_file,
                      files) == DialogOutcome::Start) {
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
      MessageBox1250(
          nullptr,
          IncompleteWarningText(subject_file.name(), subject_file.unwritten()),
          texts::kIncompleteCaption, MB_OK | MB_ICONERROR);
    }
  }

  const bool closed_open_file = subject_file.Close();
  clock.End();  // ExitProcess runs no destructor
  ExitProcess(closed_open_file ? 1 : 0);
}
