/*
 * Sets up a dictionary of features with its number index, fills it from the table rows, and adds
 * the name index only when someone asks for it. The dictionary member receives both indexes as
 * unique pointers, and the raw pointers kept here serve for access. Retired numbers are answered
 * from a flag table computed at compile time, apart from the entries.
 */
#include "FeatureDictionary.h"

#include <array>
#include <atomic>
#include <memory>

#include "FeatDictionary.h"
#include "FeatureEnumIndex.h"
#include "FeatureId.h"
#include "FeatureNameIndex.h"
#include "OrdanAssert.h"
#include "FeatureTableRows.h"

namespace {

// Atomic because threads make their own dictionaries, possibly at once, and the numbers must
// differ.
std::atomic<uint64_t> gullNextSerialNumber{1};

// Numbers of retired features, ranges inclusive.
constexpr int32_t kanDeprecatedRanges[][2] = {
    {1, 1},       {7, 7},       {10, 10},     {12, 14},     {17, 20},     {22, 22},     {34, 35},     {42, 42},
    {49, 49},     {56, 56},     {61, 61},     {165, 167},   {169, 171},   {194, 194},   {218, 218},   {222, 229},
    {234, 235},   {258, 258},   {261, 261},   {275, 276},   {280, 280},   {287, 290},   {296, 310},   {330, 331},
    {338, 340},   {349, 349},   {355, 362},   {378, 378},   {385, 385},   {387, 387},   {393, 393},   {411, 411},
    {426, 427},   {430, 430},   {433, 433},   {453, 456},   {465, 466},   {474, 476},   {479, 481},   {484, 484},
    {491, 491},   {515, 526},   {547, 564},   {592, 592},   {601, 603},   {627, 627},   {648, 649},   {669, 670},
    {674, 674},   {677, 681},   {683, 686},   {688, 690},   {700, 703},   {760, 760},   {766, 766},   {768, 768},
    {773, 775},   {784, 784},   {796, 796},   {811, 811},   {845, 846},   {850, 851},   {940, 940},   {964, 964},
    {1023, 1025}};

// Has to equal the highest end among the ranges: a larger number there would index outside
// kafDeprecated and stop the build.
constexpr int32_t kLastDeprecated = 1025;

// One flag per number up to the last retired one, made with the build.
constexpr std::array<bool, kLastDeprecated + 1> kafDeprecated = [] {
  std::array<bool, kLastDeprecated + 1> af{};
  for (const auto& range : kanDeprecatedRanges)
    for (int32_t n = range[0]; n <= range[1]; ++n) af[static_cast<size_t>(n)] = true;
  return af;
}();

// Counts flags, not ranges: {12, 14} adds three, and a number in two ranges would count once.
constexpr size_t kcDeprecated = [] {
  size_t c = 0;
  for (const bool f : kafDeprecated) c += f ? 1 : 0;
  return c;
}();

}  // namespace

bool FeatureDictionary::IsDeprecatedFeature(DataModelIds::tagFeatureEnum eFeature) const {
  const auto kllFeature = static_cast<long long>(eFeature);
  // The bounds are tested before the array is read, so negative numbers and those above 1025 come
  // out as not retired.
  return kllFeature >= 0 && kllFeature <= kLastDeprecated && kafDeprecated[static_cast<size_t>(kllFeature)];
}

size_t FeatureDictionary::GetNumberOfDeprecatedFeatures() const { return kcDeprecated; }

FeatureDictionary::FeatureDictionary()
    : m_poFeatureEnumIndex(nullptr), m_poFeatureNameIndex(nullptr), m_ullSerialNumber(gullNextSerialNumber++) {
  // The number index has to be in place before the filler runs, because the fill works with the
  // dictionary's FeatureEnumIndex.
  m_poFeatureEnumIndex = m_oDictionary.AddIndex(std::make_unique<FeatureEnumIndex>());
  {
    FeatDictionary oFiller(m_oDictionary);
    oFiller.AddAllEntries();
  }
}

FeatureDictionary::~FeatureDictionary() = default;

FeatureNameIndex* FeatureDictionary::GetFeatureNameIndex() {
  // The pointer is set only once the index has been added, so a call that throws leaves it null
  // and the next call tries again.
  if (m_poFeatureNameIndex == nullptr) {
    // Over offered rows the index files their names itself, when asked.
    if (m_poFeatureEnumIndex->GetNumberOfOfferedKeys() != 0 && m_oDictionary.GetNumberOfIndexes() == 1)
      m_poFeatureNameIndex = m_oDictionary.AddIndexFiledLater(std::make_unique<FeatureNameIndex>(*m_poFeatureEnumIndex));
    else
      m_poFeatureNameIndex = m_oDictionary.AddIndex(std::make_unique<FeatureNameIndex>());
  }
  X_ASSERT((0 != m_poFeatureNameIndex), u"Somehow failed to create the FeatureNameIndex!");
  return m_poFeatureNameIndex;
}

void FeatureDictionary::SetListOfValuesParentFromEnum(NestedAttributeId& roId, DataModelIds::tagFeatureEnum eParent,
                                                      const CXString& krcsParentName) {
  roId.ListOfValuesParentList(OdqUniquePtr<SettingId>(new FeatureId(eParent)), krcsParentName);
}
