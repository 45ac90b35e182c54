/*
 * POSIX process-entry helpers: arguments are copied as given, the environment is read through
 * getenv, and the standard streams need no setup.
 */
#include "platform/ProcessEntry.h"

#include <unistd.h>

#include <cstdlib>

namespace fendrel::platform {

std::vector<std::string> ProgramArguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

const char* EnvironmentValue(const char* name) { return std::getenv(name); }

void PrepareStandardStreams() {}

// A null stream counts as no terminal.
bool IsTerminal(std::FILE* stream) { return stream && ::isatty(::fileno(stream)) == 1; }

}  // namespace fendrel::platform
