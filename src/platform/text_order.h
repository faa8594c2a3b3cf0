#pragma once

#include <QString>
#include <QVariantList>

#include <string>
#include <string_view>

namespace kelpo {

// How the Books compare user text: the order of every list and the sameness of
// every name, in one rule shared by the Like comparison, the collation that
// every connection registers and the program's own comparisons.
//
// Sameness. Two texts are the same text when their folded forms are equal: the
// text in canonical composed form (an accented letter typed as one character or
// as a letter and a combining accent is one letter), each character case-folded
// (Unicode simple case folding: "North" and "NORTH", the Kelvin sign and K,
// capital and small sharp s), and the typographic apostrophes ‘ and ’ read as '.
// Accents distinguish ("Cafe" is not "Café"), and ß is not "ss".
//
// Order. Dictionary order: first by the letters alone, ignoring case and
// accents (é, è, ê sort with e; ß as ss, æ as ae, ø as o), then by the folded
// texts, so that "cafe" < "Café" < "cafes". On plain ASCII text the order is
// exactly SQLite's NOCASE (ASCII case folded, then byte order), so a NOCASE
// index gives the very same order and the same matches for ASCII-only text.

// The collation name every Book connection registers (statements write
// "COLLATE KelpoText"). Nothing stored in a Book names it.
inline constexpr const char *kTextCollation = "KelpoText";

// Decodes one UTF-8 character at s[i] and advances i; invalid bytes stand for themselves.
char32_t DecodeUtf8(std::string_view s, size_t &i);

// One character folded for sameness: case-folded, ‘ and ’ read as '.
char32_t FoldChar(char32_t c);

// The characters of a text in canonical composed form (NFC).
void ComposeText(std::string_view utf8, std::u32string &out);

// The folded form of a text (see above): two texts are the same exactly when
// their folded forms are equal.
void FoldText(std::string_view utf8, std::u32string &out);
std::u32string FoldText(const QString &text);

// The order of user text: negative, zero (the same text) or positive.
int CompareText(std::string_view utf8a, std::string_view utf8b);
int CompareText(const QString &a, const QString &b);
inline bool SameText(const QString &a, const QString &b) { return CompareText(a, b) == 0; }

// For a text whose folded form is plain ASCII, the ASCII text it is the same
// as; an empty optional-like result (isNull) otherwise. Such texts are matched
// through NOCASE indexes on the column's key (see TextKeySql).
QString AsciiKey(const QString &text);

// An SQL expression of built-in functions only that turns a column's text into
// its ASCII key: the few non-ASCII characters that fold to ASCII ones (the
// Kelvin sign, long s, the typographic apostrophes, two Greek punctuation
// marks) are replaced by them. For a text with an ASCII key k, the rows whose
// text is the same are exactly those whose key equals k under NOCASE, so an
// index on the key answers the comparison. Indexes stored in a Book may use it:
// any SQLite tool evaluates it.
QString TextKeySql(const QString &column);

// The condition "column is the same text as `text`", its values appended to
// params: the column's key compared under NOCASE when the text has an ASCII
// key (an index on the key answers it), else the column under KelpoText,
// narrowed through the key to the texts that start with the same ASCII letters.
QString SameTextCondition(const QString &column, const QString &text, QVariantList &params);

} // namespace kelpo
