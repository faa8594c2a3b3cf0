#include "platform/text_order.h"

#include <QChar>

#include <algorithm>
#include <unordered_map>

namespace kelpo {
namespace {

// The non-ASCII characters whose folded form is ASCII, with that ASCII character.
struct AsciiFold {
    char32_t from;
    char to;
};
constexpr AsciiFold kAsciiFolds[] = {
    {0x017F, 's'},  // LATIN SMALL LETTER LONG S (case folding)
    {0x037E, ';'},  // GREEK QUESTION MARK (canonically the semicolon)
    {0x1FEF, '`'},  // GREEK VARIA (canonically the grave accent)
    {0x2018, '\''}, // LEFT SINGLE QUOTATION MARK: the notebook types it for '
    {0x2019, '\''}, // RIGHT SINGLE QUOTATION MARK
    {0x212A, 'k'},  // KELVIN SIGN (canonically K)
};

void decodeAll(std::string_view s, std::u32string &out)
{
    out.clear();
    size_t i = 0;
    while (i < s.size())
        out.push_back(DecodeUtf8(s, i));
}

QString textOf(const std::u32string &chars)
{
    QString text;
    text.reserve(qsizetype(chars.size()));
    for (char32_t c : chars) {
        if (QChar::requiresSurrogates(c)) {
            text.append(QChar(QChar::highSurrogate(c)));
            text.append(QChar(QChar::lowSurrogate(c)));
        } else {
            text.append(QChar(char16_t(c)));
        }
    }
    return text;
}

void appendUcs4(const QString &text, std::u32string &out)
{
    for (char32_t c : text.toUcs4())
        out.push_back(c);
}

// Letters without a decomposition that dictionaries file under plain letters.
const char *letterSpelling(char32_t c)
{
    switch (c) {
    case 0x00DF:
        return "ss"; // ß
    case 0x00E6:
        return "ae"; // æ
    case 0x0153:
        return "oe"; // œ
    case 0x00F8:
        return "o"; // ø
    case 0x0111:
        return "d"; // đ
    case 0x00F0:
        return "d"; // ð
    case 0x0142:
        return "l"; // ł
    case 0x00FE:
        return "th"; // þ
    case 0x0127:
        return "h"; // ħ
    case 0x0131:
        return "i"; // dotless i
    case 0x0167:
        return "t"; // ŧ
    default:
        return nullptr;
    }
}

// The letters of one folded character for the first level of the order: the
// character without accents or other marks, compatibility forms (ligatures,
// full-width letters) spelled out.
void appendPrimary(char32_t c, std::u32string &out, int depth = 0)
{
    if (c < 0x80) {
        out.push_back(c);
        return;
    }
    if (const char *spelled = letterSpelling(c)) {
        for (; *spelled; ++spelled)
            out.push_back(char32_t(*spelled));
        return;
    }
    if (QChar::isMark(c))
        return;
    if (depth < 4 && QChar::decompositionTag(c) != QChar::NoDecomposition) {
        const QString parts = QChar::decomposition(c);
        for (char32_t p : parts.toUcs4())
            appendPrimary(FoldChar(p), out, depth + 1);
        return;
    }
    out.push_back(c);
}

// What the rule needs to know of a non-ASCII character, worked out once per
// character and thread.
struct CharFacts {
    bool combines = false;     // may join the character before it when the text is composed
    bool changesAlone = false; // composing the character on its own changes it
    std::u32string composed;   // the character composed on its own, when it changes
    std::u32string primary;    // its letters for the first level of the order (for a folded character)
};

const CharFacts &factsOf(char32_t c)
{
    thread_local std::unordered_map<char32_t, CharFacts> known;
    const auto found = known.find(c);
    if (found != known.end())
        return found->second;
    CharFacts f;
    const bool jamo = (c >= 0x1100 && c < 0x1200) || (c >= 0xA960 && c < 0xA980) || (c >= 0xD7B0 && c < 0xD800);
    f.combines = c >= 0x300 && (jamo || QChar::combiningClass(c) != 0 || QChar::isMark(c));
    if (c >= 0x300 && QChar::decompositionTag(c) == QChar::Canonical) {
        const QString alone = textOf(std::u32string(1, c)).normalized(QString::NormalizationForm_C);
        appendUcs4(alone, f.composed);
        f.changesAlone = f.composed != std::u32string(1, c);
    }
    appendPrimary(c, f.primary);
    return known.emplace(c, std::move(f)).first->second;
}

void primaryOf(const std::u32string &folded, std::u32string &out)
{
    out.clear();
    for (char32_t c : folded) {
        if (c < 0x80)
            out.push_back(c);
        else
            out += factsOf(c).primary;
    }
}

int compareSequences(const std::u32string &a, const std::u32string &b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

inline unsigned char asciiLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

} // namespace

char32_t DecodeUtf8(std::string_view s, size_t &i)
{
    const unsigned char c0 = static_cast<unsigned char>(s[i++]);
    if (c0 < 0x80)
        return c0;
    int extra = 0;
    char32_t cp = 0;
    if ((c0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = c0 & 0x1F;
    } else if ((c0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = c0 & 0x0F;
    } else if ((c0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = c0 & 0x07;
    } else {
        return c0;
    }
    if (i + extra > s.size())
        return c0;
    for (int k = 0; k < extra; ++k) {
        const unsigned char cn = static_cast<unsigned char>(s[i + k]);
        if ((cn & 0xC0) != 0x80)
            return c0;
        cp = (cp << 6) | (cn & 0x3F);
    }
    i += extra;
    return cp;
}

char32_t FoldChar(char32_t c)
{
    if (c < 0x80)
        return asciiLower(static_cast<unsigned char>(c));
    if (c == 0x2018 || c == 0x2019)
        return '\'';
    return QChar::toCaseFolded(c);
}

void ComposeText(std::string_view utf8, std::u32string &out)
{
    decodeAll(utf8, out);
    // Plain and already composed text, the usual case, stays as it is. Without
    // any character that joins its neighbour, composing the text composes each
    // character on its own; otherwise the whole text is composed.
    bool changes = false;
    for (char32_t c : out) {
        if (c < 0x300)
            continue;
        const CharFacts &f = factsOf(c);
        if (f.combines) {
            const std::u32string chars = out;
            out.clear();
            // Built character by character: the UTF-8 reader would drop a leading U+FEFF.
            appendUcs4(textOf(chars).normalized(QString::NormalizationForm_C), out);
            return;
        }
        changes = changes || f.changesAlone;
    }
    if (!changes)
        return;
    thread_local std::u32string chars;
    chars.swap(out);
    out.clear();
    for (char32_t c : chars) {
        if (c >= 0x300 && factsOf(c).changesAlone)
            out += factsOf(c).composed;
        else
            out.push_back(c);
    }
}

void FoldText(std::string_view utf8, std::u32string &out)
{
    ComposeText(utf8, out);
    for (char32_t &c : out)
        c = FoldChar(c);
}

std::u32string FoldText(const QString &text)
{
    std::u32string out;
    const QByteArray utf8 = text.toUtf8();
    FoldText(std::string_view(utf8.constData(), size_t(utf8.size())), out);
    return out;
}

int CompareText(std::string_view a, std::string_view b)
{
    // Up to the first difference, a common start (equal bytes, or ASCII letters
    // differing in case only) files both texts alike; when that difference is
    // between two ASCII characters it decides at once, exactly as NOCASE does.
    // (An ASCII character never joins the character before it, and one followed
    // by accents still files under its letter.)
    const size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    while (i < n) {
        const unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) {
            if (ca >= 0x80 || cb >= 0x80)
                break;
            const unsigned char la = asciiLower(ca), lb = asciiLower(cb);
            if (la != lb)
                return la < lb ? -1 : 1;
        }
        ++i;
    }
    if (i == n) {
        const bool aMore = a.size() > n, bMore = b.size() > n;
        if (!aMore && !bMore)
            return 0;
        // The shorter text is a prefix: the longer comes after it unless what
        // follows is not plain ASCII (it might be accents that fold away).
        const unsigned char next = static_cast<unsigned char>(aMore ? a[n] : b[n]);
        if (next < 0x80)
            return aMore ? 1 : -1;
    }

    thread_local std::u32string fa, fb, pa, pb;
    FoldText(a, fa);
    FoldText(b, fb);
    if (fa == fb)
        return 0;
    primaryOf(fa, pa);
    primaryOf(fb, pb);
    if (const int c = compareSequences(pa, pb))
        return c;
    return compareSequences(fa, fb);
}

int CompareText(const QString &a, const QString &b)
{
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    return CompareText(std::string_view(ua.constData(), size_t(ua.size())),
                       std::string_view(ub.constData(), size_t(ub.size())));
}

QString AsciiKey(const QString &text)
{
    const std::u32string folded = FoldText(text);
    QString key;
    key.reserve(qsizetype(folded.size()));
    for (char32_t c : folded) {
        if (c >= 0x80)
            return QString();
        key.append(QChar(char16_t(c)));
    }
    if (key.isNull())
        key = QLatin1String(""); // the empty text has the empty key
    return key;
}

QString TextKeySql(const QString &column)
{
    QString sql = column;
    for (const AsciiFold &f : kAsciiFolds) {
        const QString to = f.to == '\'' ? QStringLiteral("''''") : QStringLiteral("'%1'").arg(QLatin1Char(f.to));
        sql = QStringLiteral("replace(%1, char(%2), %3)").arg(sql).arg(uint(f.from)).arg(to);
    }
    return sql;
}

QString SameTextCondition(const QString &column, const QString &text, QVariantList &params)
{
    const std::u32string folded = FoldText(text);
    QString start; // the folded text's leading ASCII characters
    for (char32_t c : folded) {
        if (c >= 0x80)
            break;
        start.append(QChar(char16_t(c)));
    }
    if (start.size() == qsizetype(folded.size())) {
        params << start;
        return TextKeySql(column) + QStringLiteral(" = ? COLLATE NOCASE");
    }
    params << text;
    const QString same = column + QStringLiteral(" = ? COLLATE KelpoText");
    if (start.isEmpty())
        return same;
    // Every text that is the same starts with those characters once keyed, so
    // the key index narrows the comparison to the keys that start so.
    QString after = start;
    after.back() = QChar(char16_t(after.back().unicode() + 1));
    params << start << after;
    return same + QStringLiteral(" AND %1 >= ? COLLATE NOCASE AND %1 < ? COLLATE NOCASE").arg(TextKeySql(column));
}

} // namespace kelpo
