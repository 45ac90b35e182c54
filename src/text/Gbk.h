#pragma once
// Conversion between the program's UTF-8 text and GBK (code page 936), the encoding that the
// company's servers, settings files and exports use. Every rule that counts "bytes" of a name
// counts the bytes of its GBK form.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fendrel::text {

/// UTF-8 to GBK; nullopt when the text is not valid UTF-8 or has a character GBK lacks.
std::optional<std::string> Utf8ToGbk(std::string_view utf8);

/// GBK to UTF-8; nullopt when the bytes are not valid GBK.
std::optional<std::string> GbkToUtf8(std::string_view gbk);

/// Length in bytes of the GBK form. Text without a GBK form counts its UTF-8 bytes, so a
/// length limit still applies to it (the conversion fails later, where it is reported).
std::size_t GbkLength(std::string_view utf8);

/// The first `bytes` bytes of the GBK form (the whole form when it is shorter). Text without a
/// GBK form is cut from its UTF-8 bytes instead.
std::string GbkBytePrefix(std::string_view utf8, std::size_t bytes);

/// True when the text is valid UTF-8.
bool IsValidUtf8(std::string_view text);

}  // namespace fendrel::text
