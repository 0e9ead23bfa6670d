// The settings-query escapes of the PostScript plug-in over a job's settings
// record, and through the plug-in's escape hook.
#include <gtest/gtest.h>

#include <cstring>

#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesDimensionValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesValueId.h"
#include "DataModelIds.h"
#include "Dimension.h"
#include "PersistentAttributes.h"
#include "PrintOemPS.h"
#include "PrivatePartDevmode.h"
#include "RenPsDdiHooks.h"
#include "RenPsSettingsQuery.h"
#include "XDevmode.h"
#include "XOemPdevPs.h"

namespace renpssettingsquerytest {

constexpr ULONG kulFail = static_cast<ULONG>(E_FAIL);
constexpr ULONG kulNotImpl = static_cast<ULONG>(E_NOTIMPL);

class RenPsSettingsQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AttributeBytesRawList oSize;
    oSize.AddAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_X_DIMENSION),
                            AttributeBytesDimensionValue(Dimension(210.0, Dimension::UNITS_MMS)));
    oSize.AddAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_Y_DIMENSION),
                            AttributeBytesDimensionValue(Dimension(297.0, Dimension::UNITS_MMS)));
    AttributeBytesRawList oMedia;
    oMedia.AddAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_SIZE), AttributeBytesListValue(1, oSize));
    oMedia.AddAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_SIZE_OPTION),
                             AttributeBytesOptionValue(AttributeBytesValueId(6120)));
    AttributeBytesRawList oEffective;
    oEffective.AddAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), AttributeBytesListValue(1, oMedia));
    AttributeBytesIndexedList oList;
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE),
                            AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_JOB_TYPE_SECURE_PRINT)));
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_COPIES), AttributeBytesIntegerValue(3));
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PDL_ENCRYPTION_ENABLED), AttributeBytesBooleanValue(true));
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_UNIDRV_CHANGECOLORMODEONDOC), AttributeBytesBooleanValue(true));
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL), AttributeBytesListValue(1, oEffective));
    XDevmode(m_oDm.Get())
        .SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
    m_oDevobj.pdevOEM = &m_oPdev;
    m_oDevobj.pPublicDM = m_oDm.Get();
    m_oSurface.dhpdev = &m_oDevobj;
  }
  ULONG Query(ULONG iEsc, LONG lIn, ULONG cjOut = 0, void* pvOut = nullptr, ULONG cjIn = 4) {
    XDevmode oXdm(m_oDm.Get());
    return OemEscapeSettingsQuery(oXdm, &m_oSurface, iEsc, cjIn, &lIn, cjOut, pvOut);
  }

  CoreDriverDevmode m_oDm = ticketprinter::DevmodeWithPrivatePart();
  XOemPdevPs m_oPdev;
  DEVOBJ m_oDevobj{};
  SURFOBJ m_oSurface{};
};

TEST_F(RenPsSettingsQueryTest, SettingsByFeatureWithTheirOutputs) {
  struct {
    ULONG iEsc;
    LONG lFeature;
    ULONG cjOut;
    ULONG ulAnswer;
    LONG lOut;  // the output as a number; 0x55 untouched
  } const kaCases[] = {
      {kulRenPsQueryOption, 36, 4, 1, 7891},
      {kulRenPsQueryOption, 36, 2, kulFail, 0x55555555},   // output too small
      {kulRenPsQueryOption, 999, 4, kulFail, 0x55555555},  // absent
      {kulRenPsQueryInteger, 43, 4, 1, 3},
      {kulRenPsQueryBoolean, 1057, 1, 1, 0x55555501},  // one byte written
      {kulRenPsQueryBoolean, 999, 1, kulFail, 0x55555555},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iEsc);
    LONG lOut = 0x55555555;
    EXPECT_EQ(k.ulAnswer, Query(k.iEsc, k.lFeature, k.cjOut, &lOut));
    EXPECT_EQ(k.lOut, lOut);
  }
}

TEST_F(RenPsSettingsQueryTest, ValuesAsTheAnswer) {
  XDevmode oXdm(m_oDm.Get());
  const ULONG kulAbsentOption =
      static_cast<ULONG>(oXdm.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PB_TRIM_SIZE_CUSTOM)));
  struct {
    ULONG iEsc;
    LONG lFeature;
    ULONG ulAnswer;
  } const kaCases[] = {
      {kulRenPsQueryOptionValue, 36, 7891},
      {kulRenPsQueryOptionValue, 999, kulAbsentOption},
      {kulRenPsQueryIntegerValue, 43, 3},
      {kulRenPsQueryIntegerValue, 999, 0},
      {kulRenPsQueryPaperSize, 477, 0x0B9A0834u},  // A4: 2970 << 16 | 2100
      {kulRenPsQueryPaperSize, 478, kulFail},      // no application collection
      {kulRenPsQueryPaperSize, 36, kulFail},
      {kulRenPsQueryMediaSizeOption, 477, 6120},
      {kulRenPsQueryMediaSizeOption, 36, kulFail},
      {kulRenPsQueryBooleanValue, 1057, 1},
      {kulRenPsQueryBooleanValue, 999, 0},
      // The model answers for feature 776: no product data, no colour change.
      {kulRenPsQueryBooleanValue, 776, 0},
      {kulRenPsQueryReserved, 36, kulNotImpl},
      {0xF4357572u, 36, kulNotImpl},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iEsc);
    EXPECT_EQ(k.ulAnswer, Query(k.iEsc, k.lFeature));
  }
  EXPECT_EQ(kulFail, Query(kulRenPsQueryOptionValue, 36, 0, nullptr, 3));
}

TEST_F(RenPsSettingsQueryTest, TheImageableOriginNeedsTwoValues) {
  LONG alIn[2] = {30, 40};
  XDevmode oXdm(m_oDm.Get());
  EXPECT_EQ(kulFail,
            OemEscapeSettingsQuery(oXdm, &m_oSurface, kulRenPsQueryImageableOrigin, 4, alIn, 0, nullptr));
  EXPECT_EQ((40u << 16) | 30u,
            OemEscapeSettingsQuery(oXdm, &m_oSurface, kulRenPsQueryImageableOrigin, 8, alIn, 0, nullptr));
}

TEST_F(RenPsSettingsQueryTest, TheHookAnswersAQueryAndKeepsTheListInItem22) {
  PFN_DrvEscape pfnEscape = nullptr;
  for (ULONG i = 0; i < RenPsHookCount(); ++i)
    if (RenPsHookTable()[i].iFunc == INDEX_DrvEscape)
      pfnEscape = reinterpret_cast<PFN_DrvEscape>(RenPsHookTable()[i].pfn);
  ASSERT_NE(nullptr, pfnEscape);
  LONG lIn = 477;
  EXPECT_EQ(0x0B9A0834u, pfnEscape(&m_oSurface, kulRenPsQueryPaperSize, 4, &lIn, 0, nullptr));
  ByteBuffer oItem;
  EXPECT_TRUE(m_oPdev.GetItem(22, oItem));
  EXPECT_FALSE(oItem.empty());
  lIn = 36;
  EXPECT_EQ(7891u, pfnEscape(&m_oSurface, kulRenPsQueryOptionValue, 4, &lIn, 0, nullptr));
}

}  // namespace renpssettingsquerytest
