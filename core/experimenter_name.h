// experimenter_name.h - the experimenter's name as it is kept in aa.cfg and
// in the result file's header. A file edited by hand often ends with a line
// break (Notepad's last Enter, `echo Lab2>aa.cfg`); the name is taken
// without it, so that the header keeps its shape.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelora {

// The experimenter's name as aa.cfg offers it to the sign-in dialog.
struct ConfigName {
  // Code page 1250 bytes; or, when utf8 is set, UTF-8 text that holds a
  // character code page 1250 lacks. The dialog shows that text as it is and
  // refuses it, as if it had been typed.
  std::string text;
  bool utf8 = false;
};

// Characters of aa.cfg taken as the name, and the bytes read to find them:
// enough for a byte order mark and as many four-byte UTF-8 characters, or
// as many UTF-16 surrogate pairs.
inline constexpr std::size_t kConfigNameLimit = 50;
inline constexpr std::size_t kConfigScanLimit = 3 + 4 * kConfigNameLimit;
static_assert(kConfigScanLimit >= 2 + 2 * 2 * kConfigNameLimit);

// The name in the first bytes of aa.cfg (at most kConfigScanLimit; cut_short
// when the file may go on past them). aa.cfg is written in code page 1250,
// but an editor may have saved it in UTF-8 (Notepad does by default, with or
// without a byte order mark) or in UTF-16 (Notepad's "Unicode", with its
// byte order mark FF FE or FE FF). Behind a UTF-16 byte order mark the
// bytes are read as UTF-16 of that order. Otherwise a leading UTF-8 byte
// order mark is dropped, and bytes that are well-formed UTF-8 holding a
// character beyond ASCII are read as UTF-8, anything else as code page
// 1250. The name ends before a zero byte (in UTF-16, a zero character),
// takes the first 50 characters and is trimmed.
ConfigName ExperimenterNameFromConfig(std::string_view bytes, bool cut_short);

// The name without the blanks and control characters (bytes 0 to 32 and 127)
// at its start and its end. The view points into the name given.
std::string_view TrimExperimenterName(std::string_view name);

// True when the name holds a control character (bytes 0 to 31 and 127): it
// would break the header line.
bool HasControlCharacter(std::string_view name);

}  // namespace kelora
