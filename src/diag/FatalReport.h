#pragma once

// Ends of the process that would otherwise leave no trace: a fatal signal, an
// uncaught exception, a call of exit() from somewhere below main. Each writes
// one line "<program>: <cause>" to standard error before the end goes on as
// it would have. A broken pipe no longer ends the process: the write fails.

namespace pinbox {

// Installs the reports once, for the whole process; `program` begins every
// line and must outlive the process.
void installFatalReports(const char* program);

// Tells the exit report that the end that follows is the program's own.
void markNormalEnd();

// Writes "<program>: <text>\n" to standard error with write(2) alone, so
// that a signal handler may call it.
void writeReportLine(const char* text);

} // namespace pinbox
