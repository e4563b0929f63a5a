// experimenter_name.h - the experimenter's name as it is kept in aa.cfg and
// in the result file's header. A file edited by hand often ends with a line
// break (Notepad's last Enter, `echo Lab2>aa.cfg`); the name is taken
// without it, so that the header keeps its shape.
#pragma once

#include <string_view>

namespace kelora {

// The name without the blanks and control characters (bytes 0 to 32 and 127)
// at its start and its end. The view points into the name given.
std::string_view TrimExperimenterName(std::string_view name);

// True when the name holds a control character (bytes 0 to 31 and 127): it
// would break the header line.
bool HasControlCharacter(std::string_view name);

}  // namespace kelora
