#pragma once
// The file names of the installed program, as this system's build names them: the updater
// replaces, backs up and restarts the program under these names.
namespace fendrel::platform {

/// The program in its folder: "Fendrel.exe" on Windows, "fendrel" elsewhere.
extern const char* const kProgramFileName;
/// Where the updater keeps the program it replaces until the new one has started.
extern const char* const kProgramBackupName;

}  // namespace fendrel::platform
