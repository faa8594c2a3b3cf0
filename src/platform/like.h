#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelpo {

// The Like comparison of the classic desktop database: "*" any run of
// characters, "?" one character, "#" one digit, "[abc]", "[a-z]" and "[!abc]"
// character lists (a "*", "?" or "#" inside brackets stands for itself).
// Characters are compared by the Books' one rule of sameness (text_order.h):
// case-insensitively, composed accents, ‘ and ’ as '. Texts are UTF-8. An
// unclosed "[" makes the pattern invalid.
class LikePattern {
  public:
    // Compiles the pattern; valid() is false for an invalid pattern.
    explicit LikePattern(std::string_view utf8Pattern);
    bool valid() const { return valid_; }
    bool matches(std::string_view utf8Text) const;

  private:
    struct Range {
        char32_t lo, hi;
    };
    struct Token {
        enum Kind { Literal, AnyRun, AnyOne, Digit, Set } kind = Literal;
        char32_t ch = 0;
        bool negated = false;
        std::vector<Range> ranges;
    };
    bool matchOne(const Token &t, char32_t c) const;
    template <typename Text> bool walk(const Text &text, size_t length) const;
    std::vector<Token> tokens_;
    bool valid_ = true;
};

// Convenience for one comparison.
bool Like(std::string_view utf8Text, std::string_view utf8Pattern);

// Folds a character for comparison: FoldChar of text_order.h.
char32_t FoldCase(char32_t c);

// A Like pattern that matches exactly the texts that are the same as the given
// text (SameText): every wildcard character is put in brackets so that it
// stands for itself.
std::string LikeLiteral(std::string_view utf8Text);

} // namespace kelpo
