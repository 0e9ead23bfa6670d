/*
 * Follows changes to media attributes and judges whether the media name of the same context still
 * fits them. Registration has two stages: support for the media type is watched first, and its
 * notification then registers the value observers, which needs the pointers kept by the two
 * earlier set-up calls. Value changes of one bundle are gathered into a set that
 * HandleChangedContexts drains context by context. ProcessNotification passes false for clearing,
 * so the name is left as it is and the remaining effect is that the effective media size is marked
 * as specified.
 */
#include "ClearMediaNameIfMediaColAttributeChangedHandler.h"

#include <vector>

#include "DataModelFeatureServices.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureRef.h"
#include "ICapabilitiesIntegrator.h"
#include "MediaSettingWrites.h"
#include "MediaSyncVocabulary.h"
#include "OptionFeatureRef.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;
namespace SV = MediaSyncVocabulary;

namespace {

// The watched attributes of a context, in the order they are registered.
std::vector<SettingIdentifier> WatchedMediaColAttributes(const SettingIdentifier& kroContext) {
  // The list serves two purposes: with FEAT_ANY as context it gives the paths to register, and
  // with a concrete context it picks that context's entries out of the changed set. An attribute
  // added here therefore takes part in both.
  std::vector<SettingIdentifier> v{
      SettingIdentifier(kroContext, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME),
      SettingIdentifier(kroContext, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                        DM::FEAT_MEDIA_SIZE_OPTION),
      SettingIdentifier(kroContext, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE)};
  for (DM::tagFeatureEnum e :
       {DM::FEAT_MEDIA_ORDER_COUNT, DM::FEAT_MEDIA_COLOR, DM::FEAT_MEDIA_HOLE_COUNT,
        DM::FEAT_MEDIA_WEIGHT_METRIC, DM::FEAT_MEDIA_SIDES_COATED, DM::FEAT_MEDIA_COATING,
        DM::FEAT_MEDIA_GRAIN, DM::FEAT_MEDIA_TOOTH, DM::FEAT_MEDIA_DESCRIPTION})
    v.emplace_back(kroContext, DM::FEAT_MEDIA_COL, e);
  return v;
}

// The context of a changed attribute: above its media-col, or its parent.
SettingIdentifier ContextOfChangedAttribute(const SettingIdentifier& kroChanged) {
  // For X/media-col/media-color the parent is X/media-col and the result is X; for an attribute
  // directly below X the result is X at once. A path below effective-col would end at
  // X/effective-col, but ProcessNotification keeps those out of the set. The job root is tested
  // before the leaf is read.
  const SettingIdentifier koParent = kroChanged.GetContextCopy();
  if (!koParent.IsFeatJob() && koParent.GetLeafFeatureEnum() == DM::FEAT_MEDIA_COL)
    return koParent.GetContextCopy();
  return koParent;
}

}  // namespace

ClearMediaNameIfMediaColAttributeChangedHandler::ClearMediaNameIfMediaColAttributeChangedHandler() = default;

ClearMediaNameIfMediaColAttributeChangedHandler::~ClearMediaNameIfMediaColAttributeChangedHandler() = default;

void ClearMediaNameIfMediaColAttributeChangedHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  // Kept because the value observers are registered later, from within a notification.
  m_poDataModelObserverInterfaces = &roObserverInterfaces;
  roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES),
                                        SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE),
                                        FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                                        DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void ClearMediaNameIfMediaColAttributeChangedHandler::IntegrateSourceData(
    SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void ClearMediaNameIfMediaColAttributeChangedHandler::UpdateCurrentSettings(
    FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

// Returns quietly while either set-up call is outstanding, and registers nothing when media is not
// supported.
void ClearMediaNameIfMediaColAttributeChangedHandler::RegisterForAttributeValueChanges() {
  if (m_pCapabilitiesIntegrator == nullptr || m_poDataModelObserverInterfaces == nullptr) return;
  if (!m_pCapabilitiesIntegrator->IsSupported(SettingIdentifier(DM::FEAT_MEDIA), true, true)) return;
  for (const SettingIdentifier& kroAttribute : WatchedMediaColAttributes(SettingIdentifier(DM::FEAT_ANY)))
    m_poDataModelObserverInterfaces->RegisterObserver(
        *this, SettingsInstanceId(DM::SETTINGS_CURRENT), kroAttribute,
        FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_DELAYED);
}

void ClearMediaNameIfMediaColAttributeChangedHandler::ProcessNotification(
    const INotification& kroNotification, unsigned int) {
  // The changes are collected first and handled once per bundle, so attributes changed together
  // are judged together.
  ChangedSettingsSet setChanged;
  FeatureChangeNotification::ForEachInBundle(
      kroNotification, [&](const FeatureChangeNotification& kroChange) {
        const SettingIdentifier& kroSetting = kroChange.GetSettingIdWithContext();
        // Changes below effective-col and of the name itself are dropped. This also covers the
        // effective size that is marked as specified at the end of this method, so that write does
        // not feed the handler again.
        if (kroChange.GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_SUPPORTED_CHANGED)
          RegisterForAttributeValueChanges();
        else if (!SV::PathHas(kroSetting, DM::FEAT_EFFECTIVE_COL) &&
                 !SV::PathHas(kroSetting, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME))
          setChanged.insert(OdqSharedPtr<const SettingIdentifier>(new SettingIdentifier(kroSetting)));
        return true;
      });
  // The services are looked up after the walk, so a support change can register the observers even
  // before UpdateCurrentSettings has supplied them.
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (setChanged.empty() || poServices == nullptr) return;
  HandleChangedContexts(*poServices, setChanged, false);
  // Done once per bundle after the set is drained, whichever attribute changed.
  poServices
      ->GetOptionFeature(
          SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION))
      .SetIsSpecified(true, false);
}

// Empties the caller's set. Each pass handles one context: with color and weight of the same
// media-col changed, the first pass removes both and the name is judged once, not twice.
void ClearMediaNameIfMediaColAttributeChangedHandler::HandleChangedContexts(
    DataModelFeatureServices& roServices, ChangedSettingsSet& rsetChanged, bool fClearName) {
  // Brackets the writes of all contexts as one group, closed by the explicit End after the loop.
  MassSetScope oMassSet(roServices);
  while (!rsetChanged.empty()) {
    // Copied rather than referenced, as the entry it comes from is erased further down.
    const SettingIdentifier koChanged = **rsetChanged.begin();
    const SettingIdentifier koContext = ContextOfChangedAttribute(koChanged);
    std::vector<SettingIdentifier> vFound;
    // The keys are built with false so that they do not own the local paths they point to; owning
    // them would delete objects that belong to the vector. The lookup relies on the set comparing
    // paths, not addresses. Matches are copied because the vector is gone after the loop, and they
    // are erased only later so that the fit check still sees the full set.
    for (const SettingIdentifier& kroAttribute : WatchedMediaColAttributes(koContext))
      if (rsetChanged.count(OdqSharedPtr<const SettingIdentifier>(&kroAttribute, false)) != 0)
        vFound.push_back(kroAttribute);
    // This handler only evaluates: the name stays (see the header).
    if (DoesMediaNameNoLongerFit(roServices, koContext, rsetChanged) && fClearName)
      StoreOptionValueDirectly(roServices,
                               SettingIdentifier(koContext, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME),
                               ValueId(DM::VAL_UNSPECIFIED));
    // The entry taken up is erased on its own account, so the set shrinks in each pass and the
    // loop ends even if that path is not among the watched attributes. Erasing it again through
    // vFound finds nothing and does no harm.
    rsetChanged.erase(rsetChanged.begin());
    for (const SettingIdentifier& kroFound : vFound)
      rsetChanged.erase(OdqSharedPtr<const SettingIdentifier>(&kroFound, false));
  }
  oMassSet.End();
}

// Compares no attribute values: a change in the context counts as a misfit unless one of the
// exceptions applies. With a name set, only the weight changed and media not specified, the answer
// is true outside a named-paper edit.
bool ClearMediaNameIfMediaColAttributeChangedHandler::DoesMediaNameNoLongerFit(
    DataModelFeatureServices& roServices, const SettingIdentifier& kroContext,
    const ChangedSettingsSet& krsetChanged) {
  const SettingIdentifier koName(kroContext, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME);
  // A name that is itself part of the changes is not judged against the others.
  if (krsetChanged.count(OdqSharedPtr<const SettingIdentifier>(&koName, false)) != 0) return false;
  // Without a name there is nothing that could stop fitting.
  if (roServices.GetOptionFeature(koName).GetValue().GetValueEnum() == DM::VAL_UNSPECIFIED) return false;
  if (roServices.GetFeature(SettingIdentifier(kroContext, DM::FEAT_MEDIA))->IsSpecified()) return false;
  // Below the collection for editing a named paper the name is kept, whichever attribute changes.
  return !SV::PathHas(kroContext, DM::FEAT_NEW_EDIT_NAMED_PAPER_COL);
}
