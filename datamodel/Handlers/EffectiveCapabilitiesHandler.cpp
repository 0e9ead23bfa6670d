/*
 * Completes the effective branch beside a media collection whenever support for the collection,
 * its size option or its type changes. A notification is reduced to the place that holds the
 * collection, and the branch is then built from the outside in: effective collection, media
 * collection, members, size dimensions. Each level is asked for what it has and only the missing
 * features are declared, so running it again for the same place adds nothing new. The branch
 * contains the very features that are observed here, which is why paths inside it are turned away
 * first.
 */
#include "EffectiveCapabilitiesHandler.h"

#include "DataModelObserverInterfaces.h"
#include "DataModelVocabulary.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "MediaNameCapabilitiesHandler.h"
#include "MediaSyncVocabulary.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SharedFeatureIdIndexedSets.h"
#include "SourceDataIntegratorInterfaces.h"

namespace DM = DataModelIds;

EffectiveCapabilitiesHandler::EffectiveCapabilitiesHandler() = default;

EffectiveCapabilitiesHandler::~EffectiveCapabilitiesHandler() = default;

void EffectiveCapabilitiesHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  // Whichever of the three is announced first, the whole place is looked at again, so the branch
  // does not depend on the order in which they become supported.
  for (DM::tagFeatureEnum eFeature :
       {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION, DM::FEAT_MEDIA_TYPE}) {
    roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES),
                                          SettingIdentifier(DM::FEAT_ANY, eFeature),
                                          FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                                          DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
  }
}

void EffectiveCapabilitiesHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void EffectiveCapabilitiesHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void EffectiveCapabilitiesHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  // Changes that arrive before IntegrateSourceData are dropped, not kept for later.
  if (m_pCapabilitiesIntegrator == nullptr) return;
  FeatureChangeNotification::ForEachInBundle(kroNotification, [this](const FeatureChangeNotification& kroChange) {
    // Cuts the changed path down to the place above the media collection, so that the collection
    // and its effective copy can both be addressed from there.
    const SettingIdentifier koContext = MediaNameCapabilitiesHandler::GetMediaColContext(kroChange.GetSettingIdWithContext());
    // Without this test a change at P/effective/media-col would lead to
    // P/effective/effective/media-col, and that one to a still deeper copy.
    if (MediaSyncVocabulary::PathHas(koContext, DM::FEAT_EFFECTIVE_COL) ||
        MediaSyncVocabulary::PathHas(koContext, DM::FEAT_APPLICATION_COL))
      return true;
    const SettingIdentifier koMediaCol(koContext, DM::FEAT_MEDIA_COL);
    // Either member is enough. A collection that has become supported with neither of them gets no
    // effective branch yet; the change of the member brings the handler back.
    if (m_pCapabilitiesIntegrator->IsSupported(SettingIdentifier(koMediaCol, DM::FEAT_MEDIA_SIZE), true,
                                               true) ||
        m_pCapabilitiesIntegrator->IsSupported(SettingIdentifier(koMediaCol, DM::FEAT_MEDIA_TYPE), true,
                                               true))
      AddEffectiveColCapabilities(koContext, koMediaCol);
    return true;
  });
}

void EffectiveCapabilitiesHandler::AddEffectiveColCapabilities(const SettingIdentifier& kroContext,
                                                               const SettingIdentifier& kroMediaCol) {
  ICapabilitiesIntegrator& roCapabilities = *m_pCapabilitiesIntegrator;
  const SettingIdentifier koEffective(kroContext, DM::FEAT_EFFECTIVE_COL);
  const SettingIdentifier koEffectiveMediaCol(koEffective, DM::FEAT_MEDIA_COL);
  // The outer collection is declared before the one inside it, so each declaration finds its
  // context already supported.
  if (!roCapabilities.IsSupported(koEffective, true, true))
    roCapabilities.AddListOfFeaturesSupportedCapability(kroContext,
                                                        FeatureIdList(DM::FEAT_EFFECTIVE_COL), true);
  if (!roCapabilities.IsSupported(koEffective, FeatureId(DM::FEAT_MEDIA_COL), true, true))
    roCapabilities.AddListOfFeaturesSupportedCapability(koEffective, FeatureIdList(DM::FEAT_MEDIA_COL), true);
  AddSupportedEffectiveMediaColMembers(kroMediaCol, koEffectiveMediaCol);
  AddSupportedEffectiveMediaSizeDimensions(SettingIdentifier(koEffectiveMediaCol, DM::FEAT_MEDIA_SIZE));
}

void EffectiveCapabilitiesHandler::AddSupportedEffectiveMediaColMembers(
    const SettingIdentifier& kroMediaCol, const SettingIdentifier& kroEffectiveMediaCol) {
  ICapabilitiesIntegrator& roCapabilities = *m_pCapabilitiesIntegrator;
  // One query tells what the source collection has, the other what the effective copy already has;
  // the difference is gathered and declared in a single call.
  const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpoMediaCol = roCapabilities.GetSupportedFeatures(kroMediaCol, false);
  const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpoEffective =
      roCapabilities.GetSupportedFeatures(kroEffectiveMediaCol, false);
  FeatureIdList oMissing;
  const auto kfnAddMissing = [&](DM::tagFeatureEnum eFeature) {
    if (!kshpoEffective->IsFeatureIdInAnySet(FeatureId(eFeature))) oMissing.AddFeature(eFeature);
  };
  // The size alone decides on all three members: option and units are added even if the source
  // collection does not list them. With size and type in the source and only the size in the copy,
  // the list becomes option, units and type.
  if (kshpoMediaCol->IsFeatureIdInAnySet(FeatureId(DM::FEAT_MEDIA_SIZE))) {
    for (DM::tagFeatureEnum eFeature :
         {DM::FEAT_MEDIA_SIZE, DM::FEAT_MEDIA_SIZE_OPTION, DM::FEAT_MEDIA_SIZE_UNITS})
      kfnAddMissing(eFeature);
  }
  if (kshpoMediaCol->IsFeatureIdInAnySet(FeatureId(DM::FEAT_MEDIA_TYPE))) kfnAddMissing(DM::FEAT_MEDIA_TYPE);
  // When the copy is already complete the list is empty and no declaration is made.
  if (oMissing.GetNumberOfFeatures() != 0)
    roCapabilities.AddListOfFeaturesSupportedCapability(kroEffectiveMediaCol, oMissing, true);
}

void EffectiveCapabilitiesHandler::AddSupportedEffectiveMediaSizeDimensions(
    const SettingIdentifier& kroEffectiveMediaSize) {
  ICapabilitiesIntegrator& roCapabilities = *m_pCapabilitiesIntegrator;
  const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpoSize =
      roCapabilities.GetSupportedFeatures(kroEffectiveMediaSize, false);
  // Each dimension is tested by itself, so a size that already has X gets only Y declared.
  FeatureIdList oMissing;
  for (DM::tagFeatureEnum eFeature : {DM::FEAT_X_DIMENSION, DM::FEAT_Y_DIMENSION}) {
    if (!kshpoSize->IsFeatureIdInAnySet(FeatureId(eFeature))) oMissing.AddFeature(eFeature);
  }
  if (oMissing.GetNumberOfFeatures() != 0)
    roCapabilities.AddListOfFeaturesSupportedCapability(kroEffectiveMediaSize, oMissing, true);
}
