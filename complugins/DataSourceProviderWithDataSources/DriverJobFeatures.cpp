/*
 * Announces six job features to a model's capabilities in one list, then presets two of them in
 * its default settings.
 */
#include "DriverJobFeatures.h"

#include "DataModelIds.h"
#include "BooleanFeatureRef.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"

namespace DM = DataModelIds;

void DriverJobFeatures::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  ICapabilitiesIntegrator& roCaps = roIntegratorInterfaces.GetCapabilitiesIntegrator();
  FeatureIdList oJob;
  for (DM::tagFeatureEnum e : {DM::FEAT_JOB_NAME, DM::FEAT_REQUESTING_USER_NAME, DM::FEAT_DOC_NAME_AS_JOB_NAME,
                               DM::FEAT_WATERMARK, DM::FEAT_USER_NAME_OVERRIDE, DM::FEAT_BOOKLET})
    oJob.AddFeature(e);
  roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, true);
  ListOfFeaturesRef oDefaults = roIntegratorInterfaces.GetDefaultSettings();
  // Both features given a default are in the list above; the other four, such as the job name and
  // the watermark, get none here, so nothing is preset for them.
  oDefaults.GetBooleanFeature(FeatureId(DM::FEAT_DOC_NAME_AS_JOB_NAME)).SetValue(true);
  oDefaults.GetBooleanFeature(FeatureId(DM::FEAT_BOOKLET)).SetValue(false);
}
