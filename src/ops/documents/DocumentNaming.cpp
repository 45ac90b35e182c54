#include "ops/documents/DocumentNaming.h"

#include <array>
#include <climits>
#include <vector>

#include <fmt/printf.h>

#include "text/Gbk.h"
#include "text/StringHelpers.h"

namespace fendrel::ops::documents {
namespace {

// The rights bit that lets a user fetch the UI source files; it has no other use.
constexpr std::uint32_t kUiSourceDownload = 0x20000;
constexpr std::uint32_t kUiRequirementUpload = 0x8000;
constexpr std::uint32_t kUiArtworkUpload = 0x10000;

constexpr std::size_t kMaterialCodeBytes = 10;

constexpr const char* kNotLoggedIn = "  @★★★当前登录非法！";
constexpr const char* kMaterialCodeLength = "  @★★★【%s】物料代码非法——长度不等于10";
constexpr const char* kCodeAndType = "  @物料代码【%s】类型【%s】";
constexpr const char* kNotZip = "  @★★★文件后缀名非ZIP文件！";

// The extension of the file to fetch for each item of the single-file type selector; nullptr
// takes the link's extension.
constexpr std::array<const char*, 19> kSingleFileExtensions = {
    "pdf", "dxf", "pdf", "dxf", "pdf", "zip", "xlsx", "xlsx", "zip", "zip",
    "pdf", "zip", "zip", "zip", "zip", "zip", nullptr,  nullptr, "pdf",
};

bool LoggedIn(const NamingInputs& in) { return !in.uid.empty() && in.uid != "0"; }

/// The pieces of a name cut at every underscore (an empty piece after a final one dropped).
std::vector<std::string> SplitAtUnderscore(std::string_view name) {
    std::vector<std::string> pieces;
    text::SplitString(name, pieces, "_", 1);
    return pieces;
}

bool HasMaterialCodeLength(std::string_view code) { return text::GbkLength(code) == kMaterialCodeBytes; }

/// A record ID read from the start of `text`; nullopt for 0 and for values that "%d" cannot
/// write as themselves (a sign in front wraps to a huge number that would print negative).
std::optional<int> ReadRecordId(std::string_view text) {
    std::uint32_t id = text::ParseUnsigned(text, 10);
    if (id == 0 || id > static_cast<std::uint32_t>(INT_MAX)) return std::nullopt;
    return static_cast<int>(id);
}

// ---- uploads ------------------------------------------------------------------------------

std::string PcbUpload(const NamingInputs& in, std::string_view fileName, ILogSink& log) {
    std::string name = text::ReplaceAll(text::AsciiUpper(fileName), ".ZIP", "");
    auto pieces = SplitAtUnderscore(name);
    if (pieces.size() != 2) {
        log.AppendLog(fmt::sprintf("  @★★★【%s】ZIP文件格式非法——不含2个下划线", name));
        return {};
    }
    log.AppendLog(fmt::sprintf(kCodeAndType, pieces[0], pieces[1]));
    return fmt::sprintf("%s_%s_%s.zip", pieces[0], pieces[1], in.uid);
}

std::string DataSheetUpload(const NamingInputs& in, std::string_view fileName, ILogSink& log) {
    std::string name = text::Trim(text::AsciiUpper(fileName));
    if (!name.ends_with(".ZIP") && !name.ends_with("DOCX")) {
        log.AppendLog(fmt::sprintf("  @★★★文件后缀名非ZIP或者DOCX文件！【%s】-%s", name, name));
        return {};
    }
    name = text::ReplaceAll(text::ReplaceAll(name, ".ZIP", ""), ".DOCX", "");
    auto pieces = SplitAtUnderscore(name);
    if (pieces.size() != 2) {
        log.AppendLog(fmt::sprintf("  @★★★【%s】DOCX或ZIP文件格式非法——不含下划线[%d]", name,
                                   static_cast<int>(pieces.size())));
        return {};
    }
    const std::string& code = pieces[0];
    const std::string& type = pieces[1];
    if (!HasMaterialCodeLength(code)) {
        log.AppendLog(fmt::sprintf(kMaterialCodeLength, code));
        return {};
    }
    log.AppendLog(fmt::sprintf(kCodeAndType, code, type));
    // The type decides the kind of file the platform expects: the test tools come zipped, the
    // sheets themselves as documents.
    return fmt::sprintf(type == "3" ? "%s_%s_%s.zip" : "%s_%s_%s.docx", code, type, in.uid);
}

/// Upper-cased, trimmed, checked for ".ZIP" at the end and stripped of every ".ZIP"; nullopt
/// (logged) when the name does not end so.
std::optional<std::string> ZipStem(std::string_view fileName, ILogSink& log) {
    std::string name = text::Trim(text::AsciiUpper(fileName));
    if (!name.ends_with(".ZIP")) {
        log.AppendLog(kNotZip);
        return std::nullopt;
    }
    return text::ReplaceAll(name, ".ZIP", "");
}

std::string RecordUpload(const NamingInputs& in, std::string_view fileName, const char* idMessage,
                         ILogSink& log) {
    auto stem = ZipStem(fileName, log);
    if (!stem) return {};
    auto id = ReadRecordId(*stem);
    if (!id) {
        log.AppendLog(fmt::sprintf(idMessage, *stem));
        return {};
    }
    return fmt::sprintf("%d_%s.zip", *id, in.uid);
}

std::string UiUpload(const NamingInputs& in, std::string_view fileName, ILogSink& log) {
    auto stem = ZipStem(fileName, log);
    if (!stem) return {};
    auto pieces = SplitAtUnderscore(*stem);
    if (pieces.size() != 2) {
        log.AppendLog(fmt::sprintf("  @★★★【%s】ZIP文件格式非法——不含下划线", *stem));
        return {};
    }
    const std::string& code = pieces[0];
    const std::string& type = pieces[1];
    log.AppendLog(fmt::sprintf("  @★★★【%s-%s】", code, type));
    if (!HasMaterialCodeLength(code)) {
        log.AppendLog(fmt::sprintf(kMaterialCodeLength, code));
        return {};
    }
    // Requirement files come from the departments that ask for artwork, outputs and sources
    // from the artists; each has its own right.
    bool permitted = (type == "1" && (in.rights & kUiRequirementUpload) != 0) ||
                     ((type == "2" || type == "3") && (in.rights & kUiArtworkUpload) != 0);
    if (!permitted) {
        log.AppendLog(fmt::sprintf("  @★★★【%s_%s_%02X】操作非法", code, type, in.rights));
        return {};
    }
    return fmt::sprintf("%s_%s_%s.zip", code, type, in.uid);
}

// ---- downloads ----------------------------------------------------------------------------

const char* RecordIdMessage(int operation) {
    switch (operation) {
        case 18: return "  @★★★【%s】版本管理ID非法——是数字切大于0";
        case 22: return "  @★★★【%s】招标信息ID非法——是数字切大于0";
        case 25: return "  @★★★【%s】面试管理ID非法——是数字切大于0";
        case 27: return "  @★★★【%s】证书管理ID非法——是数字切大于0";
        default: return nullptr;
    }
}

/// The prepared file of a record: the code entry and every line of the number list use it.
std::string RecordDownloadName(const NamingInputs& in, int id) {
    switch (in.operation) {
        case 18: return fmt::sprintf("software_%d_%s.zip", id, in.uid);
        case 25: return fmt::sprintf("interview_%d_%s.zip", id, in.uid);
        case 27: return fmt::sprintf("server_%d_%s.zip", id, in.uid);
        case 22:
            if (in.typeIndex == 0) return fmt::sprintf("bid_%d_%s", id, in.uid) + ".zip";
            if (in.typeIndex == 2) return fmt::sprintf("bid_%d_%d_%s", id, 3, in.uid) + ".zip";
            return fmt::sprintf("bid_%d_%d_%s", id, in.typeIndex + 1, in.uid) + ".pdf";
        default: return {};
    }
}

std::string RecordDownload(const NamingInputs& in, ILogSink& log) {
    // An empty entry is no mistake: the run then works through the number list.
    if (in.code.empty()) return {};
    auto id = ReadRecordId(in.code);
    if (!id) {
        log.AppendLog(fmt::sprintf(RecordIdMessage(in.operation), in.code));
        return {};
    }
    return RecordDownloadName(in, *id);
}

std::string SingleFileDownload(const NamingInputs& in, std::string* localSaveName) {
    std::string extension;
    if (in.typeIndex >= 0 && in.typeIndex < static_cast<int>(kSingleFileExtensions.size())) {
        const char* fixed = kSingleFileExtensions[static_cast<std::size_t>(in.typeIndex)];
        extension = fixed ? fixed : in.linkExtension;
    }
    std::string stem = fmt::sprintf("%s_%d_%s", in.code, in.typeIndex, in.uid);
    if (localSaveName) {
        *localSaveName = stem;
        if (!in.linkName.empty()) *localSaveName += "_" + in.linkName;
        *localSaveName += "." + extension;
    }
    return stem + "." + extension;
}

std::string Download(const NamingInputs& in, ILogSink& log, std::string* localSaveName) {
    switch (in.operation) {
        case 14:
            if (!HasMaterialCodeLength(in.code)) {
                log.AppendLog(fmt::sprintf(kMaterialCodeLength, in.code));
                return {};
            }
            return fmt::sprintf("pcb_%s_%d_%s.zip", in.code, in.typeIndex + 1, in.uid);
        case 16:
            if (!HasMaterialCodeLength(in.code)) {
                log.AppendLog(fmt::sprintf(kMaterialCodeLength, in.code));
                return {};
            }
            if (in.typeIndex == 0 || in.typeIndex == 1)
                return fmt::sprintf("spec_%s_%d_%s.docx", in.code, in.typeIndex + 1, in.uid);
            if (in.typeIndex == 2) return fmt::sprintf("spec_%s_%d_%s.zip", in.code, 3, in.uid);
            return {};
        case 20:
            return fmt::sprintf("ui_%s_%d_%s.zip", in.code, in.typeIndex + 1, in.uid);
        case 28:
            return SingleFileDownload(in, localSaveName);
        default:
            return RecordDownload(in, log);
    }
}

bool IsTypedDocument(int operation) {
    return (operation >= 13 && operation <= 22) || (operation >= 24 && operation <= 28);
}

}  // namespace

NamingInputs NamingInputsOf(const OperationInputs& inputs) {
    return {.operation = inputs.operationIndex,
            .uid = inputs.identity.uid,
            .rights = inputs.identity.rights,
            .code = inputs.code,
            .typeIndex = inputs.typeIndex,
            .linkExtension = inputs.linkExtension,
            .linkName = inputs.linkName};
}

bool DownloadsByRecordId(int operation) { return RecordIdMessage(operation) != nullptr; }

std::string MakeRemoteName(const NamingInputs& in, std::string_view fileName, ILogSink& log,
                           std::string* localSaveName) {
    if (!IsTypedDocument(in.operation)) return {};
    // The UI download names the missing code before the missing login and has one check more;
    // the other operations test the login first.
    if (in.operation == 20) {
        if (in.code.empty()) {
            log.AppendLog("  @★★★物料代码不能为空");
            return {};
        }
        if (!LoggedIn(in)) {
            log.AppendLog(kNotLoggedIn);
            return {};
        }
        if (in.typeIndex == 2 && (in.rights & kUiSourceDownload) == 0) {
            log.AppendLog("  @★★★无法下载UI源文件！");
            return {};
        }
        return Download(in, log, localSaveName);
    }
    if (!LoggedIn(in)) {
        log.AppendLog(kNotLoggedIn);
        return {};
    }
    switch (in.operation) {
        case 13: return PcbUpload(in, fileName, log);
        case 15: return DataSheetUpload(in, fileName, log);
        case 17: return RecordUpload(in, fileName, "  @★★★【%s】文件名-版本管理对应的ID-是数字切大于0", log);
        case 19: return UiUpload(in, fileName, log);
        case 21: return RecordUpload(in, fileName, "  @★★★【%s】文件名-招标信息对应的ID-是数字切大于0", log);
        case 24: return RecordUpload(in, fileName, "  @★★★【%s】文件名-面试管理对应的ID-是数字切大于0", log);
        case 26: return RecordUpload(in, fileName, "  @★★★【%s】文件名-证书管理对应的ID-是数字切大于0", log);
        default: return Download(in, log, localSaveName);
    }
}

std::optional<std::string> NameForListLine(const NamingInputs& in, std::string_view line, ILogSink& log) {
    const char* message = RecordIdMessage(in.operation);
    if (!message) return std::nullopt;
    auto id = ReadRecordId(line);
    if (!id) {
        log.AppendLog(fmt::sprintf(message, std::string(line)));
        return std::nullopt;
    }
    return RecordDownloadName(in, *id);
}

}  // namespace fendrel::ops::documents
