#pragma once
// The names of the self-update, in the program directory and in the update store. They are the
// same on every platform, so one store serves every workstation; only the installed program's
// own file name follows the platform.
#include "platform/ProgramFileNames.h"

namespace fendrel::ops::update {

/// The downloaded new program, left in the program directory for the updater.
inline constexpr const char* kNewProgramName = "FendrelNew.exe";
/// The updater program in the program directory and in the store.
inline constexpr const char* kUpdaterName = "VornUpdate.exe";
/// How the program hands the publisher's key (base64 of its DER) to the updater.
inline constexpr const char* kUpdaterKeyOption = "--key";
/// The updater's log, written into the program directory.
inline constexpr const char* kUpdaterLogName = "VornUpdate.log";

/// Folders on the document server.
inline constexpr const char* kReportFolder = "upload";
inline constexpr const char* kStoreFolder = "update";
/// Files of the store.
inline constexpr const char* kVersionFileName = "FendrelFtp.ini";
inline constexpr const char* kPublishedProgramName = "Fendrel.exe";
inline constexpr const char* kPublishedDigestName = "Fendrel.exe.sha256";
/// What the publisher's signature of a program is named beside it, in the store and in the
/// program directory ("Fendrel.exe.sig", "FendrelNew.exe.sig").
inline constexpr const char* kSignatureSuffix = ".sig";

/// The file the updater replaces and restarts, and its backup: the program as the build names it.
/// References, so they hold the platform's names from the start, before any initialisation runs.
inline const char* const& kInstalledProgramName = platform::kProgramFileName;
inline const char* const& kBackupProgramName = platform::kProgramBackupName;

}  // namespace fendrel::ops::update
