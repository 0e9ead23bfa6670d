#pragma once
// The model's paper authority: page sizes, forms, trays, margins and custom
// sizes, most of them answered by the plug-in's application feature services
// and forwarded unchanged (without them a call reports a failed check and
// answers a neutral value). It is also a data source that contributes the
// custom sizes, the media collections' features and the regional paper when
// a model starts, and an observer that keeps the effective media type and
// the media attributes of every "media-col" in step. The data-model manager
// makes it on first use; the sources are MediaHandler*.cpp.
#include <set>
#include <vector>

#include "ApplicationFeatureServicesBase.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"
#include "OdqSharedPtr.h"
#include "PageSize.h"
#include "ValueId.h"

class DataModelFeatureServices;
class Dimension;
class FeatureChangeObserverManager;
class ICapabilitiesIntegrator;
class ProductStringLoader;
class SettingIdentifier;

class HUBMODEL_API MediaHandler : public DataSource, public IObserver {
 public:
  // None is owned; the application feature services may be null. When given,
  // they are bound to the model's feature services alone.
  MediaHandler(ProductStringLoader& roProductStringLoader,
               DataModelFeatureServices& roDataModelFeatureServices,
               FeatureChangeObserverManager& roFeatureChangeObserverManager,
               ApplicationFeatureServicesBase* pApplicationFeatureServicesBase);
  ~MediaHandler() override;
  MediaHandler(const MediaHandler&) = delete;
  MediaHandler& operator=(const MediaHandler&) = delete;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;

  bool ExportSettings(AttributeBytesNameSpacesId& roNameSpacesId, AttributeBytesRawList& roRawList) override;
  void Dump() const override;

  // IObserver
  using IObserver::Dump;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  ApplicationFeatureServicesBase* GetApplicationFeatureServicesBase() const {
    return m_pApplicationFeatureServicesBase;
  }
  void SetApplicationFeatureServicesBase(ApplicationFeatureServicesBase* pApplicationFeatureServicesBase) {
    m_pApplicationFeatureServicesBase = pApplicationFeatureServicesBase;
  }

  bool IsWeightIndependentFromMediaType() const { return !m_bWeightDependsOnMediaType; }
  bool IsDrilledIndependentFromMediaType() const { return !m_bHoleCountDependsOnMediaType; }
  bool IsCoatingIndependentFromMediaType() const { return !m_bCoatingDependsOnMediaType; }

  // Page sizes and platform forms, forwarded unchanged to the application
  // feature services. Without them each reports a failed check and answers
  // false, nothing or a page size of no entry.
  bool AnyExist(const Dimension& kroWidth, const Dimension& kroLength) const;
  bool Exists(const ValueId& kroPageSize) const;
  std::vector<PageSize> GetPageSizes(const Dimension& kroWidth, const Dimension& kroLength,
                                     bool fOnlySupported, bool fCreateWhenNone);
  std::vector<PageSize> GetPageSizes(DataModelIds::PageSizeTypeEnum eType);
  std::vector<PageSize> GetPageSizes(int iMsPaperId, bool fNoFormsLookup);
  std::vector<PageSize> GetPageSizes(CXString csName);
  PageSize GetPageSize(const ValueId& kroPageSize);
  PageSize GetBestMatchPageSize(const Dimension& kroWidth, const Dimension& kroLength, ValueId oMediaType,
                                bool fByUnits, std::vector<PageSize>* pvCandidates);
  // The units are a units value; every caller passes the system default.
  PageSize AddNewMsForm(const Dimension& kroWidth, const Dimension& kroLength, const ValueId& kroUnits,
                        bool fMsCustom, int iMsPaperId, const CXString& krcsFormName);
  void GetDefaultMargins(Dimension& ro1, Dimension& ro2, Dimension& ro3, Dimension& ro4) const;
  void SetDefaultMargins(const Dimension& kro1, const Dimension& kro2, const Dimension& kro3,
                         const Dimension& kro4);
  // The caches these empty belong to the application feature services.
  void ClearCaches();
  void ClearPageSizeData();
  void ClearResolutionMapping();
  // Keeps the tray handler: passes false on.
  void ClearTrayMappings();

  // Trays, forwarded unchanged. Without services each reports a failed
  // check; the identity members then answer empty text, false, 0 or
  // automatic's absence (unspecified), the mapping members the defaults of
  // a printer without a mapping.
  CXString GetTrayName(const ValueId& kroTray, bool fIgnoreMapping);
  CXString GetTrayName(unsigned int uiMsTrayId);
  bool IsTraySupported(const ValueId& kroTray);
  bool IsTraySupported(unsigned int uiMsTrayId);
  unsigned int GetMsTrayId(const ValueId& kroTray, bool fIgnoreMapping);
  ValueId GetTrayValueId(unsigned int uiMsTrayId);
  void SetMsTrayId(const ValueId& kroTray, unsigned int uiMsTrayId, CXString csName);
  DataModelIds::tagValueEnum GetTrayMediaType(const ValueId& kroTray);
  bool IsTrayMediaType(const ValueId& kroTray);
  bool IsTrayMappingEnabled();
  CXString GetMappingDriverEmulation();
  CXString GetMappingEntriesDebug(unsigned int uiMsTrayId);
  // Without services the vector is left as it was.
  void GetMappedTrays(std::vector<_tag_InputBinRec>& rvMappedTrays);
  bool PersistMappedTrayInformation(const CXString& krcsDriverEmulation);
  bool PersistMappedTrayInformation(const CXString& krcsDriverEmulation,
                                    std::vector<_tag_InputBinRec>& rvMappedTrays);
  DataModelIds::tagValueEnum GetTrayEnum(unsigned int uiMsTrayId);

  // Custom sizes, computed here; they serve once the current settings are
  // known (UpdateCurrentSettings) and answer false or change nothing before.
  //
  // Mixed_Sizes and unspecified are in range; a maker's standard or
  // envelope size the size option offers is; any other size when its sides
  // (in hundredths of an inch) lie within the media-size ranges, either way
  // round.
  bool IsMediaSizeInRange(const ValueId& kroPageSize);
  // The custom width and length under the parent against the media-size
  // ranges (a wrap cover's are fixed: 257-330 by 364-488 mm), either way
  // round. A side beyond a bound by less than the rounding to a tenth of an
  // inch is accepted and set onto the bound; an invalid size is left alone.
  bool IsCustomSizeValid(const SettingIdentifier& kroParent);
  // The dimension clamped to its range, written back (thousandths of a
  // millimetre) even when it was in range.
  void NormalizeDimensionFeatureIfOutOfRange(const SettingIdentifier& kroDimension);
  // True exactly when the new name's custom size exists, is not flagged for
  // deletion and is not the size being edited (its value keyword given).
  // Changes nothing: neither size is flagged, no value is made.
  bool DoesCustomSizeNameAlreadyExist(CXString csNewName, CXString csEditedKeyword);
  // Rebuilds the dictionary's generic custom size for the units and copies
  // its width, length and units into the custom-size settings of the
  // defaults and, once they are known, of the current settings.
  void DefaultCustomSizeUnitsChanged(const ValueId& kroUnits);

  // The whole percentage that fits the application's page onto the output
  // paper: the smaller of the ratios of their widths and of their lengths,
  // each rounded to the nearest whole number. 100 when either size is
  // Mixed_Sizes or the output size is unspecified (an unspecified
  // application size is measured as Letter); -1 for an application side of
  // zero. 100 without application feature services or current settings.
  int CalculateAutoScale() const;

  // Makes the output size follow the application's size again: the
  // application size is set again on itself and on the effective size, and
  // the last output size is no longer honoured; each set is a transaction of
  // its own. Without current settings a failed check and nothing changes.
  void ResetOutputSizeToMatchApplicationSize();

 protected:
  // Under automatic fitting, with both sizes named, the scaling becomes the
  // automatic scale; a scale of 0 or -1 (a side of zero) is never stored.
  // The changed setting is not read. Nothing in the system calls it.
  void UpdateScaleToValue(const SettingIdentifier& kroChanged) const;

 private:
  struct ChangedSettings;

  // Retained members: for the changes handed to them they do what the
  // dedicated media handlers do while a model runs, through those handlers'
  // code, with the differences noted; nothing in the system calls them. They
  // keep no state and need the current settings and the capabilities.
  friend class MediaHandlerRetainedTestAccess;
  typedef std::set<OdqSharedPtr<const SettingIdentifier>, SharedPtrCompare<const SettingIdentifier>>
      ChangedSettingsSet;
  // The custom-size event handler's first free name of a new custom size.
  CXString GetDefaultCustomPaperSizeName();
  // The page-size change handler's synchronisation of one context, except
  // that sides are searched whenever both are specified, a search that finds
  // nothing changes nothing, and an effective paper's size stays with it.
  void ProcessPageSizeChange(const SettingIdentifier* kpoChanged, const SettingIdentifier* kpoMediaSize,
                             const SettingIdentifier* kpoMediaSizeOption);
  // The media name synchronisation without its name writes (the displayed
  // name never changes); a changed "media" always wins over the media-col.
  void SynchronizeMediaNameFeatures(ChangedSettingsSet setChanged);
  // The coating synchronisation; an unset coating defaults to treated for
  // the configured product and to glossy for any other, whatever is offered.
  void SynchronizeMediaCoatingFeatures(ChangedSettingsSet setChanged);
  // Reads the paper settings of each changed context; writes nothing.
  void SynchronizeInserterRelatedFeatures(ChangedSettingsSet setChanged);
  // The name clearing of the attribute handler, which here does clear.
  void ClearNameIfMediaAttributesChanged(ChangedSettingsSet setChanged);
  // The named-paper import completion without consulting the device: the
  // attributes stay as imported, the effective media type is the paper's own.
  void StreamlineNamedPaperImport(bool fPrinterPapers);
  // "media" is supported under the context.
  bool IsSupportForUseMediaByNameRequired(const SettingIdentifier& kroContext);

  // The current settings as the feature services that read them by setting
  // identifier; null before UpdateCurrentSettings.
  DataModelFeatureServices* GetCurrentSettings() const;
  // The first change of a length under PCL XL on a listed product caps the
  // maximum media length at 483 mm; the check is made once.
  void ApplyLengthLimitOnce();
  // Brings the effective media type and the media attributes of the
  // collection of a changed member into step; removes what it consumed.
  void SynchronizeMediaType(ChangedSettings& roChanged, const SettingIdentifier& kroChanged);

  DataModelFeatureServices* m_pDataModelFeatureServices;
  FeatureChangeObserverManager* m_pFeatureChangeObserverManager;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  DataModelObserverInterfaces* m_pDataModelObserverInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  ApplicationFeatureServicesBase* m_pApplicationFeatureServicesBase;
  [[maybe_unused]] ProductStringLoader* m_pProductStringLoader;
  // Which media attributes follow the media type; decided by UpdateCurrentSettings.
  bool m_bWeightDependsOnMediaType = false;
  bool m_bHoleCountDependsOnMediaType = false;
  bool m_bPrePrintedDependsOnMediaType = false;
  bool m_bRecycledDependsOnMediaType = false;
  bool m_bCoatingDependsOnMediaType = false;
  bool m_bToothDependsOnMediaType = false;
  bool m_bMediaTypeFollowsAttributes = true;
  bool m_bLengthLimitDone = false;
};
