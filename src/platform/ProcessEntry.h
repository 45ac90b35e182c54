#pragma once
// What the process entry needs from the system before anything else runs: the arguments and
// the environment as UTF-8, and a place for the headless host's output.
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

/// Gives a program without a console of its own (the window program on Windows) the console of
/// the process that started it, for output that would otherwise go nowhere. Standard streams
/// that already lead somewhere (a pipe, a file) are kept. Nothing to do on POSIX.
void UseStarterConsole();

}  // namespace fendrel::platform
