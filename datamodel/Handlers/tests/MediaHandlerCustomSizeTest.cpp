// The custom-size members the media handler computes itself: whether a size
// fits the device, a custom size or dimension brought into range, name
// clashes of custom sizes, and the generic custom size of the default units.
#include <string>

#include "DataModelVocabulary.h"
#include "DimensionFeatureRef.h"
#include "ICapabilitiesIntegrator.h"
#include "MediaHandlerFixture.h"
#include "PageSizeDictionary.h"

namespace mediatests {
namespace {

using capabilitiestests::Support;

class CustomSizeTest : public MediaHandlerFixture {
 protected:
  void SetUp() override {
    MediaHandlerFixture::SetUp();
    Support(m_oModel.Capabilities(), SettingIdentifier(), {DM::FEAT_MEDIA_COL, 994});
    Support(m_oModel.Capabilities(), SettingIdentifier(DM::FEAT_MEDIA_COL),
            {DM::FEAT_MEDIA_SIZE, DM::FEAT_MEDIA_SIZE_OPTION});
    Support(m_oModel.Capabilities(), SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE),
            {DM::FEAT_X_DIMENSION, DM::FEAT_Y_DIMENSION});
    Support(m_oModel.Capabilities(), SettingIdentifier(DM::FEAT_WRAP_COVER_COL), {434, 435});
    SetRanges(100, 300, 100, 450);
  }
  void Start(MediaHandler& roHandler) {
    roHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    roHandler.IntegrateSourceData(m_oIntegrator);
    roHandler.RegisterForCurrentSettingsChanges(m_oModel);
    roHandler.UpdateCurrentSettings(m_oModel);
  }
  void SetRanges(double dLeastWidth, double dGreatestWidth, double dLeastLength, double dGreatestLength) {
    m_oModel.m_oCapabilities.AddDimensionRangeCapability(m_oWidth, Mm(dLeastWidth), Mm(dGreatestWidth));
    m_oModel.m_oCapabilities.AddDimensionRangeCapability(m_oLength, Mm(dLeastLength), Mm(dGreatestLength));
  }
  std::string Thousandths(const SettingIdentifier& kro) {
    Dimension o;
    m_oModel.GetDimensionFeature(kro).GetValue(o, DM::E_UNSUPPORTED_OK);
    return portiontests::ApplicationFeatureServicesDouble::Text(o);
  }

  const SettingIdentifier m_oWidth{DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_X_DIMENSION};
  const SettingIdentifier m_oLength{DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_Y_DIMENSION};
};

TEST_F(CustomSizeTest, ASizeIsInRangeWhenOfferedOrWhenItsSidesFitEitherWayRound) {
  MediaHandler oHandler(m_oLoader, m_oModel, m_oModel.m_oFeatureChanges, &m_oServices);
  Start(oHandler);
  m_oModel.m_oCapabilities.AddOptionsCapability(
      SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION),
      {ValueId(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER)}, true);
  const struct Case {
    const char* pszWhat;
    DM::tagValueEnum eSize;
    double adRanges[4];  // least and greatest width, least and greatest length (mm)
    bool fInRange;
  } kaCases[] = {
      {"unspecified", DM::VAL_UNSPECIFIED, {1, 2, 1, 2}, true},
      {"Mixed_Sizes", DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES, {1, 2, 1, 2}, true},
      {"an offered standard size beyond the ranges", DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, {100, 150, 100, 150}, true},
      {"A4 within the ranges", DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, {100, 300, 100, 450}, true},
      {"A4 on its bounds", DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, {210, 210, 297, 297}, true},
      {"A4 only when turned", DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, {280, 450, 200, 220}, true},
      {"A3 beyond the length", DM::VAL_MEDIA_SIZE_OPTION_ISO_A3, {100, 300, 100, 400}, false},
      {"A4 too narrow a sheet", DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, {220, 300, 300, 450}, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    SetRanges(c.adRanges[0], c.adRanges[1], c.adRanges[2], c.adRanges[3]);
    m_oServices.ClearCalls();
    EXPECT_EQ(oHandler.IsMediaSizeInRange(ValueId(c.eSize)), c.fInRange);
    if (c.eSize == DM::VAL_UNSPECIFIED || c.eSize == DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES) {
      EXPECT_TRUE(m_oServices.Calls().empty());
    }
  }
}

TEST_F(CustomSizeTest, ACustomSizeWithinARoundingOfItsRangeIsValidAndMovedOntoTheBound) {
  MediaHandler oHandler(m_oLoader, m_oModel, m_oModel.m_oFeatureChanges, &m_oServices);
  Start(oHandler);
  const SettingIdentifier koWrapCover(DM::FEAT_WRAP_COVER_COL);
  const struct Case {
    const char* pszWhat;
    SettingIdentifier oParent;
    double dWidth, dLength;  // mm
    bool fValid;
    const char* pszWidth;  // thousandths of a millimetre afterwards
    const char* pszLength;
  } kaCases[] = {
      {"a wrap cover a tenth of a millimetre narrow", koWrapCover, 256.9, 400, true, "257000", "400000"},
      {"a wrap cover far too narrow", koWrapCover, 250, 400, false, "250000", "400000"},
      {"a wrap cover a little too long", koWrapCover, 300, 488.5, true, "300000", "488000"},
      {"on the greatest width", SettingIdentifier(), 300, 400, true, "300000", "400000"},
      {"a tenth of a millimetre wide", SettingIdentifier(), 300.1, 400, true, "300000", "400000"},
      {"fitting when turned", SettingIdentifier(), 400, 200, true, "400000", "200000"},
      {"turned and a little long", SettingIdentifier(), 450.2, 200, true, "450000", "200000"},
      {"too wide either way", SettingIdentifier(), 460, 310, false, "460000", "310000"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    const SettingIdentifier koWidth(c.oParent, DM::FEAT_MEDIA_SIZE_CUSTOM_WIDTH);
    const SettingIdentifier koLength(c.oParent, DM::FEAT_MEDIA_SIZE_CUSTOM_LENGTH);
    m_oModel.GetDimensionFeature(koWidth).SetValue(Mm(c.dWidth));
    m_oModel.GetDimensionFeature(koLength).SetValue(Mm(c.dLength));
    EXPECT_EQ(oHandler.IsCustomSizeValid(c.oParent), c.fValid);
    EXPECT_EQ(Thousandths(koWidth), c.pszWidth);
    EXPECT_EQ(Thousandths(koLength), c.pszLength);
  }
}

TEST_F(CustomSizeTest, ANormalizedDimensionIsClampedToItsRange) {
  MediaHandler oHandler(m_oLoader, m_oModel, m_oModel.m_oFeatureChanges, &m_oServices);
  Start(oHandler);
  const struct Case {
    double dValue;
    const char* pszAfter;
  } kaCases[] = {{320, "300000"}, {50, "100000"}, {150.0004, "150000"}, {300, "300000"}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.dValue);
    m_oModel.GetDimensionFeature(m_oWidth).SetValue(Mm(c.dValue));
    oHandler.NormalizeDimensionFeatureIfOutOfRange(m_oWidth);
    EXPECT_EQ(Thousandths(m_oWidth), c.pszAfter);
  }
}

TEST_F(CustomSizeTest, ANameClashesOnlyWithAnotherKeptCustomSizeAndNothingChanges) {
  SaveCustomSize(u"Alpha", 100000, 200000, true);
  SaveCustomSize(u"Beta", 120000, 220000, true);
  SaveCustomSize(u"Gamma", 140000, 240000, true);
  PageSizeDictionary* pDictionary = m_oServices.GetPageSizeDictionary(true);
  const FeatureId koOption(DM::FEAT_MEDIA_SIZE_OPTION);
  const auto Entry = [&](const char16_t* psz) -> const PageSizeDictionaryEntry& {
    return pDictionary->GetPageSizeEntryRef(
        ValueId(koOption, PageSizeDictionary::CreateCustomSizeValueString(CXString(psz))));
  };
  PageSizeDictionaryEntry oFlagged(Entry(u"Gamma"));
  oFlagged.SetFlagForDeletion(true);
  pDictionary->ReplaceEntry(Entry(u"Gamma"), oFlagged);
  MediaHandler oHandler(m_oLoader, m_oModel, m_oModel.m_oFeatureChanges, &m_oServices);
  Start(oHandler);
  const struct Case {
    const char16_t* pszNewName;
    const char16_t* pszEditedKeyword;
    bool fExists;
  } kaCases[] = {
      {u"Beta", u"custom_size[Alpha]", true},    // another kept size
      {u"Alpha", u"custom_size[Alpha]", false},  // the size being edited keeps its name
      {u"Gamma", u"custom_size[Alpha]", false},  // flagged for deletion
      {u"Delta", u"custom_size[Alpha]", false},  // no such size
      {u"Beta", u"", true},                      // a new size
      {u"Beta", u"Alpha", true},                 // a keyword of no value
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(CXString(c.pszNewName)) + " / " +
                 recordedreports::Narrow(CXString(c.pszEditedKeyword)));
    EXPECT_EQ(oHandler.DoesCustomSizeNameAlreadyExist(CXString(c.pszNewName), CXString(c.pszEditedKeyword)),
              c.fExists);
    for (const char16_t* psz : {u"Alpha", u"Beta"}) EXPECT_FALSE(Entry(psz).IsFlaggedForDeletion());
    EXPECT_TRUE(Entry(u"Gamma").IsFlaggedForDeletion());
    EXPECT_FALSE(ValueId::DoesValueIdExist(koOption, CXString(u"custom_size[Delta]")));
  }
}

TEST_F(CustomSizeTest,
       NewDefaultUnitsRebuildTheGenericCustomSizeInTheDefaultsAndOnceKnownTheCurrentSettings) {
  const struct Case {
    DM::tagValueEnum eUnits;
    bool fStarted;
    const char* pszWidth;
    const char* pszLength;
  } kaCases[] = {{DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES, true, "215900", "279400"},
                 {DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS, true, "210000", "297000"},
                 {DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES, false, "215900", "279400"}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(std::to_string(c.eUnits) + (c.fStarted ? " started" : " integrated"));
    capabilitiestests::CapabilitiesTestModel oModel;
    MediaTestIntegrator oIntegrator(oModel);
    portiontests::ApplicationFeatureServicesDouble oServices;
    MediaHandler oHandler(m_oLoader, oModel, oModel.m_oFeatureChanges, &oServices);
    oHandler.IntegrateSourceData(oIntegrator);
    if (c.fStarted) oHandler.UpdateCurrentSettings(oModel);
    oHandler.DefaultCustomSizeUnitsChanged(ValueId(c.eUnits));
    const ListOfFeaturesRef oDefaults = oIntegrator.GetDefaultSettings();
    Dimension oWidth, oLength;
    EXPECT_TRUE(oDefaults.GetDimensionFeature(FeatureId(DM::FEAT_MEDIA_SIZE_CUSTOM_WIDTH))
                    .GetValue(oWidth, DM::E_UNSUPPORTED_OK));
    EXPECT_TRUE(oDefaults.GetDimensionFeature(FeatureId(DM::FEAT_MEDIA_SIZE_CUSTOM_LENGTH))
                    .GetValue(oLength, DM::E_UNSUPPORTED_OK));
    EXPECT_EQ(portiontests::ApplicationFeatureServicesDouble::Text(oWidth), c.pszWidth);
    EXPECT_EQ(portiontests::ApplicationFeatureServicesDouble::Text(oLength), c.pszLength);
    EXPECT_EQ(oDefaults.GetOptionFeature(FeatureId(DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS))
                  .GetValue()
                  .GetValueEnum(),
              c.eUnits);
    const bool kfCurrentWritten =
        oModel.GetDimensionFeature(SettingIdentifier(DM::FEAT_MEDIA_SIZE_CUSTOM_WIDTH))
            .GetValue(oWidth, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(kfCurrentWritten, c.fStarted);
    if (c.fStarted) {
      EXPECT_EQ(portiontests::ApplicationFeatureServicesDouble::Text(oWidth), c.pszWidth);
      EXPECT_EQ(oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS))
                    .GetValue()
                    .GetValueEnum(),
                c.eUnits);
    }
  }
}

TEST_F(CustomSizeTest, WithoutServicesTheDictionaryMembersReportAndChangeNothing) {
  MediaHandler oHandler(m_oLoader, m_oModel, m_oModel.m_oFeatureChanges, nullptr);
  oHandler.UpdateCurrentSettings(m_oModel);
  EXPECT_FALSE(oHandler.DoesCustomSizeNameAlreadyExist(CXString(u"Beta"), CXString(u"custom_size[Alpha]")));
  EXPECT_TRUE(
      Reported(u"m_pApplicationFeatureServicesBase", u"MediaHandler::DoesCustomSizeNameAlreadyExist"));
  oHandler.DefaultCustomSizeUnitsChanged(ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES));
  EXPECT_TRUE(Reported(u"m_pApplicationFeatureServicesBase", u"MediaHandler::DefaultCustomSizeUnitsChanged"));
  EXPECT_FALSE(m_oModel.GetFeature(SettingIdentifier(DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS))->IsSpecified());
}

}  // namespace
}  // namespace mediatests
