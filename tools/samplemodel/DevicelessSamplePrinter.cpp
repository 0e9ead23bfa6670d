#include "DevicelessSamplePrinter.h"

#include <vector>

#include "CXString.h"

#include "DataModelIds.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "BooleanFeatureRef.h"
#include "IntegerFeatureRef.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "Resolution.h"
#include "ResolutionFeatureRef.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {


constexpr DM::tagFeatureEnum kCopies = DM::FEAT_COPIES;             // copies
constexpr DM::tagFeatureEnum kSheetCollate = DM::FEAT_SHEET_COLLATE;       // sheet-collate
constexpr DM::tagFeatureEnum kSides = DM::FEAT_SIDES;              // sides
constexpr DM::tagFeatureEnum kEffectiveCol = DM::FEAT_KVND_EFFECTIVE_COL;      // kvnd-effective-col
constexpr DM::tagFeatureEnum kApplicationCol = DM::FEAT_KVND_APPLICATION_COL;    // kvnd-application-col
constexpr DM::tagFeatureEnum kWatermark = DM::FEAT_KVND_WATERMARK;         // kvnd-watermark
constexpr DM::tagFeatureEnum kJobPassword = DM::FEAT_JOB_PASSWORD;       // job-password: the device holds secure jobs
constexpr DM::tagFeatureEnum kUserNameOverride = DM::FEAT_KVND_USER_NAME_OVERRIDE; // kvnd-user-name-override
constexpr int kiDotsPerInch = 3;

}  // namespace

void DevicelessSamplePrinter::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  ICapabilitiesIntegrator& roCaps = roIntegratorInterfaces.GetCapabilitiesIntegrator();
  FeatureIdList oJob;
  for (DM::tagFeatureEnum e : {kCopies, kSheetCollate, kSides, DM::FEAT_MEDIA_COL, DM::FEAT_PRINTER_RESOLUTION,
                               kEffectiveCol, kApplicationCol, kWatermark, kJobPassword, kUserNameOverride}) {
    oJob.AddFeature(e);
  }
  roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, true);
  roCaps.AddIntegerRangeCapability(SettingIdentifier(kCopies), 1, 999);
  // A secure job's PIN: four to eight digits.
  roCaps.AddIntegerRangeCapability(SettingIdentifier(kJobPassword), 4, 8);
  roCaps.AddSupportedCharactersCapability(SettingIdentifier(kJobPassword), CXString(u"0123456789"));
  // one-sided, two-sided long edge, two-sided short edge
  roCaps.AddOptionsCapability(SettingIdentifier(kSides), {ValueId(DM::VAL_ONE_SIDED_5420), ValueId(DM::VAL_TWO_SIDED_LONG_EDGE), ValueId(DM::VAL_TWO_SIDED_SHORT_EDGE)},
                              true);

  // collated, uncollated
  roCaps.AddOptionsCapability(SettingIdentifier(kSheetCollate), {ValueId(DM::VAL_COLLATED), ValueId(DM::VAL_UNCOLLATED)}, true);

  // automatic, tray-1, tray-2, bypass-tray
  roCaps.AddSupportedFeatureCapability(SettingIdentifier(DM::FEAT_MEDIA_COL), FeatureId(DM::FEAT_INPUT_TRAY), true);
  roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY),
                              {ValueId(DM::VAL_AUTOMATIC_7165), ValueId(DM::VAL_TRAY_1_7153), ValueId(DM::VAL_TRAY_2_7154), ValueId(DM::VAL_BYPASS_TRAY_7151)},
                              true);

  // Letter and A4 wherever a size is chosen or looked up.
  const std::vector<ValueId> kvSizes{ValueId(DM::VAL_NA_LETTER), ValueId(DM::VAL_ISO_A4_6436)};
  roCaps.AddSupportedFeatureCapability(SettingIdentifier(DM::FEAT_MEDIA_COL), FeatureId(DM::FEAT_KVND_MEDIA_SIZE_OPTION),
                                       true);
  roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_KVND_MEDIA_SIZE_OPTION), kvSizes, true);
  for (DM::tagFeatureEnum eCol : {kEffectiveCol, kApplicationCol}) {
    roCaps.AddSupportedFeatureCapability(SettingIdentifier(eCol), FeatureId(DM::FEAT_MEDIA_COL), true);
    roCaps.AddSupportedFeatureCapability(SettingIdentifier(eCol, DM::FEAT_MEDIA_COL),
                                         FeatureId(DM::FEAT_KVND_MEDIA_SIZE_OPTION), true);
    roCaps.AddOptionsCapability(SettingIdentifier(eCol, DM::FEAT_MEDIA_COL, DM::FEAT_KVND_MEDIA_SIZE_OPTION), kvSizes,
                                true);
  }

  const Resolution koDefault(600, 600, kiDotsPerInch);
  roCaps.AddResolutionsCapability(SettingIdentifier(DM::FEAT_PRINTER_RESOLUTION),
                                  {Resolution(300, 300, kiDotsPerInch), koDefault, Resolution(1200, 1200, kiDotsPerInch)},
                                  true);
  ListOfFeaturesRef oDefaults = roIntegratorInterfaces.GetDefaultSettings();
  oDefaults.GetResolutionFeature(FeatureId(DM::FEAT_PRINTER_RESOLUTION)).SetValue(koDefault);
  oDefaults.GetIntegerFeature(FeatureId(kCopies)).SetValue(1);
  oDefaults.GetOptionFeature(FeatureId(kSides)).SetValue(ValueId(DM::VAL_ONE_SIDED_5420), true, false);
  oDefaults.GetOptionFeature(FeatureId(kSheetCollate)).SetValue(ValueId(DM::VAL_UNCOLLATED), true, false);
}

void DevicelessDocumentPrinter::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_oDriver.IntegrateSourceData(roIntegratorInterfaces);
  ICapabilitiesIntegrator& roCaps = roIntegratorInterfaces.GetCapabilitiesIntegrator();

  std::vector<ValueId> vTypes;
  for (const char16_t* kpsz : {u"stationery", u"transparency", u"labels"})
    vTypes.push_back(ValueId(FeatureId(DM::FEAT_MEDIA_TYPE), CXString(kpsz)));
  roCaps.AddSupportedFeatureCapability(SettingIdentifier(DM::FEAT_MEDIA_COL), FeatureId(DM::FEAT_MEDIA_TYPE), true);
  roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE), vTypes, true);
  for (DM::tagFeatureEnum eCol : {kEffectiveCol, kApplicationCol}) {
    roCaps.AddSupportedFeatureCapability(SettingIdentifier(eCol, DM::FEAT_MEDIA_COL), FeatureId(DM::FEAT_MEDIA_TYPE),
                                         true);
    roCaps.AddOptionsCapability(SettingIdentifier(eCol, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE), vTypes, true);
  }
}
