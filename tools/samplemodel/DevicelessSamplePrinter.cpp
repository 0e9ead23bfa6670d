/*
 * Declares in code what a printer model would otherwise learn, by handing features, values and
 * defaults to the integrator interfaces the caller passes in. The sample printer gives the list of
 * job features first, then ranges, options and the members of the media collections, and the
 * defaults last. The document printer passes the same interfaces to its driver member and then
 * adds media types to those collections. A media setting is addressed by its path of collections,
 * so a size or type has to be declared once for each path under which it can be chosen.
 */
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

// The unit given to each Resolution here, so that the default and the three offered values agree
// in it.
constexpr int kiDotsPerInch = 3;

}  // namespace

void DevicelessSamplePrinter::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  ICapabilitiesIntegrator& roCaps = roIntegratorInterfaces.GetCapabilitiesIntegrator();
  // These sit at the top level, under the empty SettingIdentifier. The watermark and the user name
  // override are only listed as supported: this method declares no range or options for them.
  FeatureIdList oJob;
  for (DM::tagFeatureEnum e :
       {DM::FEAT_COPIES, DM::FEAT_SHEET_COLLATE, DM::FEAT_SIDES, DM::FEAT_MEDIA_COL,
        DM::FEAT_PRINTER_RESOLUTION, DM::FEAT_EFFECTIVE_COL, DM::FEAT_APPLICATION_COL,
        DM::FEAT_WATERMARK, DM::FEAT_JOB_PASSWORD, DM::FEAT_USER_NAME_OVERRIDE}) {
    oJob.AddFeature(e);
  }
  roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, true);
  roCaps.AddIntegerRangeCapability(SettingIdentifier(DM::FEAT_COPIES), 1, 999);
  // A secure job's PIN: four to eight digits.
  roCaps.AddIntegerRangeCapability(SettingIdentifier(DM::FEAT_JOB_PASSWORD), 4, 8);
  // The range above counts characters and this limits which ones they may be: 0042 fits both, 42
  // is too short.
  roCaps.AddSupportedCharactersCapability(SettingIdentifier(DM::FEAT_JOB_PASSWORD), CXString(u"0123456789"));
  // one-sided, two-sided long edge, two-sided short edge
  roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_SIDES),
                              {ValueId(DM::VAL_SIDES_ONE_SIDED), ValueId(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE),
                               ValueId(DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE)},
                              true);

  // collated, uncollated
  roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_SHEET_COLLATE),
                              {ValueId(DM::VAL_MS_COLLATION_COLLATED), ValueId(DM::VAL_MS_COLLATION_UNCOLLATED)}, true);

  // automatic, tray-1, tray-2, bypass-tray
  roCaps.AddSupportedFeatureCapability(SettingIdentifier(DM::FEAT_MEDIA_COL), FeatureId(DM::FEAT_INPUT_TRAY), true);
  // The path names the collection, then its member. Trays are declared under this one collection
  // alone, while the sizes below also go into the effective and application collections.
  roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY),
                              {ValueId(DM::VAL_MEDIA_AUTOMATIC), ValueId(DM::VAL_MEDIA_TRAY_1), ValueId(DM::VAL_MEDIA_TRAY_2), ValueId(DM::VAL_MEDIA_BYPASS_TRAY)},
                              true);

  // Letter and A4 wherever a size is chosen or looked up.
  const std::vector<ValueId> kvSizes{ValueId(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER), ValueId(DM::VAL_MEDIA_SIZE_OPTION_ISO_A4)};
  roCaps.AddSupportedFeatureCapability(SettingIdentifier(DM::FEAT_MEDIA_COL), FeatureId(DM::FEAT_MEDIA_SIZE_OPTION),
                                       true);
  roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION), kvSizes, true);
  // These two collections contain a whole media collection, so their paths are one level deeper.
  // Each level is declared in its parent before the sizes are given at the full path.
  for (DM::tagFeatureEnum eCol : {DM::FEAT_EFFECTIVE_COL, DM::FEAT_APPLICATION_COL}) {
    roCaps.AddSupportedFeatureCapability(SettingIdentifier(eCol), FeatureId(DM::FEAT_MEDIA_COL), true);
    roCaps.AddSupportedFeatureCapability(SettingIdentifier(eCol, DM::FEAT_MEDIA_COL),
                                         FeatureId(DM::FEAT_MEDIA_SIZE_OPTION), true);
    roCaps.AddOptionsCapability(SettingIdentifier(eCol, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION), kvSizes,
                                true);
  }

  // One object serves as offered value and as default, so the two cannot drift apart.
  const Resolution koDefault(600, 600, kiDotsPerInch);
  roCaps.AddResolutionsCapability(SettingIdentifier(DM::FEAT_PRINTER_RESOLUTION),
                                  {Resolution(300, 300, kiDotsPerInch), koDefault, Resolution(1200, 1200, kiDotsPerInch)},
                                  true);
  // Each default is among the values declared above: 1 lies in 1 to 999, and uncollated is the
  // second of its two options. Whoever narrows a list or range has to keep its default inside it.
  ListOfFeaturesRef oDefaults = roIntegratorInterfaces.GetDefaultSettings();
  oDefaults.GetResolutionFeature(FeatureId(DM::FEAT_PRINTER_RESOLUTION)).SetValue(koDefault);
  oDefaults.GetIntegerFeature(FeatureId(DM::FEAT_COPIES)).SetValue(1);
  oDefaults.GetOptionFeature(FeatureId(DM::FEAT_SIDES))
      .SetValue(ValueId(DM::VAL_SIDES_ONE_SIDED), true, false);
  oDefaults.GetOptionFeature(FeatureId(DM::FEAT_SHEET_COLLATE))
      .SetValue(ValueId(DM::VAL_MS_COLLATION_UNCOLLATED), true, false);
}

// Adds only the media type to the collections. That the effective and application collections
// contain a media collection at all is declared by DevicelessSamplePrinter, not in this method.
void DevicelessDocumentPrinter::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_oDriver.IntegrateSourceData(roIntegratorInterfaces);
  ICapabilitiesIntegrator& roCaps = roIntegratorInterfaces.GetCapabilitiesIntegrator();

  std::vector<ValueId> vTypes;
  // The types are built from keywords, not enum values as the sizes are, so the compiler does not
  // check their spelling.
  for (const char16_t* kpsz : {u"stationery", u"transparency", u"labels"})
    vTypes.push_back(ValueId(FeatureId(DM::FEAT_MEDIA_TYPE), CXString(kpsz)));
  roCaps.AddSupportedFeatureCapability(SettingIdentifier(DM::FEAT_MEDIA_COL), FeatureId(DM::FEAT_MEDIA_TYPE), true);
  roCaps.AddOptionsCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE), vTypes, true);
  for (DM::tagFeatureEnum eCol : {DM::FEAT_EFFECTIVE_COL, DM::FEAT_APPLICATION_COL}) {
    roCaps.AddSupportedFeatureCapability(SettingIdentifier(eCol, DM::FEAT_MEDIA_COL), FeatureId(DM::FEAT_MEDIA_TYPE),
                                         true);
    roCaps.AddOptionsCapability(SettingIdentifier(eCol, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE), vTypes, true);
  }
}
