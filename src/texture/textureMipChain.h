// SPDX-License-Identifier: MIT
// One texture as six RGBA levels, 32x32 down to 1x1, stored one after another.
#pragma once

#include <array>
#include <cstddef>

struct TextureMipChain {
    static constexpr int levelCount = 6;
    static constexpr int topSize = 32;             // texels per side of level 0
    static constexpr std::size_t byteCount = 5460; // 4096 + 1024 + 256 + 64 + 16 + 4

    static constexpr int levelSize(int level) { return topSize >> level; }
    static constexpr std::size_t levelOffset(int level)
    {
        std::size_t offset = 0;
        for (int l = 0; l < level; ++l)
            offset += std::size_t(levelSize(l)) * std::size_t(levelSize(l)) * 4;
        return offset;
    }

    unsigned char* level(int l) { return bytes.data() + levelOffset(l); }
    const unsigned char* level(int l) const { return bytes.data() + levelOffset(l); }
    // Texel (row, column) of a level: red, green, blue, alpha.
    unsigned char* texel(int l, int row, int column)
    {
        return level(l) + (std::size_t(row) * std::size_t(levelSize(l)) + std::size_t(column)) * 4;
    }
    const unsigned char* texel(int l, int row, int column) const
    {
        return level(l) + (std::size_t(row) * std::size_t(levelSize(l)) + std::size_t(column)) * 4;
    }

    std::array<unsigned char, byteCount> bytes{};
};

static_assert(TextureMipChain::levelOffset(TextureMipChain::levelCount) ==
                  TextureMipChain::byteCount,
              "the six levels fill the chain exactly");
