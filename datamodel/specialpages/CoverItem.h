#pragma once
// The special page item of one cover: the collection "cover-front" or
// "cover-back" (no list index; index 0). Covers have no location.
#include <memory>

#include "HubmodelExport.h"
#include "SpecialPageItem.h"

class HUBMODEL_API CoverItem : public SpecialPageItem {
 public:
  // Any value other than 0 is the back cover.
  enum Which_Cover_Enum : int32_t { WHICH_COVER_FRONT = 0, WHICH_COVER_BACK = 1 };

  CoverItem(Settings& roSettings, const SettingIdentifier& kroCover, Which_Cover_Enum eWhichCover);
  CoverItem(const CoverItem& kroOther);
  CoverItem& operator=(const CoverItem& kroOther);
  ~CoverItem() override;

  Which_Cover_Enum GetWhichCover() const { return m_eWhichCover; }
  bool IsFront() const { return m_eWhichCover == WHICH_COVER_FRONT; }
  bool operator==(const CoverItem& kroOther) const;
  // Front before back.
  bool operator<(const CoverItem& kroOther) const;
  static bool IsAnInstanceOf(const SpecialPageItem& kroItem);
  // "cover-type" unspecified or "print-none".
  bool IsCoverBlank() const;

  CXString GetDumpDisplayString(bool fVerbose) const override;
  // "Front Cover" or "Back Cover".
  static CXString GetDumpDisplayString(Which_Cover_Enum eWhichCover);
  void Dump(bool) const override {}
  const SettingIdentifier& GetRootFeatureIdWithContext() const override;
  const FeatureId& GetRootFeatureId() const override;
  const FeatureId* GetLocationFeatureIdPtr() const override { return nullptr; }
  // Covers are not sorted by location: reported, an empty identifier.
  const SettingIdentifier& GetLocationFeatureRelativeIdWithContext() const override;
  virtual std::unique_ptr<CoverItem> CloneItem() const;
  virtual bool IsEqual(const SpecialPageItem& kroOther) const;
  virtual bool LessThan(const SpecialPageItem& kroOther) const;

 protected:
  void ReinitializeFromSettings() override {}

 private:
  Which_Cover_Enum m_eWhichCover;
};
