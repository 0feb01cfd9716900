#pragma once
// A stable sort that takes no memory of its own, for the short lists sorted every frame
// (std::stable_sort takes a buffer from the heap each time). Quadratic: keep it to short lists.
#include <iterator>
#include <utility>

namespace engine {

template <typename It, typename Less>
void StableSortSmall(It first, It last, Less less) {
  for (It i = first; i != last; ++i)
    for (It j = i; j != first && less(*j, *std::prev(j)); --j) std::iter_swap(j, std::prev(j));
}

}  // namespace engine
