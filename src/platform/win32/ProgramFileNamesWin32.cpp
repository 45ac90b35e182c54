/*
 * Windows names of the program file and its backup.
 */
#include "platform/ProgramFileNames.h"

namespace fendrel::platform {

extern const char* const kProgramFileName = "Fendrel.exe";
extern const char* const kProgramBackupName = "Fendrel.exe.old";

}  // namespace fendrel::platform
