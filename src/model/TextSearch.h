#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The text searches of Find. Buffers are bytes with a length; nothing past
// `length` is ever read, so a buffer needs no terminating NUL. An empty text
// is never found. Both searches take time linear in the buffer and the text,
// whatever their contents, and need no memory beyond a fixed table.

// The longest text Find searches for, in bytes (the find dialog's limit).
inline constexpr std::size_t kMaxFindTextBytes = 127;

// `text` cut to at most kMaxFindTextBytes bytes, never inside a UTF-8
// character: bytes of a character the cut would split are left out.
std::string_view limitFindText(std::string_view text);

// The position of the last byte of the first occurrence of `text` in the
// buffer, or -1. Bytes compare as unsigned.
std::int32_t findStringMatchCase(const char* buffer, std::size_t length, std::string_view text);

// 0 or more when `text` occurs in the buffer, -1 when not. With `matchCase`
// the result is that of FindStringMatchCase; without, it is the start of the
// first occurrence, folding only the letters A to Z onto a to z.
std::int32_t findStringFromBuffer(const char* buffer, std::size_t length, std::string_view text,
                                  bool matchCase);
