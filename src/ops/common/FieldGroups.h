#pragma once
// The window's input fields as groups: what an operation's selection enables, and what its
// parameter check reads.
namespace fendrel::ops::fields {
inline constexpr unsigned kInputFolder = 1u << 0;   ///< 1011 with buttons 1009 and 1016
inline constexpr unsigned kOutputFolder = 1u << 1;  ///< 1012 with buttons 1010 and 1017
inline constexpr unsigned kCode = 1u << 2;          ///< 1007 with caption 1029
inline constexpr unsigned kNumberList = 1u << 3;    ///< 1008 with caption 1030
inline constexpr unsigned kCount = 1u << 4;         ///< 1033
inline constexpr unsigned kFileType = 1u << 5;      ///< 1001
inline constexpr unsigned kMode = 1u << 6;          ///< 1031
inline constexpr unsigned kTypeSelector = 1u << 7;  ///< 1035
}  // namespace fendrel::ops::fields
