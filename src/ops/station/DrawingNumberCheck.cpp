/*
 * Reports pairs of files directly in the input folder whose names give the same drawing number,
 * first among the DXF files and then among the PDF files, writing each pair to both the error log
 * and the run log. One DrawingNumberReader serves both passes, so each name is read once per run.
 */
#include "ops/station/DrawingNumberCheck.h"

#include <fmt/printf.h>

#include "ops/station/DrawingNumberGroups.h"
#include "ops/station/StationRun.h"

namespace fendrel::ops::station {
namespace {

// One pass over the files of one type; files of different types are never paired.
void CheckLocalDrawingNumbers(const std::string& folder, const std::string& type, DrawingNumberReader& numberOf,
                              RunContext& run) {
    run.AppendLog("  @遍历文件类型：【" + type + "】");
    const std::vector<LocalFile> files = LocalFiles(folder, "*." + type);
    if (files.empty()) {
        run.AppendLog("  @【" + folder + "】没有发现【" + type + "】文件！");
        return;
    }
    // The text names DXF in both passes.
    run.AppendLog(fmt::sprintf("  @目录下有【%d】个DXF文件", static_cast<int>(files.size())));
    std::vector<std::string> numbers;
    // numbers[i] is the number of files[i], so each index pair names both the shared number and
    // the two files.
    for (const LocalFile& file : files) numbers.push_back(numberOf(file.name));
    // Three files of one number give three pairs, (a,b), (a,c) and (b,c), so each of them is
    // logged.
    const std::vector<IndexPair> pairs = PairsWithEqualNumbers(numbers);
    for (const IndexPair& pair : pairs) {
        std::string line = fmt::sprintf("  @【" + type + "】文件图号【%s】文件名【%s】【%s】一样", numbers[pair.first],
                                        files[pair.first].name, files[pair.second].name);
        run.AppendErrorLog(line);
        run.AppendLog(line);
    }
    if (pairs.empty()) run.AppendLog("  @【" + type + "】文件图号未发现一样的！");
}

}  // namespace

void RunDrawingNumberCheck(const OperationInputs& inputs, RunContext& run) {
    RunBanners banners(run);
    DrawingNumberReader numberOf(run);
    for (const char* type : {"DXF", "PDF"}) {
        // Checked before each type, so a stop during the DXF pass skips the PDF pass.
        if (StoppedHere(run)) return;
        CheckLocalDrawingNumbers(inputs.inputFolder, type, numberOf, run);
    }
}

Launcher DrawingNumberCheckLauncher() { return StationLauncher("", ProjectFolder::Unused, RunDrawingNumberCheck); }

}  // namespace fendrel::ops::station
