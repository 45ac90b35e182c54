#pragma once
// How far the running transfer of a run has come, and the text the window shows for it.
#include <cstdint>
#include <string>

namespace fendrel::ops {

struct TransferProgress {
    int fileNumber = 0;          ///< k of "file k of n", from 1; 0 when not counted
    int fileCount = 0;           ///< n; a run that moves one file (or does not say) shows no "k/n"
    std::string name;            ///< the file's name, without its folder
    std::int64_t done = 0;       ///< bytes moved so far
    std::int64_t total = -1;     ///< the file's size; -1 when the server did not tell it
    double bytesPerSecond = 0;   ///< 0 while nothing has been measured
};

/// "k/n 名称 45% 12.3 MB/s 剩余 00:12": the file of the run ("k/n " only for a run of several
/// files), its name (shortened when long, control characters escaped), how far in percent (the
/// bytes so far when the size is not known), the speed and the time left. Speed and time left
/// are left out while nothing has been measured, the time left also when the size is unknown.
std::string ProgressText(const TransferProgress& progress);

/// 0 to 100; -1 when the size is not known.
int ProgressPercent(const TransferProgress& progress);

/// "512 B/s", "12.3 KB/s", "12.3 MB/s", "1.2 GB/s" (units of 1024).
std::string RateText(double bytesPerSecond);

/// "512 B", "12.3 KB", "12.3 MB", "1.2 GB".
std::string SizeText(std::int64_t bytes);

/// "mm:ss", or "h:mm:ss" from an hour on.
std::string DurationText(std::int64_t seconds);

}  // namespace fendrel::ops
