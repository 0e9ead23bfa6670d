/*
 * Declares the driver's own job features as supported and then presets two boolean ones, with both
 * steps going through the integrator interfaces the caller passes in.
 */
#include "SampleDriverFeatures.h"

#include "DataModelIds.h"
#include "BooleanFeatureRef.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"

namespace DM = DataModelIds;

void SampleDriverFeatures::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  ICapabilitiesIntegrator& roCaps = roIntegratorInterfaces.GetCapabilitiesIntegrator();
  constexpr DM::tagFeatureEnum kJobName = DM::FEAT_JOB_NAME;             // job-name
  constexpr DM::tagFeatureEnum kRequestingUserName = DM::FEAT_REQUESTING_USER_NAME;  // requesting-user-name
  constexpr DM::tagFeatureEnum kDocNameAsJobName = DM::FEAT_KVND_DOC_NAME_AS_JOB_NAME;   // kvnd-doc-name-as-job-name
  constexpr DM::tagFeatureEnum kBooklet = DM::FEAT_KVND_BOOKLET;            // kvnd-booklet
  constexpr DM::tagFeatureEnum kWatermark = DM::FEAT_KVND_WATERMARK;         // kvnd-watermark
  constexpr DM::tagFeatureEnum kUserNameOverride = DM::FEAT_KVND_USER_NAME_OVERRIDE; // kvnd-user-name-override
  FeatureIdList oJob;
  for (DM::tagFeatureEnum e : {kJobName, kRequestingUserName, kDocNameAsJobName}) oJob.AddFeature(e);
  // With the flag false the list ends at three features; with it true it holds six.
  if (m_fLearnedPrinter)
    for (DM::tagFeatureEnum e : {kWatermark, kUserNameOverride, kBooklet}) oJob.AddFeature(e);
  // The list goes over in one call, so a feature has to be added to oJob above this line to be
  // declared.
  roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, true);
  ListOfFeaturesRef oDefaults = roIntegratorInterfaces.GetDefaultSettings();
  oDefaults.GetBooleanFeature(FeatureId(kDocNameAsJobName)).SetValue(true);
  // Tests the same flag as the list above, so the booklet gets a default just when this source has
  // declared it.
  if (m_fLearnedPrinter) oDefaults.GetBooleanFeature(FeatureId(kBooklet)).SetValue(false);
}
