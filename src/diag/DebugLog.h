#pragma once

#include <cstdio>
#include <string>

// A diagnostic log for developers, off unless a debug level is set. Lines are
// "HH:MM:SS> " and the message; they go to standard error and, when it can be
// opened, to the log file. The format of every call must be a literal: text
// from outside is only ever passed as an argument.

// Sets up logging once at start-up. DEBUG.INI in the settings folder
// (configFolder), section `appName`, gives DeleteOnStart, DebugLevel (read
// only when *level is 0; the level read is stored back through `level`) and
// LogFile (default: appName with ".LOG" in the state folder; read whole,
// never cut). DeleteOnStart
// deletes only a regular file. A log file that cannot be opened or written is
// given up (a failed write is said on standard error); the lines still go to
// standard error.
void debugInit(const char* appName, int* level);

// debugInit with DEBUG.INI in `iniDirectory` and the log's default place in
// `logDirectory`; the second form has both in one.
void debugInitInDirectories(const std::string& iniDirectory, const std::string& logDirectory,
                            const char* appName, int* level);
void debugInitInDirectory(const std::string& directory, const char* appName, int* level);

// Writes one line when logging is on and `flags` pass the level mask.
void debugPrintf(unsigned flags, const char* format, ...) __attribute__((format(printf, 2, 3)));

// True when the mask is 0 or shares a bit with `flags`.
bool debugCheckLevel(unsigned flags);

// The open log file, opening it for appending when it is not open yet and a
// path is set; null when there is none or it cannot be opened.
std::FILE* debugOpenLog();

// Passes a finished line to standard error and to the log file, if open.
void debugOutput(const char* line);

// A level text: decimal, hexadecimal with a final h, binary with a final b;
// -1 for a text of 100 characters or more or for a bad digit.
int parseLevelNumber(const char* text);
