#include "platform/like.h"

#include "platform/text_order.h"

namespace kelpo {

char32_t FoldCase(char32_t c) { return FoldChar(c); }

LikePattern::LikePattern(std::string_view utf8Pattern)
{
    // The pattern's letters are compared in composed form, as the texts are.
    std::u32string p;
    ComposeText(utf8Pattern, p);
    size_t i = 0;
    while (i < p.size()) {
        const char32_t c = p[i++];
        Token t;
        switch (c) {
        case '*':
            // Runs of stars are one star.
            if (!tokens_.empty() && tokens_.back().kind == Token::AnyRun)
                continue;
            t.kind = Token::AnyRun;
            break;
        case '?':
            t.kind = Token::AnyOne;
            break;
        case '#':
            t.kind = Token::Digit;
            break;
        case '[': {
            t.kind = Token::Set;
            bool closed = false;
            bool first = true;
            while (i < p.size()) {
                char32_t a = p[i++];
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
                    b = FoldCase(p[i++]);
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
        default:
            t.ch = FoldCase(c);
            break;
        }
        tokens_.push_back(std::move(t));
    }
}

bool LikePattern::matchOne(const Token &t, char32_t c) const
{
    switch (t.kind) {
    case Token::Literal:
        return t.ch == c;
    case Token::AnyOne:
        return true;
    case Token::Digit:
        return c >= '0' && c <= '9';
    case Token::Set: {
        bool in = false;
        for (const Range &r : t.ranges)
            if (c >= r.lo && c <= r.hi) {
                in = true;
                break;
            }
        return in != t.negated;
    }
    case Token::AnyRun:
        return true;
    }
    return false;
}

template <typename Text> bool LikePattern::walk(const Text &text, size_t nt) const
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
    thread_local std::u32string text;
    FoldText(utf8Text, text);
    return walk([&](size_t i) { return text[i]; }, text.size());
}

bool Like(std::string_view utf8Text, std::string_view utf8Pattern)
{
    return LikePattern(utf8Pattern).matches(utf8Text);
}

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
