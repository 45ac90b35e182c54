#pragma once
// The representation type of a transfer (the argument of TYPE).

namespace nsFTP {

class TransferRepresentation {
public:
    enum class Type : int { Ascii = 0, Ebcdic = 1, Image = 2, Local = 3 };
    enum class Format : int { None = 0, NonPrint = 1, Telnet = 2, CarriageControl = 3 };

    constexpr explicit TransferRepresentation(Type type, Format format = Format::None)
        : type_(type), format_(format) {}

    constexpr Type GetType() const { return type_; }
    constexpr Format GetFormat() const { return format_; }
    constexpr bool operator==(const TransferRepresentation&) const = default;

    /// Files travel as image, listings as ASCII.
    static constexpr TransferRepresentation Image() { return TransferRepresentation(Type::Image); }
    static constexpr TransferRepresentation Ascii() { return TransferRepresentation(Type::Ascii); }

private:
    Type type_;
    Format format_;
};

}  // namespace nsFTP
