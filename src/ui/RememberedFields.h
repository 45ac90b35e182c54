#pragma once
// The field values each operation remembers in the main settings file ("His_" + index), with
// the fall-back section "His" for operations that never ran, and the list of export files that
// the drawing-number list export (operation 11) records.
#include <string>
#include <vector>

#include "app/Settings.h"

namespace fendrel::ui {

struct RememberedFields {
    std::string inputFolder;   ///< "IDC_TXT_FOLDERSRC", field 1011
    std::string outputFolder;  ///< "IDC_TXT_FOLDERDES", field 1012
    std::string code;          ///< "IDC_TXT_PNO", field 1007
    std::string count;         ///< "IDC_TXT_CNT", field 1033

    bool operator==(const RememberedFields&) const = default;
};

/// The section of an operation: "His_" + index.
std::string HistorySection(int operationIndex);

/// Each value from the operation's section, or from "His" when empty there; the count is "500"
/// when both are empty.
RememberedFields LoadRememberedFields(const app::Settings& settings, int operationIndex);

/// Writes each value that differs from the stored one into the operation's section, in the order
/// input folder, output folder, code, count. "His" is never written. False when a write failed
/// (the others are still tried).
bool SaveRememberedFields(const app::Settings& settings, int operationIndex, const RememberedFields& current);

/// The operation whose export files are remembered.
inline constexpr int kListExportOperation = 11;

/// At most this many remembered export files are listed, however large a stored "Cnt" is.
inline constexpr int kMaxListedExportFiles = 1000;

/// "CsvFile_1" .. "CsvFile_<Cnt>" of section "His_11" in order; a missing key gives an empty line.
std::vector<std::string> LoadExportFileList(const app::Settings& settings);

}  // namespace fendrel::ui
