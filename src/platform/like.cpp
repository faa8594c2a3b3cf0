#include "platform/like.h"

#include <QChar>

namespace kelpo {
namespace {

// Decodes one UTF-8 character at s[i], advancing i. Invalid bytes decode as themselves.
char32_t decode(std::string_view s, size_t &i)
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

void decodeFolded(std::string_view s, std::vector<char32_t> &out)
{
    out.clear();
    size_t i = 0;
    while (i < s.size())
        out.push_back(FoldCase(decode(s, i)));
}

} // namespace

char32_t FoldCase(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

LikePattern::LikePattern(std::string_view p)
{
    size_t i = 0;
    while (i < p.size()) {
        const char32_t c = decode(p, i);
        Token t;
        switch (c) {
        case '*':
            // Runs of stars are one star.
            if (!tokens_.empty() && tokens_.back().kind == Token::AnyRun)
                continue;
            t.kind = Token::AnyRun;
            break;
        case '?': t.kind = Token::AnyOne; break;
        case '#': t.kind = Token::Digit; break;
        case '[': {
            t.kind = Token::Set;
            bool closed = false;
            bool first = true;
            while (i < p.size()) {
                char32_t a = decode(p, i);
                if (a == ']') {
                    closed = true;
                    break;
                }
                if (first && a == '!') {
                    t.negated = true;
                    first = false;
                    continue;
                }
                first = false;
                a = FoldCase(a);
                char32_t b = a;
                // "a-z" is a range; a "-" first or last stands for itself.
                if (i + 1 < p.size() && p[i] == '-' && p[i + 1] != ']') {
                    ++i;
                    b = FoldCase(decode(p, i));
                }
                if (b < a)
                    std::swap(a, b);
                t.ranges.push_back({a, b});
            }
            if (!closed) {
                valid_ = false;
                return;
            }
            // "[]" stands for no character at all.
            if (t.ranges.empty() && !t.negated)
                continue;
            break;
        }
        default: t.ch = FoldCase(c); break;
        }
        tokens_.push_back(std::move(t));
    }
}

bool LikePattern::matchOne(const Token &t, char32_t c) const
{
    switch (t.kind) {
    case Token::Literal: return t.ch == c;
    case Token::AnyOne: return true;
    case Token::Digit: return c >= '0' && c <= '9';
    case Token::Set: {
        bool in = false;
        for (const Range &r : t.ranges)
            if (c >= r.lo && c <= r.hi) {
                in = true;
                break;
            }
        return in != t.negated;
    }
    case Token::AnyRun: return true;
    }
    return false;
}

template <typename Text>
bool LikePattern::walk(const Text &text, size_t nt) const
{
    // Every token but the star matches exactly one character, so the classic
    // backtrack-to-the-last-star walk is exact.
    size_t ti = 0, pi = 0;
    size_t starP = SIZE_MAX, starT = 0;
    const size_t np = tokens_.size();
    while (ti < nt) {
        if (pi < np && tokens_[pi].kind == Token::AnyRun) {
            starP = pi++;
            starT = ti;
        } else if (pi < np && matchOne(tokens_[pi], text(ti))) {
            ++pi;
            ++ti;
        } else if (starP != SIZE_MAX) {
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < np && tokens_[pi].kind == Token::AnyRun)
        ++pi;
    return pi == np;
}

bool LikePattern::matches(std::string_view utf8Text) const
{
    if (!valid_)
        return false;
    // Plain ASCII text, the usual case, is compared byte by byte as it stands.
    bool ascii = true;
    for (char c : utf8Text)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        return walk(
            [&](size_t i) {
                const char32_t c = static_cast<unsigned char>(utf8Text[i]);
                return (c >= 'A' && c <= 'Z') ? c + 32 : c;
            },
            utf8Text.size());
    }
    thread_local std::vector<char32_t> text;
    decodeFolded(utf8Text, text);
    return walk([&](size_t i) { return text[i]; }, text.size());
}

bool Like(std::string_view utf8Text, std::string_view utf8Pattern)
{
    return LikePattern(utf8Pattern).matches(utf8Text);
}

} // namespace kelpo

namespace kelpo {
std::string LikeLiteral(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '*' || c == '?' || c == '#' || c == '[') {
            out += '[';
            out += c;
            out += ']';
        } else {
            out += c;
        }
    }
    return out;
}
} // namespace kelpo
