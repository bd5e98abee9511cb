#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The text searches of Find. Buffers are bytes with a length; nothing past
// `length` is ever read, so a buffer needs no terminating NUL. An empty text
// is never found.

// Boyer-Moore-Horspool: the position of the last byte of the first
// occurrence of `text` in the buffer, or -1. Bytes compare as unsigned.
std::int32_t FindStringMatchCase(const char* buffer, std::size_t length, std::string_view text);

// 0 or more when `text` occurs in the buffer, -1 when not. With `matchCase`
// the result is that of FindStringMatchCase; without, it is the start of the
// first occurrence, folding only the letters A to Z onto a to z. With `log`,
// the result is written to the debug log as one line.
std::int32_t FindStringFromBuffer(const char* buffer, std::size_t length, std::string_view text,
                                  bool matchCase, bool log);
