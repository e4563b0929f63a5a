// key_messages.h - the keyboard messages of the instruction and experiment
// windows, handed to the core's answer keys.
#pragma once

#include <windows.h>

#include "answer_keys.h"

namespace kelora::shell {

// What a WM_KEYDOWN or WM_CHAR means to the examination.
//
// The layout's character for a key is the one in the WM_CHAR that the
// message loop's TranslateMessage makes of the key's WM_KEYDOWN: the path
// by which every answer has always come, so that on a Latin layout the same
// character is handled in the same handler at the same moment as before.
// Its lParam is the WM_KEYDOWN's, so it also carries the key's scan code,
// which decides where the layout has no Latin letters: on Windows the scan
// code is the key's place on the keyboard under every layout. (Wine takes
// the places from the first layout of the X keyboard map; a Linux desktop
// with a Russian keyboard has us,ru, and its keys then come as on Windows.)
// The character is not looked up apart with ToUnicodeEx or
// MapVirtualKeyExW: ToUnicodeEx run on a key that TranslateMessage has
// already translated disturbs the layout's dead keys (before Windows 10
// version 1607 no flag prevents it), MapVirtualKeyExW gives letters as
// capitals and no character for Shift or AltGr, and under Wine both go
// through the X keyboard map apart from the key's own event; the WM_CHAR
// is the character that the participant's key did give.
//
// The WM_KEYDOWN of a press only ever means Esc: its answer, if any, comes
// with its WM_CHAR, so that a press never answers twice.
inline KeyMeaning MeaningOfKeyMessage(UINT message, WPARAM code,
                                      LPARAM key_data, const AnswerKeys& keys) {
  const KeyMessage key{message == WM_KEYDOWN ? KeyMessageKind::KeyDown
                                             : KeyMessageKind::Character,
                       static_cast<std::uint32_t>(code),
                       static_cast<std::uint32_t>(key_data)};
  return MeaningOf(key, keys);
}

}  // namespace kelora::shell
