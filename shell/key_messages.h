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
// which decides where the layout has no Latin letters; the scan code is
// the key's place on the keyboard, the same under every layout, on Windows
// and under Wine (which gives each X key the scan code of its place on a
// PC keyboard). The character is not looked up apart with ToUnicodeEx or
// MapVirtualKeyExW: ToUnicodeEx run on a key that TranslateMessage has
// already translated disturbs the layout's dead keys (on Windows before
// version 1607 there is no flag to prevent it), MapVirtualKeyExW gives
// letters as capitals and no character for Shift or AltGr, and under Wine
// both go through the X keyboard map apart from the key's own event, while
// the WM_CHAR is the character the participant's key did give.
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
