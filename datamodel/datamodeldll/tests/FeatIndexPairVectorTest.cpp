// The component store of setting identifiers against std::vector as the
// reference, at the sizes around its in-place capacity: appends, copies,
// moves, swaps, inserts and assignments from its own pairs, and order.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "DataModelIds.h"
#include "FeatIndexPairVector.h"

namespace DM = DataModelIds;

namespace {

using Pair = FeatIndexPairVector::value_type;
using Reference = std::vector<Pair>;

Pair IndexPair(int i) {
  return Pair(static_cast<DM::tagFeatureEnum>(100 + i), static_cast<SimpleLovItemIdType>(i % 3 - 1));
}

FeatIndexPairVector Make(size_t c) {
  FeatIndexPairVector v;
  for (size_t i = 0; i < c; ++i) v.push_back(IndexPair(static_cast<int>(i)));
  return v;
}

Reference MakeReference(size_t c) {
  Reference v;
  for (size_t i = 0; i < c; ++i) v.push_back(IndexPair(static_cast<int>(i)));
  return v;
}

Reference AsReference(const FeatIndexPairVector& kv) { return Reference(kv.begin(), kv.end()); }

constexpr size_t kaSizes[] = {0, 1, 3, 4, 5, 8, 9, 40};

}  // namespace

TEST(FeatIndexPairVectorTest, CopiesMovesAndSwapsKeepThePairsInPlaceAndOnTheHeap) {
  for (size_t c : kaSizes)
    for (size_t cOther : kaSizes) {
      SCOPED_TRACE(testing::Message() << c << " and " << cOther);
      FeatIndexPairVector v = Make(c);
      const FeatIndexPairVector vCopy(v);
      EXPECT_EQ(AsReference(vCopy), MakeReference(c));
      FeatIndexPairVector vMoved(std::move(v));
      EXPECT_EQ(AsReference(vMoved), MakeReference(c));
      EXPECT_TRUE(v.empty());
      v.push_back(IndexPair(7));  // a moved-from vector takes pairs again
      EXPECT_EQ(AsReference(v), Reference{IndexPair(7)});

      FeatIndexPairVector vOther = Make(cOther);
      vOther.swap(vMoved);
      EXPECT_EQ(AsReference(vOther), MakeReference(c));
      EXPECT_EQ(AsReference(vMoved), MakeReference(cOther));
      vMoved = vOther;
      EXPECT_EQ(vMoved, vOther);
      vOther = std::move(vMoved);
      EXPECT_EQ(AsReference(vOther), MakeReference(c));
      const FeatIndexPairVector& kvSame = vOther;
      vOther = kvSame;  // self-assignment leaves it as it was
      EXPECT_EQ(AsReference(vOther), MakeReference(c));
    }
}

TEST(FeatIndexPairVectorTest, InsertsAndAssignsLikeAVectorEvenFromItsOwnPairs) {
  for (size_t c : kaSizes) {
    SCOPED_TRACE(c);
    FeatIndexPairVector v = Make(c);
    Reference r = MakeReference(c);
    v.insert(v.end(), v.begin(), v.end());  // the range grows the vector it lies in
    r.insert(r.end(), r.begin(), r.end());
    EXPECT_EQ(AsReference(v), r);
    const Reference kMiddle{IndexPair(50), IndexPair(51), IndexPair(52)};
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(c / 2), kMiddle.data(), kMiddle.data() + kMiddle.size());
    r.insert(r.begin() + static_cast<std::ptrdiff_t>(c / 2), kMiddle.begin(), kMiddle.end());
    EXPECT_EQ(AsReference(v), r);
    v.assign(v.begin() + 1, v.end());  // a tail of itself moves to the front
    r.assign(r.begin() + 1, r.end());
    EXPECT_EQ(AsReference(v), r);
    v.push_back(v.front());  // a pair of its own, also when the append grows it
    r.push_back(r.front());
    EXPECT_EQ(AsReference(v), r);
    v.clear();
    EXPECT_TRUE(v.empty());
  }
}

TEST(FeatIndexPairVectorTest, OrdersAsTheVectorOfPairs) {
  const Reference kaRows[] = {{},
                              {IndexPair(0)},
                              {IndexPair(1)},
                              {IndexPair(0), IndexPair(1)},
                              {IndexPair(0), IndexPair(2)},
                              {IndexPair(1), IndexPair(0)},
                              {{DM::FEAT_JOB, 0}},
                              {{DM::FEAT_JOB, -1}},
                              MakeReference(5),
                              MakeReference(6)};
  for (const Reference& a : kaRows)
    for (const Reference& b : kaRows) {
      const FeatIndexPairVector va(a.data(), a.data() + a.size()), vb(b.data(), b.data() + b.size());
      EXPECT_EQ(va < vb, a < b);
      EXPECT_EQ(va == vb, a == b);
    }
}
