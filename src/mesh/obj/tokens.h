// SPDX-License-Identifier: MIT
// The one rule that cuts OBJ text into tokens, shared by face lines and splitTokens.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Hands out the tokens of `text` one at a time, cut at the characters for which `isDelimiter`
// holds. A run of delimiters separates two tokens once; a delimiter at the very start yields one
// empty first token; delimiters at the end yield none.
template <class IsDelimiter> class Tokens {
public:
    Tokens(std::string_view text, IsDelimiter isDelimiter)
        : at_(text.data()), end_(text.data() + text.size()), isDelimiter_(isDelimiter)
    {
    }

    // The next token, or false when the text has none left.
    bool next(std::string_view& token)
    {
        if (at_ == end_)
            return false;
        const char* const start = at_;
        while (at_ < end_ && !isDelimiter_(*at_))
            ++at_;
        token = std::string_view(start, std::size_t(at_ - start));
        while (at_ < end_ && isDelimiter_(*at_))
            ++at_;
        return true;
    }

private:
    const char* at_;
    const char* end_;
    IsDelimiter isDelimiter_;
};

// Splits text at the characters of `delimiters` by the same rule as Tokens.
std::vector<std::string> splitTokens(const std::string& text, const std::string& delimiters);
