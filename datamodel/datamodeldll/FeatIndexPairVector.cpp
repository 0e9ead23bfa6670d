#include "FeatIndexPairVector.h"

#include <algorithm>

FeatIndexPairVector::FeatIndexPairVector(const_iterator itFirst, const_iterator itLast) { assign(itFirst, itLast); }

void FeatIndexPairVector::CopyToHeap(const FeatIndexPairVector& kroOther) {
  m_c = 0;
  assign(kroOther.begin(), kroOther.end());
}

FeatIndexPairVector& FeatIndexPairVector::operator=(const FeatIndexPairVector& kroOther) {
  if (this != &kroOther) assign(kroOther.begin(), kroOther.end());
  return *this;
}

FeatIndexPairVector& FeatIndexPairVector::operator=(FeatIndexPairVector&& rroOther) noexcept {
  if (this == &rroOther) return *this;
  if (rroOther.IsInline()) {
    // Fits in place: this vector's own heap block, if any, is kept for reuse.
    std::copy(rroOther.m_p, rroOther.m_p + rroOther.m_c, m_p);
    m_c = rroOther.m_c;
  } else {
    if (!IsInline()) delete[] m_p;
    m_p = rroOther.m_p;
    m_cap = rroOther.m_cap;
    m_c = rroOther.m_c;
    rroOther.m_p = rroOther.m_a;
    rroOther.m_cap = kInlineCapacity;
  }
  rroOther.m_c = 0;
  return *this;
}

FeatIndexPairVector::~FeatIndexPairVector() {
  if (!IsInline()) delete[] m_p;
}

void FeatIndexPairVector::Grow(size_t cAtLeast) {
  const size_t cCapacity = std::max<size_t>(cAtLeast, 2 * static_cast<size_t>(m_cap));
  value_type* p = new value_type[cCapacity];
  std::copy(m_p, m_p + m_c, p);
  if (!IsInline()) delete[] m_p;
  m_p = p;
  m_cap = static_cast<uint32_t>(cCapacity);
}

void FeatIndexPairVector::GrowAndAppend(const value_type& kro) {
  const value_type oCopy(kro);  // kro may be one of this vector's own pairs
  Grow(static_cast<size_t>(m_c) + 1);
  m_p[m_c++] = oCopy;
}

FeatIndexPairVector::iterator FeatIndexPairVector::insert(const_iterator itPosition, const_iterator itFirst,
                                                          const_iterator itLast) {
  const size_t cAt = static_cast<size_t>(itPosition - m_p);
  const size_t cAdded = static_cast<size_t>(itLast - itFirst);
  if (cAdded == 0) return m_p + cAt;
  if (itFirst >= m_p && itFirst < m_p + m_c) {
    const FeatIndexPairVector vCopy(itFirst, itLast);
    return insert(m_p + cAt, vCopy.begin(), vCopy.end());
  }
  reserve(static_cast<size_t>(m_c) + cAdded);
  std::copy_backward(m_p + cAt, m_p + m_c, m_p + m_c + cAdded);
  std::copy(itFirst, itLast, m_p + cAt);
  m_c += static_cast<uint32_t>(cAdded);
  return m_p + cAt;
}

void FeatIndexPairVector::assign(const_iterator itFirst, const_iterator itLast) {
  const size_t c = static_cast<size_t>(itLast - itFirst);
  if (itFirst >= m_p && itFirst < m_p + m_c) {
    // A part of itself: the pairs move to the front.
    if (itFirst != m_p) std::copy(itFirst, itLast, m_p);
  } else {
    if (c > m_cap) {
      m_c = 0;
      Grow(c);
    }
    std::copy(itFirst, itLast, m_p);
  }
  m_c = static_cast<uint32_t>(c);
}

void FeatIndexPairVector::swap(FeatIndexPairVector& roOther) noexcept {
  if (this == &roOther) return;
  FeatIndexPairVector vHeld(std::move(*this));
  *this = std::move(roOther);
  roOther = std::move(vHeld);
}

bool FeatIndexPairVector::operator==(const FeatIndexPairVector& kroOther) const {
  return std::equal(begin(), end(), kroOther.begin(), kroOther.end());
}

bool FeatIndexPairVector::operator<(const FeatIndexPairVector& kroOther) const {
  return SettingIdComponentsLessThan{}(*this, kroOther);
}
