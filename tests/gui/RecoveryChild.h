#pragma once

#include <string>

// The child of the crash test: starts the window on `file` ("" for a new
// document), makes a change, waits for the recovery copy and dies by SIGKILL.
// Run by the gui test program as `--recovery-child [FILE]`.
[[noreturn]] void runRecoveryChild(const std::string& file);
