#pragma once

#include <QString>

namespace kelpo {

// A text as a PCX5 file can carry it, in Latin-1, the receiver software's
// code page: each run of characters outside Latin-1 is written in plain Latin
// letters where a rule exists (Greek, Cyrillic, Arabic, Hebrew, Korean,
// Chinese and the other scripts ICU's Any-Latin knows, then Latin-ASCII:
// "Морская звезда" gives "Morskaa zvezda", "Ναυάγιο" "Nauagio", "الشعاب"
// "alsh'ab"); a character still outside Latin-1 becomes "?". Control characters (tab, line ends)
// become blanks, so that a text never breaks its line or its columns.
QString PcxLatin1Text(const QString &text);

} // namespace kelpo
