#pragma once
// What the process entry needs from the system before anything else runs: the arguments and
// the environment as UTF-8, and a place for the headless host's output.
#include <cstdio>
#include <string>
#include <vector>

namespace fendrel::platform {

/// The command line as UTF-8 arguments, the program's own name first. On POSIX these are
/// main's arguments; on Windows they are read from the wide command line, since main's are in
/// the ANSI code page and lose every character it lacks.
std::vector<std::string> ProgramArguments(int argc, char** argv);

/// The environment variable `name` as UTF-8; nullptr when it is not set. The text stays valid
/// until the next call for the same name.
const char* EnvironmentValue(const char* name);

/// Readies standard output and error for the host's lines. A program without a console of its
/// own (the window program on Windows) gets the console of the process that started it, for
/// output that would otherwise go nowhere; streams that already lead somewhere (a pipe, a file)
/// are kept. Lines end in "\n" on every platform: Windows does not turn them into "\r\n", so
/// whatever reads the output reads the same bytes everywhere. Nothing to do on POSIX.
void PrepareStandardStreams();

/// True when `stream` leads to a terminal (a console on Windows), where a line that rewrites
/// itself can be shown; false for a pipe or a file, whose reader wants lines only.
bool IsTerminal(std::FILE* stream);

}  // namespace fendrel::platform
