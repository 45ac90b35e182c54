/*
 * Received bytes are kept in one string capped at kMaxBytes. SeekTo, NextLine and FillForSend all
 * share one read position, so line reads and raw reads carry on where the last one stopped.
 * NextLine splits the data on the line-end string given at construction.
 */
#include "ftp/OutputStream.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace nsFTP {

struct COutputStream::CPimpl {
    std::string lineEnd;
    std::string data;
    std::size_t readPosition = 0;
    std::string name;
};

COutputStream::COutputStream(std::string lineEnd, std::string streamName) : pimpl_(std::make_shared<CPimpl>()) {
    pimpl_->lineEnd = std::move(lineEnd);
    pimpl_->name = std::move(streamName);
}

bool COutputStream::NextLine(std::string& line) {
    CPimpl& p = *pimpl_;
    // An empty line end would match at the read position on every call and never move it. A
    // position beyond the data, which SeekTo can set, leaves nothing to read.
    if (p.lineEnd.empty() || p.readPosition > p.data.size()) return false;
    const std::size_t end = p.data.find(p.lineEnd, p.readPosition);
    if (end == std::string::npos) return false;
    // With data "a\r\nb" and line end "\r\n": end is 1, the line is "a", and the position moves to
    // 3.
    line.assign(p.data, p.readPosition, end - p.readPosition);
    p.readPosition = end + p.lineEnd.size();
    return true;
}

const std::string& COutputStream::Data() const { return pimpl_->data; }

std::string COutputStream::StreamName() const { return pimpl_->name; }

std::int64_t COutputStream::StreamSize() const { return static_cast<std::int64_t>(pimpl_->data.size()); }

void COutputStream::SeekTo(std::int64_t offset) { pimpl_->readPosition = offset < 0 ? 0 : static_cast<std::size_t>(offset); }

bool COutputStream::ConsumeReceived(const unsigned char* buffer, std::size_t count) {
    // Appends that would pass the cap are refused, so the size never exceeds kMaxBytes and this
    // subtraction cannot wrap.
    if (count > kMaxBytes - pimpl_->data.size()) return false;
    pimpl_->data.append(reinterpret_cast<const char*>(buffer), count);
    return true;
}

bool COutputStream::FillForSend(unsigned char* buffer, std::size_t capacity, std::size_t& count) {
    CPimpl& p = *pimpl_;
    // After SeekTo past the end, the available count is 0 rather than a wrapped difference, so the
    // call reports the end with count 0.
    const std::size_t available = p.readPosition < p.data.size() ? p.data.size() - p.readPosition : 0;
    count = std::min(capacity, available);
    if (count > 0) std::memcpy(buffer, p.data.data() + p.readPosition, count);
    p.readPosition += count;
    return true;
}

}  // namespace nsFTP
