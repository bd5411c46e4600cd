#pragma once
// One entry of the pairing table: the ordered pair of chip types (the chip that started on the
// selected cell first) that a swap accepts without a match of three.
#include <cstddef>
#include <functional>

#include "board/model/BoardIngredient.h"

namespace Quorvane {

struct BombPair {
    BoardIngredient typeA = BoardIngredient::None;
    BoardIngredient typeB = BoardIngredient::None;

    // The order matters: (a, b) and (b, a) are two pairs.
    bool CompareTo(const BombPair& other) const { return CompareTo(other.typeA, other.typeB); }
    bool CompareTo(BoardIngredient a, BoardIngredient b) const { return typeA == a && typeB == b; }
    friend bool operator==(const BombPair& l, const BombPair& r) { return l.CompareTo(r); }

    // The sum of the two values: (a, b) and (b, a) share a bucket, equality tells them apart.
    std::size_t Hash() const {
        return static_cast<std::size_t>(static_cast<int>(typeA) + static_cast<int>(typeB));
    }
};

}  // namespace Quorvane

template <>
struct std::hash<Quorvane::BombPair> {
    std::size_t operator()(const Quorvane::BombPair& pair) const noexcept { return pair.Hash(); }
};
