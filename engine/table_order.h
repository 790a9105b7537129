#pragma once

#include <cstddef>
#include <type_traits>

namespace zerandi {

// For static_assert on a constexpr table indexed by an enum: true when entry
// i names enum value i, for every entry.
template <typename Table, typename Entry, typename Enum>
constexpr bool InEnumOrder(const Table& table, Enum Entry::*key) {
    static_assert(std::is_enum_v<Enum>);
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].*key != static_cast<Enum>(i)) return false;
    return true;
}

}  // namespace zerandi
