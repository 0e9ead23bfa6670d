#pragma once
// The row of each number of a generated table, from its smallest number to
// its largest. An index files a row when its number is first asked for; the
// build refuses a number two rows share, which the index would only find then.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

template <const auto& krRows, auto kpNumber>
struct RowsByNumber {
  static constexpr size_t kcRows = std::size(krRows);
  static constexpr int32_t kSmallest = [] {
    int32_t n = krRows[0].*kpNumber;
    for (const auto& krRow : krRows) n = std::min<int32_t>(n, krRow.*kpNumber);
    return n;
  }();
  static constexpr int32_t kLargest = [] {
    int32_t n = krRows[0].*kpNumber;
    for (const auto& krRow : krRows) n = std::max<int32_t>(n, krRow.*kpNumber);
    return n;
  }();
  // The rows and the numbers' span fit the 16-bit table.
  static constexpr bool kfFits = kcRows < 0x7FFF && kLargest - kSmallest < 0x10000;
  static constexpr size_t kcSlots = kfFits ? static_cast<size_t>(kLargest - kSmallest) + 1 : 1;
  // By number from kSmallest: its row plus one (0: no row).
  static constexpr std::array<int16_t, kcSlots> kanRows = [] {
    std::array<int16_t, kcSlots> an{};
    if (kfFits)
      for (size_t i = 0; i < kcRows; ++i) an[static_cast<size_t>(krRows[i].*kpNumber - kSmallest)] = static_cast<int16_t>(i + 1);
    return an;
  }();
  static constexpr bool kfOneRowANumber = [] {
    size_t cFiled = 0;
    for (int16_t nRow : kanRows) cFiled += nRow != 0 ? 1 : 0;
    return cFiled == kcRows;
  }();

  // The row of number n, or -1.
  static int32_t RowOf(int32_t n) {
    if (n < kSmallest || n > kLargest) return -1;
    return static_cast<int32_t>(kanRows[static_cast<size_t>(n - kSmallest)]) - 1;
  }
};
