#pragma once
// The front and back cover of one settings object, kept in agreement with
// "kvnd-cover-options": a change of the options makes the cover collections
// specified or not (and copies one cover onto the other for
// "cover-both-same"); a change inside a cover works the options out from
// which covers are specified. Options changed while a cover feature is
// unsupported are applied once all three are supported. Owned by the
// special pages services, which pause its value-change registrations while
// they edit the covers themselves; its support registrations end with it.
#include <vector>

#include "CoverItem.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class CoverSummaryItem;
class DataModelFeatureServices;
class SpecialPagesSummaryItemList;

class HUBMODEL_API Covers : public IObserver {
 public:
  // Asks the support of the three features and registers.
  Covers(DataModelFeatureServices& roFeatureServices, Settings& roSettings);
  // Registers on its own.
  Covers(const Covers& kroOther);
  // The target keeps its references and registrations.
  Covers& operator=(const Covers& kroOther);
  ~Covers() override;
  bool operator==(const Covers& kroOther) const;

  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void Dump(bool) const override {}

  const CoverItem& GetFrontCover() const { return m_oFrontCover; }
  const CoverItem& GetBackCover() const { return m_oBackCover; }
  // Whether the options name the cover; false when either cover feature is
  // unsupported. Without fUseCachedSupport the support is asked again.
  bool IsAFrontCover(bool fUseCachedSupport) const;
  bool IsABackCover(bool fUseCachedSupport) const;
  // Resets the cover and sets the options to the other cover or none; an
  // item that is no cover is reported and changes nothing.
  void DeleteItem(const SpecialPageItem& kroItem);
  bool DeleteItems(const std::vector<const CoverSummaryItem*>& krvRows);
  void DeleteAllItems();
  // The cover's features back to the driver defaults, the collection unspecified.
  void RemoveCoverAndSetToDefaults(const SettingIdentifier& kroCover);
  // A row per specified cover collection, whatever the options say.
  void AddSummaryItemsToSummaryItemList(SpecialPagesSummaryItemList& roSummary) const;
  // Gives the covers the options name (only blank ones, when asked) a paper size.
  void EnsurePaperSizeIsSpecified(const Dimension& kroWidth, const Dimension& kroHeight,
                                  bool fOnlyBlankCovers);

  void RegisterForChangeNotifications();
  void UnregisterForChangeNotifications();
  bool IsRegisteredForChanges() const { return m_fRegisteredForChanges; }
  bool IsCoverOptionsUpdatePending() const { return m_fCoverOptionsUpdatePending; }

 private:
  void RegisterForFeatureSupportChangeNotifications();
  void AskSupport() const;
  bool IsCoverNamed(bool fFront, bool fUseCachedSupport) const;
  bool AllSupported() const {
    return m_fCoverOptionsSupported && m_fFrontCoverSupported && m_fBackCoverSupported;
  }
  void SetCoverOptions(DataModelIds::tagValueEnum eValue);
  DataModelIds::tagValueEnum ReadCoverOptions() const;
  void SetSpecified(const SettingIdentifier& kroCover, bool fSpecified);
  void CopyCover(const SettingIdentifier& kroFrom, const SettingIdentifier& kroTo);
  void ApplyCoverOptionsToCovers();
  void DeriveCoverOptionsFromCovers(bool fFrontChanged, bool fBackChanged);

  DataModelFeatureServices& m_roFeatureServices;
  Settings& m_roSettings;
  bool m_fRegisteredForChanges;
  mutable bool m_fCoverOptionsSupported;
  mutable bool m_fFrontCoverSupported;
  mutable bool m_fBackCoverSupported;
  bool m_fCoverOptionsUpdatePending;
  CoverItem m_oFrontCover;
  CoverItem m_oBackCover;
  CoverItem m_oInitialFrontCover;
  CoverItem m_oInitialBackCover;
};
