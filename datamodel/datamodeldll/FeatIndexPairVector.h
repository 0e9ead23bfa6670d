#pragma once
// The components of a setting identifier: (feature, item index) pairs, kept
// in place up to kInlineCapacity and on the heap beyond. Nearly every path is
// that short, so making, copying and dropping an identifier allocates
// nothing. A vector's interface as far as identifiers use it; iterators are
// pointers and, as a vector's, any growth invalidates them.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

#include "DataModelIds.h"
#include "HubmodelExport.h"

using SimpleLovItemIdType = int16_t;

class HUBMODEL_API FeatIndexPairVector {
 public:
  using value_type = std::pair<DataModelIds::tagFeatureEnum, SimpleLovItemIdType>;
  using size_type = size_t;
  using difference_type = std::ptrdiff_t;
  using reference = value_type&;
  using const_reference = const value_type&;
  using pointer = value_type*;
  using const_pointer = const value_type*;
  using iterator = value_type*;
  using const_iterator = const value_type*;
  using reverse_iterator = std::reverse_iterator<iterator>;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;
  static constexpr size_t kInlineCapacity = 4;

  FeatIndexPairVector() noexcept {}
  FeatIndexPairVector(const_iterator itFirst, const_iterator itLast);
  // Up to kInlineCapacity pairs, a copy or move is one fixed-size copy of
  // the places: identifiers are copied into every set and notification.
  FeatIndexPairVector(const FeatIndexPairVector& kroOther) : m_c(kroOther.m_c) {
    if (kroOther.IsInline()) CopyPlaces(kroOther);
    else CopyToHeap(kroOther);
  }
  FeatIndexPairVector(FeatIndexPairVector&& rroOther) noexcept : m_c(rroOther.m_c) {
    if (rroOther.IsInline()) CopyPlaces(rroOther);
    else StealHeap(rroOther);
    rroOther.m_c = 0;
  }
  FeatIndexPairVector& operator=(const FeatIndexPairVector& kroOther);
  FeatIndexPairVector& operator=(FeatIndexPairVector&& rroOther) noexcept;
  ~FeatIndexPairVector();

  iterator begin() noexcept { return m_p; }
  const_iterator begin() const noexcept { return m_p; }
  const_iterator cbegin() const noexcept { return m_p; }
  iterator end() noexcept { return m_p + m_c; }
  const_iterator end() const noexcept { return m_p + m_c; }
  const_iterator cend() const noexcept { return m_p + m_c; }
  reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
  const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
  reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
  const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }

  size_t size() const noexcept { return m_c; }
  bool empty() const noexcept { return m_c == 0; }
  size_t capacity() const noexcept { return m_cap; }
  value_type* data() noexcept { return m_p; }
  const value_type* data() const noexcept { return m_p; }
  value_type& operator[](size_t i) { return m_p[i]; }
  const value_type& operator[](size_t i) const { return m_p[i]; }
  value_type& front() { return m_p[0]; }
  const value_type& front() const { return m_p[0]; }
  value_type& back() { return m_p[m_c - 1]; }
  const value_type& back() const { return m_p[m_c - 1]; }

  void reserve(size_t cCapacity) {
    if (cCapacity > m_cap) Grow(cCapacity);
  }
  void clear() noexcept { m_c = 0; }
  void pop_back() noexcept { --m_c; }
  void push_back(const value_type& kro) {
    if (m_c == m_cap) GrowAndAppend(kro);
    else m_p[m_c++] = kro;
  }
  void emplace_back(DataModelIds::tagFeatureEnum eFeature, SimpleLovItemIdType sIndex) {
    push_back(value_type(eFeature, sIndex));
  }
  // The range may lie in this vector itself.
  iterator insert(const_iterator itPosition, const_iterator itFirst, const_iterator itLast);
  void assign(const_iterator itFirst, const_iterator itLast);
  void swap(FeatIndexPairVector& roOther) noexcept;

  bool operator==(const FeatIndexPairVector& kroOther) const;
  bool operator!=(const FeatIndexPairVector& kroOther) const { return !(*this == kroOther); }
  // Lexicographic, feature before index in each pair.
  bool operator<(const FeatIndexPairVector& kroOther) const;

 private:
  bool IsInline() const { return m_p == m_a; }
  // All places, used or not (each starts as a zero pair): a constant size
  // the compiler copies in a few moves.
  void CopyPlaces(const FeatIndexPairVector& kroOther) noexcept {
    for (size_t i = 0; i < kInlineCapacity; ++i) m_a[i] = kroOther.m_a[i];
  }
  // The other's pairs are on the heap; they stay in place here if they fit.
  void CopyToHeap(const FeatIndexPairVector& kroOther);
  void StealHeap(FeatIndexPairVector& roOther) noexcept {
    m_p = roOther.m_p;
    m_cap = roOther.m_cap;
    roOther.m_p = roOther.m_a;
    roOther.m_cap = kInlineCapacity;
  }
  void Grow(size_t cAtLeast);
  void GrowAndAppend(const value_type& kro);

  value_type* m_p = m_a;
  uint32_t m_c = 0;
  uint32_t m_cap = kInlineCapacity;
  value_type m_a[kInlineCapacity];
};

// The order of two identifier paths: pair by pair, the feature first, then
// the item index; a proper prefix orders first. In line: ordered sets of
// identifiers compare a dozen times per insertion.
struct SettingIdComponentsLessThan {
  bool operator()(const FeatIndexPairVector& krvA, const FeatIndexPairVector& krvB) const noexcept {
    const FeatIndexPairVector::value_type* kpA = krvA.data();
    const FeatIndexPairVector::value_type* kpB = krvB.data();
    const size_t cA = krvA.size(), cB = krvB.size();
    for (size_t i = 0, c = cA < cB ? cA : cB; i < c; ++i) {
      if (kpA[i].first != kpB[i].first) return kpA[i].first < kpB[i].first;
      if (kpA[i].second != kpB[i].second) return kpA[i].second < kpB[i].second;
    }
    return cA < cB;
  }
};
