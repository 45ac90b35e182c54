/*
 * Names the program's executable file and its backup copy on POSIX systems.
 */
#include "platform/ProgramFileNames.h"

namespace fendrel::platform {

extern const char* const kProgramFileName = "fendrel";
extern const char* const kProgramBackupName = "fendrel.old";

}  // namespace fendrel::platform
