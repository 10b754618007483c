#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace framework {

namespace detail {
template <class T> struct IsSharedPtr : std::false_type {};
template <class U> struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};
template <class T> struct IsUniquePtr : std::false_type {};
template <class U> struct IsUniquePtr<std::unique_ptr<U>> : std::true_type {};
} // namespace detail

// List helpers; random positions come from the engine's shared generator, whose integer
// ranges exclude their upper bound. Lookups answer null (or nothing) instead of failing.
class IListExtension {
public:
  template <class T, class Predicate> static T* Find(std::vector<T>& list, Predicate predicate) {
    for (auto& item : list) {
      if (predicate(item)) return &item;
    }
    return nullptr;
  }
  template <class T, class Predicate> static const T* Find(const std::vector<T>& list, Predicate predicate) {
    for (const auto& item : list) {
      if (predicate(item)) return &item;
    }
    return nullptr;
  }

  // Null for an empty list.
  template <class T> static T* Last(std::vector<T>& list) { return list.empty() ? nullptr : &list.back(); }

  template <class T> static std::optional<T> Pop(std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    T item = std::move(list.back());
    list.pop_back();
    return item;
  }

  // The element at index modulo the count; a negative index wraps backwards (-1 is the last).
  // Null for an empty list, where the modulo has no answer.
  template <class T> static T* NextItemClosedLoop(std::vector<T>& list, long long index) {
    if (list.empty()) return nullptr;
    const auto count = static_cast<long long>(list.size());
    long long position = index % count;
    if (position < 0) position += count;
    return &list[static_cast<std::size_t>(position)];
  }

  // An element at Random::Range(0, count); null when empty.
  template <class T> static T* RandomElement(std::vector<T>& list) {
    if (list.empty()) return nullptr;
    return &list[static_cast<std::size_t>(engine::Random::Range(0, CountOf(list)))];
  }
  template <class T> static const T* RandomElement(const std::vector<T>& list) {
    if (list.empty()) return nullptr;
    return &list[static_cast<std::size_t>(engine::Random::Range(0, CountOf(list)))];
  }
  // Any sequence: counted first, then walked to the drawn position; a copy of that element.
  template <std::ranges::forward_range R>
  requires(!std::is_same_v<std::remove_cvref_t<R>, std::vector<std::ranges::range_value_t<R>>>) static std::optional<
      std::ranges::range_value_t<R>> RandomElement(R&& sequence) {
    const auto count = std::ranges::distance(sequence);
    if (count <= 0) return std::nullopt;
    auto it = std::ranges::begin(sequence);
    std::ranges::advance(it, engine::Random::Range(0, ClampCount(count)));
    return *it;
  }

  // n elements (fewer when the list is shorter): each element draws a key in
  // Range(-99999, 99999), the list is stably sorted by key and the first n are taken.
  template <class T> static std::vector<T> GetRandomElements(const std::vector<T>& list, int n) {
    std::vector<std::pair<int, std::size_t>> keyed;
    keyed.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
      keyed.emplace_back(engine::Random::Range(-99999, 99999), i);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> out;
    const std::size_t take = n <= 0 ? 0 : std::min(keyed.size(), static_cast<std::size_t>(n));
    out.reserve(take);
    for (std::size_t i = 0; i < take; ++i)
      out.push_back(list[keyed[i].second]);
    return out;
  }

  // In place: element i swaps with Range(i, count) for i from 0 to count - 2.
  template <class T> static void Shuffle(std::vector<T>& list) {
    const int count = CountOf(list);
    for (int i = 0; i < count - 1; ++i) {
      using std::swap;
      swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(engine::Random::Range(i, count))]);
    }
  }

  // In place over [start, end]: element i swaps with Range(i, end + 1) for i from start to
  // end - 1. Throws std::invalid_argument unless 0 <= start <= end < count.
  template <class T> static void ShuffleRange(std::vector<T>& list, int start, int end) {
    if (start < 0 || start > end || end >= CountOf(list)) {
      throw std::invalid_argument("ShuffleRange: need 0 <= start <= end < count, got start " + std::to_string(start) +
                                  ", end " + std::to_string(end) + ", count " + std::to_string(list.size()));
    }
    for (int i = start; i < end; ++i) {
      using std::swap;
      swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(engine::Random::Range(i, end + 1))]);
    }
  }

  // Each element's own copy: pointed-to objects are copied too, so the clone shares nothing.
  template <class T> static std::vector<T> Clone(const std::vector<T>& list) {
    std::vector<T> out;
    out.reserve(list.size());
    for (const auto& item : list) {
      if constexpr (detail::IsSharedPtr<T>::value) {
        using U = typename T::element_type;
        out.push_back(item ? std::make_shared<U>(*item) : nullptr);
      } else if constexpr (detail::IsUniquePtr<T>::value) {
        using U = typename T::element_type;
        out.push_back(item ? std::make_unique<U>(*item) : nullptr);
      } else {
        out.push_back(item);
      }
    }
    return out;
  }

  // Every position back to its empty value (null for pointers).
  template <class T> static void CleanUp(std::vector<T>& list) {
    for (auto& item : list)
      item = T{};
  }

  // True when every element of `list` is also in `other`.
  template <class T> static bool IsSubsetOf(const std::vector<T>& list, const std::vector<T>& other) {
    for (const auto& item : list) {
      if (std::find(other.begin(), other.end(), item) == other.end()) return false;
    }
    return true;
  }

private:
  template <class T> static int CountOf(const std::vector<T>& list) { return ClampCount(list.size()); }
  template <class N> static int ClampCount(N count) {
    constexpr auto kMax = static_cast<unsigned long long>(std::numeric_limits<int>::max());
    return static_cast<unsigned long long>(count) > kMax ? std::numeric_limits<int>::max() : static_cast<int>(count);
  }
};

} // namespace framework
