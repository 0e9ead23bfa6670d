/*
 * Ties a special page item to the front or the back cover and answers questions about it from the
 * settings. The cover kind kept in m_eWhichCover picks the feature identifiers, and IsCoverBlank
 * builds on these to read the cover type. IsEqual and LessThan take a general special page item,
 * find out by dynamic_cast whether it is a cover, and pass on to the typed operators.
 */
#include "CoverItem.h"

#include "CoreDllPerThreadStorage.h"
#include "DataModelVocabulary.h"
#include "OrdanAssert.h"
#include "Settings.h"
#include "ValueId.h"

CoverItem::CoverItem(Settings& roSettings, const SettingIdentifier& kroCover, Which_Cover_Enum eWhichCover)
    : SpecialPageItem(roSettings, kroCover, 0), m_eWhichCover(eWhichCover) {}

CoverItem::CoverItem(const CoverItem& kroOther) = default;

CoverItem& CoverItem::operator=(const CoverItem& kroOther) {
  SpecialPageItem::operator=(kroOther);
  m_eWhichCover = kroOther.m_eWhichCover;
  return *this;
}

CoverItem::~CoverItem() = default;

bool CoverItem::operator==(const CoverItem& kroOther) const {
  return SpecialPageItem::operator==(kroOther) && m_eWhichCover == kroOther.m_eWhichCover;
}

// Only the cover kind counts, so two front covers that operator== tells apart through the base
// part still have no order between them.
bool CoverItem::operator<(const CoverItem& kroOther) const { return m_eWhichCover < kroOther.m_eWhichCover; }

bool CoverItem::IsAnInstanceOf(const SpecialPageItem& kroItem) {
  return dynamic_cast<const CoverItem*>(&kroItem) != nullptr;
}

bool CoverItem::IsEqual(const SpecialPageItem& kroOther) const {
  const auto* kpoOther = dynamic_cast<const CoverItem*>(&kroOther);
  return kpoOther != nullptr && *this == *kpoOther;
}

bool CoverItem::LessThan(const SpecialPageItem& kroOther) const {
  const auto* kpoOther = dynamic_cast<const CoverItem*>(&kroOther);
  // There is no cover kind to compare with, so the base class orders a cover against another kind
  // of item.
  if (kpoOther == nullptr) return SpecialPageItem::operator<(kroOther);
  return *this < *kpoOther;
}

std::unique_ptr<CoverItem> CoverItem::CloneItem() const { return std::make_unique<CoverItem>(*this); }

const SettingIdentifier& CoverItem::GetRootFeatureIdWithContext() const {
  return CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()->GetConstantSettingIdWithContext(
      IsFront() ? DataModelIds::FEAT_COVER_FRONT : DataModelIds::FEAT_COVER_BACK);
}

const FeatureId& CoverItem::GetRootFeatureId() const {
  return CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()->GetConstantFeatureId(
      IsFront() ? DataModelIds::FEAT_COVER_FRONT : DataModelIds::FEAT_COVER_BACK);
}

const SettingIdentifier& CoverItem::GetLocationFeatureRelativeIdWithContext() const {
  X_UNREACHABLE(
      u"It doesn't really make sense for someone to call this method on CoverItem! It's really intended to "
      u"support sorting of lists of items, which doesn't apply to Covers.");
  // Allocated once and not deleted, so the returned reference stays valid even while other statics
  // are being destroyed at exit.
  static const SettingIdentifier* const kpoEmpty = new SettingIdentifier();
  return *kpoEmpty;
}

bool CoverItem::IsCoverBlank() const {
  ValueId oType;
  // The identifier is copied before PushFeature extends it, which leaves the one returned by
  // GetRootFeatureIdWithContext as it was.
  if (GetSettings().GetOptionValue(
          SettingIdentifier(GetRootFeatureIdWithContext()).PushFeature(DataModelIds::FEAT_COVER_TYPE),
          oType) != Settings::SSET_SPECIFIED)
    return true;
  return oType.GetValueEnum() == DataModelIds::VAL_COVER_TYPE_PRINT_NONE;
}

CXString CoverItem::GetDumpDisplayString(Which_Cover_Enum eWhichCover) {
  return CXString(eWhichCover == WHICH_COVER_FRONT ? u"Front Cover" : u"Back Cover");
}

CXString CoverItem::GetDumpDisplayString(bool fVerbose) const {
  return CXString::FormatString(u"CoverItem - '%s' for %s", GetDumpDisplayString(m_eWhichCover).GetLpcwstr(),
                                SpecialPageItem::GetDumpDisplayString(fVerbose).GetLpcwstr());
}
