#pragma once

#include <QString>
#include <QVariant>

#include <array>
#include <string_view>

namespace kelpo {

// A field's value as the text QVariant::toString() gives for it, or Null.
// Writers of long files read thousands of fields; most hold plain ASCII (a
// position, a name, a symbol number), which stays a view of the engine's bytes
// here instead of becoming a QString. Any other text is held as a QString, so
// that a writer can take the fast way for ASCII and the general one otherwise.
class FieldText {
  public:
    FieldText() = default;
    // Takes the text of a value (Null stays Null).
    static FieldText fromVariant(const QVariant &value);
    // Views UTF-8 bytes: ASCII stays a view, valid as long as the bytes are;
    // anything else becomes a QString.
    static FieldText fromUtf8(const char *data, qsizetype size);
    static FieldText fromInteger(qint64 value);
    static FieldText fromString(QString text);

    bool isNull() const { return kind_ == Kind::Null; }
    // ASCII text (an empty text counts): ascii() holds it.
    bool isAscii() const { return kind_ == Kind::Ascii || kind_ == Kind::Digits; }
    std::string_view ascii() const;
    // The text whatever it holds (empty for Null).
    QString toString() const;

  private:
    enum class Kind { Null, Ascii, Digits, Wide };
    Kind kind_ = Kind::Null;
    std::string_view view_;
    std::array<char, 24> digits_{};
    unsigned char digitCount_ = 0;
    QString wide_;
};

// True when every byte is below 0x80.
bool IsAscii(std::string_view bytes);

// ASCII text without the blanks at either end that QString::trimmed removes
// (blank, tab, line feed, vertical tab, form feed, carriage return).
std::string_view TrimmedAscii(std::string_view text);

} // namespace kelpo
