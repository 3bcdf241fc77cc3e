// SPDX-License-Identifier: MIT
#include "mesh/obj/tokens.h"

std::vector<std::string> splitTokens(const std::string& text, const std::string& delimiters)
{
    const auto isDelimiter = [&delimiters](char c) {
        return delimiters.find(c) != std::string::npos;
    };
    // Cutting "/a//b/" at "/" gives "", "a" and "b"; empty text gives an empty list.
    Tokens tokens(text, isDelimiter);
    std::vector<std::string> result;
    std::string_view token;
    // Each token only points into text, so the result keeps its own copies.
    while (tokens.next(token))
        result.emplace_back(token);
    return result;
}
