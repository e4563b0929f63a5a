// sign_in_dialog.h - the modal sign-in dialog "Dialogocska": the participant's
// and the experimenter's names, the usage hints, and the start or the exit.
#pragma once

#include <windows.h>

#include <string>

#include "file_layer.h"
#include "language.h"
#include "subject_file.h"

namespace kelora::shell {

enum class DialogOutcome { Start, Exit };

// Shows the dialog, with no owner, in the language, until it ends. On "Új
// vizsgálat" (the new examination's button) it opens subject_file, writes its
// examination header and rewrites aa.cfg through files, in the language's
// encoding of the names, and the outcome is Start; any other end, or a dialog
// that cannot be shown, gives Exit. The experimenter name fills its field 100
// ms after the dialog opens.
DialogOutcome RunSignInDialog(HINSTANCE instance, const Language& language,
                              const std::wstring& experimenter_name,
                              SubjectFile& subject_file, FileLayer& files);

}  // namespace kelora::shell
