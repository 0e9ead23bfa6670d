#pragma once
// What the data tests of the capability table share: the capability type numbers,
// the feature keyword a capability name is made of, and the rows whose names are
// literals outside that pattern.
#include <cstddef>
#include <cstdint>
#include <string>

#include "TestText.h"

struct CapabilityTableRow;

enum CapabilityTypeNumber : int32_t {
  kIntRange = 24002,
  kDimensionRange = 24003,
  kSupportedFeatures = 24004,
  kSupportedValues = 24005,
  kSupportedChars = 24006,
  kRequiredFeatures = 24007,
  kUserDefinable = 24008,
  kIsSupported = 24009,
  kListOfRanges = 24010,
};

constexpr int32_t kQtsyDefined = 161;
constexpr int32_t kNotQtsyDefined = 162;

// The primary key of a capability: type x 65536 + feature.
uint32_t CapabilityKey(int32_t nFeature, int32_t nType);

// The feature keyword that the name spells when it is keyword + the suffix of the row's
// type ("-characters-supported"; "-length" or "-supported" for an integer range;
// "-supported" otherwise; "-possible" in place of "-actual" for the values of an
// "-actual" feature). Empty when the name does not end in such a suffix.
std::u16string KeywordInCapabilityName(const CapabilityTableRow& row);

// The rows whose literal names do not follow that pattern.
struct CapabilityNameException {
  int32_t nRow;
  const char16_t* pszName;
};
extern const CapabilityNameException g_aoCapabilityNameExceptions[];
extern const size_t g_nCapabilityNameExceptions;
bool IsCapabilityNameException(int32_t nRow);

// The name as narrow text, for test messages (the names are ASCII).
using ordantest::Narrow;

// The row by its 1-based position; fails the calling test when the table is shorter.
const CapabilityTableRow& CapabilityRow(int32_t nRow);
