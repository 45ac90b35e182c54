#include "ops/common/FileNameRules.h"

#include <fmt/printf.h>

#include "text/Gbk.h"
#include "text/StringHelpers.h"

namespace fendrel::ops {

std::vector<std::string> SplitFileNameFields(std::string_view name) {
    std::vector<std::string> fields;
    std::size_t doubleHash = name.find("##");
    if (doubleHash != std::string_view::npos && doubleHash > 0)
        text::SplitString(name, fields, "##", 2);
    else
        text::SplitString(name, fields, "_", 1);
    return fields;
}

std::string DrawingNumberFromFileName(std::string_view name, ILogSink& log) {
    std::vector<std::string> fields = SplitFileNameFields(name);
    if (fields.size() <= 4) {
        log.AppendLog(fmt::sprintf("-无效2【%s】", std::string(name)));
        return {};
    }
    if (fields[1].empty() && fields[2].empty()) {
        log.AppendLog(fmt::sprintf("-无效1【%s】", std::string(name)));
        return {};
    }
    std::string position = text::Trim(fields[1]);
    std::string number = text::Trim(fields[2]);
    if (!number.empty() && !position.empty())
        return text::GbkLength(number) == 10 ? position : number;
    return position.empty() ? number : position;
}

std::string FileNameFromListingLine(std::string_view entry) {
    std::vector<std::string> parts;
    if (text::SplitString(entry, parts, ":", 1) < 2) return {};
    const std::string& afterColon = parts[1];
    if (afterColon.size() <= 3) return {};
    std::string name = afterColon.substr(3);
    if (name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos) return {};
    return name;
}

}  // namespace fendrel::ops
