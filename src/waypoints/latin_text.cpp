#include "waypoints/latin_text.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace kelpo {

namespace {

// One transliterator per thread: making one reads ICU's rules, which takes
// far longer than using it.
icu::Transliterator *toLatin()
{
    thread_local std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> t(
            icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(t) : nullptr;
    }();
    return transliterator.get();
}

bool outsideLatin1(QChar c) { return c.unicode() > 0xff; }

QString transliterated(QStringView run)
{
    icu::Transliterator *t = toLatin();
    if (!t)
        return QString(run.size(), QLatin1Char('?'));
    icu::UnicodeString text(reinterpret_cast<const char16_t *>(run.utf16()), int32_t(run.size()));
    t->transliterate(text);
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace

QString PcxLatin1Text(const QString &text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (!outsideLatin1(text.at(i))) {
            out += text.at(i++);
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && outsideLatin1(text.at(end)))
            ++end;
        out += transliterated(QStringView(text).mid(i, end - i));
        i = end;
    }
    QString latin;
    latin.reserve(out.size());
    for (qsizetype j = 0; j < out.size(); ++j) {
        const QChar c = out.at(j);
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            latin += QLatin1Char(' ');
        } else if (c.category() == QChar::Letter_Modifier) {
            latin += QLatin1Char('\''); // the ayn and hamza of a transliteration
        } else if (outsideLatin1(c)) {
            latin += QLatin1Char('?');
            if (c.isHighSurrogate() && j + 1 < out.size() && out.at(j + 1).isLowSurrogate())
                ++j; // one "?" for one character
        } else {
            latin += c;
        }
    }
    return latin;
}

} // namespace kelpo
