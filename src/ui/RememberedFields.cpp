/*
 * Loads and saves an operation's four remembered field values under fixed keys, and lists the
 * export files recorded for the list export. Slots lines up the members with kKeys by position, so
 * load and save walk both in one index order. Loading prefers the operation's own section over the
 * "His" fall-back; saving writes only into the operation's own section.
 */
#include "ui/RememberedFields.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

namespace fendrel::ui {
namespace {

constexpr const char* kFallbackSection = "His";
constexpr std::array<const char*, 4> kKeys = {"IDC_TXT_FOLDERSRC", "IDC_TXT_FOLDERDES", "IDC_TXT_PNO", "IDC_TXT_CNT"};
constexpr const char* kDefaultCount = "500";

// The order must match kKeys; the pointers are valid only while the given object lives.
std::array<std::string*, 4> Slots(RememberedFields& f) { return {&f.inputFolder, &f.outputFolder, &f.code, &f.count}; }

}  // namespace

std::string HistorySection(int operationIndex) { return fmt::format("His_{}", operationIndex); }

RememberedFields LoadRememberedFields(const app::Settings& settings, int operationIndex) {
    RememberedFields fields;
    std::string section = HistorySection(operationIndex);
    auto slots = Slots(fields);
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        std::string fallback = settings.ReadSetting(kFallbackSection, kKeys[i]);
        std::string own = settings.ReadSetting(section, kKeys[i]);
        *slots[i] = own.empty() ? fallback : own;
    }
    // Only an empty result gets the default; a stored "0" is kept.
    if (fields.count.empty()) fields.count = kDefaultCount;
    return fields;
}

bool SaveRememberedFields(const app::Settings& settings, int operationIndex, const RememberedFields& current) {
    std::string section = HistorySection(operationIndex);
    RememberedFields copy = current;
    auto slots = Slots(copy);
    bool saved = true;
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        // Compared with the own section only: a value that came from "His" is written the first
        // time it is saved.
        if (settings.ReadSetting(section, kKeys[i]) == *slots[i]) continue;
        if (!settings.WriteSetting(section, kKeys[i], *slots[i])) saved = false;
    }
    return saved;
}

std::vector<std::string> LoadExportFileList(const app::Settings& settings) {
    std::string section = HistorySection(kListExportOperation);
    // A damaged "Cnt" must not make the window read keys for minutes.
    int count = std::clamp(settings.ReadSettingInt(section, "Cnt", 0), 0, kMaxListedExportFiles);
    std::vector<std::string> names;
    for (int n = 1; n <= count; ++n) names.push_back(settings.ReadSetting(section, fmt::format("CsvFile_{}", n)));
    return names;
}

}  // namespace fendrel::ui
