// Settings that leave as attribute bytes and are read into an empty
// instance come back in the order they left, member for member, so that a
// second export writes the same bytes.
#include <gtest/gtest.h>

#include <cstdint>

#include "../../datamodeldll/tests/SettingsTestSupport.h"
#include "../../datamodeldll/tests/TestFeaturePolicies.h"
#include "AllFeaturesAttributeFilter.h"
#include "AttributeBytesListTranslator.h"
#include "AttributeBytesRawList.h"
#include "ByteBuffer.h"
#include "DataModelVocabulary.h"
#include "IntegerValue.h"
#include "TestIds.h"

namespace DM = DataModelIds;

namespace attributebytesroundtriptest {

using namespace settingstests;
using namespace recordedreports;
// The same numbers and helpers as the test model's, found here before the names
// that other files of a unity batch bring in.
using ordantest::F;

namespace {

// Integer features that stand in a media-col.
constexpr int32_t kaMediaIntegers[] = {43, 120, 121, 122, 140, 141, 142};

class AttributeBytesRoundTripTest : public SettingsTest {
 protected:
  ByteBuffer Export(Settings& ro) {
    AttributeBytesListTranslator oTranslator(Filter(), ro);
    return oTranslator.ExportSettings().GetAttributeBytesRawListState();
  }
  void Import(Settings& ro, const ByteBuffer& kbuf) {
    AttributeBytesListTranslator oTranslator(Filter(), ro);
    oTranslator.ImportSettings(AttributeBytesRawList(kbuf), AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                               AttributeTranslator::E_ACTION_REPLACE);
  }
  OdqUniquePtr<AttributeFilter> Filter() {
    return OdqUniquePtr<AttributeFilter>(new AllFeaturesAttributeFilter(m_oPolicies, DM::IOECONTEXT_INCLUSIVE, false));
  }
  TestFeaturePolicies m_oPolicies;
};

TEST_F(AttributeBytesRoundTripTest, AnInstanceReadIntoAnEmptyOneExportsTheSameBytes) {
  struct Case {
    const char* kpszName;
    unsigned uiItems;        // items of insert-sheet, each with a media-col
    unsigned uiMediaMembers; // integers in each media-col
    bool fTopLevelCopies;
  };
  const Case kCases[] = {
      {"one member at the top", 0, 0, true},
      {"one collection", 1, 7, false},
      {"collections beside a top-level member", 3, 7, true},
      {"many collections of two members", 60, 2, true},
  };
  for (const Case& kro : kCases) {
    SCOPED_TRACE(kro.kpszName);
    Settings oSource(Context());
    if (kro.fTopLevelCopies)
      oSource.SetValue(SettingIdentifier(DM::FEAT_COPIES), OdqUniquePtr<AttributeValue>(new IntegerValue(2)));
    for (unsigned i = 0; i < kro.uiItems; ++i)
      for (unsigned m = 0; m < kro.uiMediaMembers; ++m)
        oSource.SetValue(
            SettingIdentifier(DM::FEAT_PAGE_INSERT, i, DM::FEAT_MEDIA_COL, F(kaMediaIntegers[m])),
            OdqUniquePtr<AttributeValue>(new IntegerValue(static_cast<int>(i * 10 + m))));
    const ByteBuffer kbufFirst = Export(oSource);
    Settings oTarget(Context());
    Import(oTarget, kbufFirst);
    const ByteBuffer kbufSecond = Export(oTarget);
    EXPECT_EQ(kbufSecond, kbufFirst);
    // And once more, from the copy's copy.
    Settings oThird(Context());
    Import(oThird, kbufSecond);
    EXPECT_EQ(Export(oThird), kbufFirst);
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

}  // namespace

}  // namespace attributebytesroundtriptest
