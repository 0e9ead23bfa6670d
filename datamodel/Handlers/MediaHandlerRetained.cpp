// The media handler's retained synchronisation members: each runs the code
// of the dedicated handler it follows, in that handler's form for the media
// handler.
#include <utility>

#include "ClearMediaNameIfMediaColAttributeChangedHandler.h"
#include "CustomSizeEventHandler.h"
#include "DataModelFeatureServices.h"
#include "ICapabilitiesIntegrator.h"
#include "MediaCoatingChangedSettingsHandler.h"
#include "MediaHandler.h"
#include "MediaNameChangedSettingsHandler.h"
#include "MediaSettingWrites.h"
#include "MediaSyncVocabulary.h"
#include "NamedPaperImportEventHandler.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "PageSizeDictionary.h"
#include "ProcessPageSizeChangeHandler.h"
#include "SettingIdentifier.h"

namespace DM = DataModelIds;

namespace {

// The media handler's forwarding members as the page-size questions of the
// synchronisation: every size of the sides, created when there is none, and
// the best match without the regional fallback.
class RetainedMediaHandlerLookups : public ProcessPageSizeChangeHandler::PageSizeLookups {
 public:
  explicit RetainedMediaHandlerLookups(MediaHandler& roHandler) : m_roHandler(roHandler) {}
  bool Exists(const ValueId& kroPageSize) override { return m_roHandler.Exists(kroPageSize); }
  PageSize GetPageSize(const ValueId& kroPageSize) override { return m_roHandler.GetPageSize(kroPageSize); }
  ProcessPageSizeChangeHandler::PageSizeVector GetPageSizes(const Dimension& kroWidth,
                                                            const Dimension& kroLength) override {
    return m_roHandler.GetPageSizes(kroWidth, kroLength, true, true);
  }
  PageSize GetBestMatchPageSize(const Dimension& kroWidth, const Dimension& kroLength, const ValueId& kroMediaType,
                                ProcessPageSizeChangeHandler::PageSizeVector* pvCandidates) override {
    return m_roHandler.GetBestMatchPageSize(kroWidth, kroLength, kroMediaType, false, pvCandidates);
  }

 private:
  MediaHandler& m_roHandler;
};

// The context of an inserter change: its parent, or the parent's parent
// when the parent is an effective paper.
SettingIdentifier RetainedInserterContext(const SettingIdentifier& kroChanged) {
  SettingIdentifier oContext = kroChanged.GetContextCopy();
  if (!oContext.IsFeatJob() && oContext.GetLeafFeatureEnum() == DM::FEAT_EFFECTIVE_COL)
    oContext = oContext.GetContextCopy();
  return oContext;
}

}  // namespace

CXString MediaHandler::GetDefaultCustomPaperSizeName() {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return CXString();
  PageSizeDictionary* pPageSizeDictionary = m_pApplicationFeatureServicesBase->GetPageSizeDictionary(true);
  X_ASSERT(pPageSizeDictionary);
  if (pPageSizeDictionary == nullptr) return CXString();
  return CustomSizeEventHandler::FirstFreeCustomPaperSizeName(*pPageSizeDictionary, *m_pProductStringLoader);
}

void MediaHandler::ProcessPageSizeChange(const SettingIdentifier* kpoChanged, const SettingIdentifier* kpoMediaSize,
                                         const SettingIdentifier* kpoMediaSizeOption) {
  DataModelFeatureServices* poServices = GetCurrentSettings();
  X_VERIFY(poServices);
  if (poServices == nullptr || kpoChanged == nullptr || kpoMediaSize == nullptr || kpoMediaSizeOption == nullptr)
    return;
  RetainedMediaHandlerLookups oLookups(*this);
  ProcessPageSizeChangeHandler::SynchronizePageSize(*poServices, m_pCapabilitiesIntegrator, oLookups,
                                                    ProcessPageSizeChangeHandler::PageSizeChangeForm{false, false, false},
                                                    *kpoChanged, *kpoMediaSize, *kpoMediaSizeOption);
}

void MediaHandler::SynchronizeMediaNameFeatures(ChangedSettingsSet setChanged) {
  DataModelFeatureServices* poServices = GetCurrentSettings();
  if (poServices == nullptr) return;
  MassSetScope oMassSet(*poServices);
  MediaNameChangedSettingsHandler::SynchronizeContexts(
      *poServices, setChanged, MediaNameChangedSettingsHandler::NameSyncForm{false, false, false, true});
  oMassSet.End();
}

void MediaHandler::SynchronizeMediaCoatingFeatures(ChangedSettingsSet setChanged) {
  DataModelFeatureServices* poServices = GetCurrentSettings();
  if (poServices == nullptr) return;
  MediaCoatingChangedSettingsHandler::ChangedSettings setCoatings;
  for (const OdqSharedPtr<const SettingIdentifier>& krshpo : setChanged)
    if (krshpo) setCoatings.insert(*krshpo);
  MassSetScope oMassSet(*poServices);
  for (unsigned int ui = MediaCoatingChangedSettingsHandler::SynchronizeCoatingsOfCollections(
           *poServices, m_pCapabilitiesIntegrator, setCoatings,
           MediaCoatingChangedSettingsHandler::COATING_DEFAULT_BY_PRODUCT);
       ui > 0; --ui)
    X_UNREACHABLE(MediaCoatingChangedSettingsHandler::kszUnrecognisedSidesCoated);
  oMassSet.End();
}

void MediaHandler::SynchronizeInserterRelatedFeatures(ChangedSettingsSet setChanged) {
  DataModelFeatureServices* poServices = GetCurrentSettings();
  if (poServices == nullptr) return;
  MassSetScope oMassSet(*poServices);
  while (!setChanged.empty()) {
    const SettingIdentifier koTaken = **setChanged.begin();
    const SettingIdentifier koContext = RetainedInserterContext(koTaken);
    const SettingIdentifier kaoRead[] = {
        SettingIdentifier(koContext, DM::FEAT_MEDIA),
        SettingIdentifier(koContext, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR),
        SettingIdentifier(SettingIdentifier(koContext, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL),
                          DM::FEAT_MEDIA_SIZE_OPTION),
        SettingIdentifier(SettingIdentifier(koContext, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL),
                          DM::FEAT_MEDIA_TYPE),
    };
    for (const SettingIdentifier& kro : kaoRead) {
      static_cast<void>(poServices->GetOptionFeature(kro));
      setChanged.erase(OdqSharedPtr<const SettingIdentifier>(&kro, false));
    }
    setChanged.erase(OdqSharedPtr<const SettingIdentifier>(&koTaken, false));
  }
  oMassSet.End();
}

void MediaHandler::ClearNameIfMediaAttributesChanged(ChangedSettingsSet setChanged) {
  DataModelFeatureServices* poServices = GetCurrentSettings();
  if (poServices == nullptr) return;
  ClearMediaNameIfMediaColAttributeChangedHandler::HandleChangedContexts(*poServices, setChanged, true);
}

void MediaHandler::StreamlineNamedPaperImport(bool fPrinterPapers) {
  DataModelFeatureServices* poServices = GetCurrentSettings();
  if (poServices == nullptr) return;
  NamedPaperImportEventHandler::CompleteImportedPapers(
      *poServices, fPrinterPapers, NamedPaperImportEventHandler::IMPORT_AS_STORED,
      [this](const Dimension& kroWidth, const Dimension& kroLength, const ValueId& kroMediaType) {
        return GetBestMatchPageSize(kroWidth, kroLength, kroMediaType, false, nullptr);
      });
}

bool MediaHandler::IsSupportForUseMediaByNameRequired(const SettingIdentifier& kroContext) {
  if (m_pCapabilitiesIntegrator == nullptr) return false;
  return m_pCapabilitiesIntegrator->IsSupported(SettingIdentifier(kroContext, DM::FEAT_MEDIA), true, true);
}
