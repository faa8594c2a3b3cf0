#include "platform/field_text.h"

#include "platform/file_names.h"

#include <charconv>
#include <cstring>

namespace kelpo {

bool IsAscii(std::string_view bytes)
{
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    // Eight bytes at a time: any high bit marks a byte of 0x80 or more.
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    for (; p < end; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80)
            return false;
    return true;
}

namespace {
bool isBlankByte(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
} // namespace

std::string_view TrimmedAscii(std::string_view text)
{
    while (!text.empty() && isBlankByte(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlankByte(text.back()))
        text.remove_suffix(1);
    return text;
}

FieldText FieldText::fromVariant(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return fromInteger(value.toLongLong());
    return fromString(value.toString());
}

FieldText FieldText::fromUtf8(const char *data, qsizetype size)
{
    const std::string_view bytes(data ? data : "", size_t(size));
    if (!IsAscii(bytes))
        return fromString(TextFromUtf8(data, size));
    FieldText f;
    f.kind_ = Kind::Ascii;
    f.view_ = bytes;
    return f;
}

FieldText FieldText::fromInteger(qint64 value)
{
    FieldText f;
    f.kind_ = Kind::Digits;
    f.digitCount_ = static_cast<unsigned char>(
        std::to_chars(f.digits_.data(), f.digits_.data() + f.digits_.size(), value).ptr - f.digits_.data());
    return f;
}

FieldText FieldText::fromString(QString text)
{
    FieldText f;
    f.kind_ = Kind::Wide;
    f.wide_ = std::move(text);
    return f;
}

std::string_view FieldText::ascii() const
{
    switch (kind_) {
    case Kind::Ascii:
        return view_;
    case Kind::Digits:
        return {digits_.data(), digitCount_};
    default:
        return {};
    }
}

QString FieldText::toString() const
{
    switch (kind_) {
    case Kind::Ascii:
    case Kind::Digits: {
        const std::string_view a = ascii();
        return QString::fromLatin1(a.data(), qsizetype(a.size()));
    }
    case Kind::Wide:
        return wide_;
    default:
        return {};
    }
}

} // namespace kelpo
