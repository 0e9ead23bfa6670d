/*
 * Wraps the static definition records in a tree of descriptor objects and turns their text and
 * feature fields into strings and setting identifiers. Construction runs top down: a container
 * builds its columns, a column its molecules, and a molecule either its nested container or its
 * children and controls, the controls through UIControlData::create. Parents own what they build
 * through unique_ptr, while the descriptors keep plain pointers into the records, which must
 * outlive them. The getSettingIdentifier methods hand a feature path and a record's reference to
 * makeSettingIdentifierFromReference, which extends the path by one feature number or by a stored
 * list of them.
 */
#include "UIDescriptors.h"

#include "DataModelIds.h"
#include "UIImageControlData.h"

#include "UIButtonControlData.h"

#include "UIPickOneControlData.h"
#include "UIBitmapButtonControlData.h"
#include "UIBitmapButtonTextControlData.h"
#include "UIListViewControlData.h"

#include <algorithm>

#include "ListOfFeaturesRef.h"
#include "SettingIdentifier.h"
#include "TextResourceLoader.h"
#include "UIEntryControlData.h"
#include "UIMenuControlData.h"

namespace {

// Features that makeSettingIdentifier places below FEAT_MEDIA_COL when it is given just their
// number.
constexpr int32_t kMediaCollectionMembers[] = {163, 164, 168, 174, 175, 176, 177, 178, 179, 180, 181, 182,
                                               183, 184, 185, 193, 238, 443, 444, 483, 578, 711, 732};
// Collections that hold a list, so a step into one needs an element index; both identifier
// builders use index 0.
constexpr int32_t kListCollections[] = {203, 206, 951, 952};

bool IsListCollection(int32_t iFeature) {
  return std::find(std::begin(kListCollections), std::end(kListCollections), iFeature) != std::end(kListCollections);
}

}  // namespace

// Tells the two forms of a text field apart by size: 4316 >> 16 is 0, so 4316 is loaded as a
// resource number, while a value of 65536 or more is read as the address of a wide text. A field
// of 0 also takes the resource branch, so callers for whom 0 means "no text" must test for it
// first.
CXString UIDecodeTextField(UITextField text) {
  if ((text >> 16) == 0) return TextResourceLoader::LoadStringW(text);
  return CXString(reinterpret_cast<const WCHAR*>(static_cast<uintptr_t>(text)));
}

UISimpleFeatureData::~UISimpleFeatureData() = default;
UIDialogActionData::~UIDialogActionData() = default;
UIControlData::~UIControlData() = default;

UIListViewColumnData::~UIListViewColumnData() = default;
UIBitmapButtonTextControlData::~UIBitmapButtonTextControlData() = default;

UIListViewControlData::UIListViewControlData(const UIControlRecord* pRecord)
    : UIControlData(pRecord), m_pKind(static_cast<const UIListViewRecord*>(pRecord->pKindRecord)) {
  // A missing kind part or column array leaves the list without columns instead of failing.
  for (int32_t i = 0; m_pKind != nullptr && m_pKind->pColumns != nullptr && i < m_pKind->iColumnCount; ++i)
    m_vColumns.push_back(std::make_unique<UIListViewColumnData>(&m_pKind->pColumns[i]));
}

UIListViewControlData::~UIListViewControlData() = default;

SettingIdentifier UIBitmapButtonTextControlData::getSettingIdentifier(ListOfFeaturesRef oPath) const {
  // Without a kind part there is no parameter to resolve, so the result is FEAT_ANY alone and the
  // given path is dropped.
  if (m_pKind == nullptr) return SettingIdentifier(DataModelIds::FEAT_ANY);
  return makeSettingIdentifierFromReference(std::move(oPath), m_pKind->parameter);
}

// Needs a kind part: create gives a kind 14 record without one the generic descriptor, so this
// class is not built for it there.
SettingIdentifier UIButtonControlData::getSettingIdentifier(ListOfFeaturesRef oPath) const {
  return makeSettingIdentifierFromReference(std::move(oPath), m_pKind->parameter);
}

SettingIdentifier UIOptionButtonControlData::getSettingIdentifier(ListOfFeaturesRef oPath) const {
  return makeSettingIdentifierFromReference(std::move(oPath), m_pKind->parameter);
}

SettingIdentifier UIBitmapButtonControlData::getSettingIdentifier(ListOfFeaturesRef oPath) const {
  return makeSettingIdentifierFromReference(std::move(oPath), m_pKind->parameter);
}

SettingIdentifier UIDialogActionData::getSettingIdentifier(ListOfFeaturesRef oPath) const {
  return makeSettingIdentifierFromReference(std::move(oPath), m_pRecord->feature);
}

// Picks the descriptor class from the record's kind. The result is null for a kind outside 1 to
// 33, such as 0 or 34, so callers must check it. A kind in range without a class of its own, such
// as 25, gets a plain UIControlData.
std::unique_ptr<UIControlData> UIControlData::create(const UIControlRecord* pRecord) {
  if (pRecord->iKind <= 0 || pRecord->iKind > 33) return nullptr;
  switch (pRecord->iKind) {
    case 12:
      return std::make_unique<UITextControlData>(pRecord);
    case 13:
      return std::make_unique<UIHyperlinkTextControlData>(pRecord);
    case 1:
      return std::make_unique<UIComboControlData>(pRecord);
    case 2:
      return std::make_unique<UIListControlData>(pRecord);
    case 3:
      return std::make_unique<UIRadioControlData>(pRecord);
    case 4:
      return std::make_unique<UIRadioPushControlData>(pRecord);
    case 5:
      return std::make_unique<UIRadioImageControlData>(pRecord);
    case 6:
      return std::make_unique<UICheckControlData>(pRecord);
    case 20:
      return std::make_unique<UIGroupBoxControlData>(pRecord);
    case 24:
      return std::make_unique<UINonDataModelListControlData>(pRecord);
    case 32:
      return std::make_unique<UITabControlData>(pRecord);
    case 15:
      return std::make_unique<UIBitmapButtonControlData>(pRecord);
    case 16:
      return std::make_unique<UIBitmapButtonTextControlData>(pRecord);
    case 19:
      return std::make_unique<UIListViewControlData>(pRecord);
    // The entry controls' kinds; a record without its kind part stays generic.
    case 7:
      // The break leaves the switch for the final return, so the control still exists, but as a
      // plain UIControlData whose users cannot expect spin data.
      if (pRecord->pKindRecord == nullptr) break;
      return std::make_unique<UISpinControlData>(pRecord);
    case 8:
      if (pRecord->pKindRecord == nullptr) break;
      return std::make_unique<UISliderControlData>(pRecord);
    case 9:
      if (pRecord->pKindRecord == nullptr) break;
      return std::make_unique<UIEditControlData>(pRecord);
    case 10:
      if (pRecord->pKindRecord == nullptr) break;
      return std::make_unique<UISummaryControlData>(pRecord);
    case 21:
      if (pRecord->pKindRecord == nullptr) break;
      return std::make_unique<UIDimensionSpinControlData>(pRecord);
    case 22:
      if (pRecord->pKindRecord == nullptr) break;
      return std::make_unique<UIEditableListControlData>(pRecord);
    case 26:
      if (pRecord->pKindRecord == nullptr) break;
      return std::make_unique<UIMRUControlData>(pRecord);
    case 14:
      if (pRecord->pKindRecord == nullptr) break;
      return std::make_unique<UIButtonControlData>(pRecord);
    case 17:
      if (pRecord->pKindRecord == nullptr) break;
      return std::make_unique<UIOptionButtonControlData>(pRecord);
    case 18:
    case 28:
    case 29:
    case 30:
    case 31:
    case 33:
      if (pRecord->pKindRecord == nullptr) break;
      return std::make_unique<UIImageControlData>(pRecord);
    case 11:
      if (pRecord->pKindRecord == nullptr) break;
      return std::make_unique<UIMenuControlData>(pRecord);
    case 23:
      return std::make_unique<UIJobNotesPrefControlData>(pRecord);
    case 27:
      return std::make_unique<UITreeViewControlData>(pRecord);
    default:
      // The other kinds' descriptors come with their controls.
      return std::make_unique<UIControlData>(pRecord);
  }
  return std::make_unique<UIControlData>(pRecord);
}

// Builds the molecule's subtree recursively, so child and container records must not lead back to
// this one, or construction would not end.
UIMoleculeData::UIMoleculeData(const UIMoleculeRecord* pRecord) : m_pRecord(pRecord) {
  const int iKind = pRecord->iKind;
  // The container kinds take their content from pContainer alone; the early return means that
  // children or controls listed in such a record are ignored.
  if (iKind == 2 || iKind == 3 || iKind == 76 || iKind == 79) {
    if (pRecord->pContainer != nullptr) m_apoContainer = std::make_unique<UIContainerData>(pRecord->pContainer);
    return;
  }
  // A branch molecule gets no children here; its possible layouts stay in the record's pBranches.
  if (iKind == 4) return;
  for (int32_t i = 0; i < pRecord->iChildCount; ++i)
    m_vChildren.push_back(std::make_unique<UIMoleculeData>(&pRecord->pChildren[i]));
  // Controls for which create returns null are left out, so an index into m_vControls can differ
  // from the index in pControls.
  for (int32_t i = 0; i < pRecord->iControlCount; ++i)
    if (std::unique_ptr<UIControlData> ap = UIControlData::create(&pRecord->pControls[i]))
      m_vControls.push_back(std::move(ap));
}

UIMoleculeData::~UIMoleculeData() = default;

UIColumnData::UIColumnData(const UIColumnRecord* pRecord) : m_pRecord(pRecord) {
  for (int32_t i = 0; i < pRecord->iMoleculeCount; ++i)
    m_vMolecules.push_back(std::make_unique<UIMoleculeData>(&pRecord->pMolecules[i]));
}

UIColumnData::~UIColumnData() = default;

UIContainerData::UIContainerData(const UIContainerRecord* pRecord)
    : m_pRecord(pRecord), m_iWidth(pRecord->iWidth), m_iHeight(pRecord->iHeight) {
  // A count of 0 or less skips its loop, so the matching array pointer may then be null; the same
  // holds for the three lists below.
  for (int32_t i = 0; i < pRecord->iColumnCount; ++i)
    m_vColumns.push_back(std::make_unique<UIColumnData>(&pRecord->pColumns[i]));
  for (int32_t i = 0; i < pRecord->iDialogActionCount; ++i)
    m_vDialogActions.push_back(std::make_unique<UIDialogActionData>(&pRecord->pDialogActions[i]));
  for (int32_t i = 0; i < pRecord->iPreLaunchActionCount; ++i)
    m_vPreLaunchActions.push_back(std::make_unique<UIDialogActionData>(&pRecord->pPreLaunchActions[i]));
  for (int32_t i = 0; i < pRecord->iExtraFeatureCount; ++i)
    m_vExtraFeatures.push_back(std::make_unique<UISimpleFeatureData>(&pRecord->pExtraFeatures[i]));
}

UIContainerData::~UIContainerData() = default;

UITvTabData::UITvTabData(const UITvTabRecord* pRecord) : m_pRecord(pRecord), m_pContainerRecord(pRecord->pContainer) {
  // Kinds 0 and 10 and above are no tree-view controls.
  for (int32_t i = 0; i < pRecord->iControlCount; ++i) {
    // Skipped kinds leave no gap, so positions in m_vControls can differ from those in the record.
    const int32_t kiKind = pRecord->pControls[i].iKind;
    const UITvControlRecord* kpControl = &pRecord->pControls[i];
    switch (kiKind) {
      case 1: m_vControls.push_back(std::make_unique<UITvNodeControlData>(kpControl)); break;
      case 3:
      case 7: m_vControls.push_back(std::make_unique<UITvSpinControlData>(kpControl)); break;
      case 4: m_vControls.push_back(std::make_unique<UITvEditControlData>(kpControl)); break;
      case 5: m_vControls.push_back(std::make_unique<UITvButtonControlData>(kpControl)); break;
      // These four list kinds share one class although their kind records have different types, so
      // iKind must be checked before pKindRecord is cast.
      case 2:
      case 6:
      case 8:
      case 9: m_vControls.push_back(std::make_unique<UITvComboControlData>(kpControl)); break;
      default: break;
    }
  }
  if (m_pContainerRecord != nullptr) m_apoContainer = std::make_unique<UIContainerData>(m_pContainerRecord);
}

UITvTabData::~UITvTabData() = default;

// Extends the path by one feature, adding the collection step that a bare number lacks. Feature
// 163 on a path that does not end in FEAT_MEDIA_COL becomes path, FEAT_MEDIA_COL, 163; feature 203
// is pushed with index 0; a number in neither table is pushed as it is.
SettingIdentifier makeSettingIdentifier(ListOfFeaturesRef oPath, int32_t iFeature) {
  SettingIdentifier oSetting(oPath.GetFeatureIdWithContextRef());
  if (std::find(std::begin(kMediaCollectionMembers), std::end(kMediaCollectionMembers), iFeature) !=
      std::end(kMediaCollectionMembers)) {
    // A path that already ends in the media collection must not get it a second time.
    if (oSetting.GetLeafFeatureEnum() != DataModelIds::FEAT_MEDIA_COL)
      oSetting.PushFeature(DataModelIds::FEAT_MEDIA_COL);
    oSetting.PushFeature(static_cast<DataModelIds::tagFeatureEnum>(iFeature));
  } else if (IsListCollection(iFeature)) {
    oSetting.PushFeature(static_cast<DataModelIds::tagFeatureEnum>(iFeature), 0u);
  } else {
    oSetting.PushFeature(static_cast<DataModelIds::tagFeatureEnum>(iFeature));
  }
  return oSetting;
}

// Appends the listed features in order. Unlike makeSettingIdentifier it inserts no FEAT_MEDIA_COL,
// so the record must name that step itself. A null or empty record yields the identifier of the
// given path unchanged.
SettingIdentifier makeSettingIdentifierFromPath(ListOfFeaturesRef oPath, const UIFeaturePathRecord* pPath) {
  SettingIdentifier oSetting(oPath.GetFeatureIdWithContextRef());
  for (int32_t i = 0; pPath != nullptr && i < pPath->iCount; ++i) {
    const int32_t iFeature = pPath->piFeatures[i];
    if (IsListCollection(iFeature))
      oSetting.PushFeature(static_cast<DataModelIds::tagFeatureEnum>(iFeature), 0u);
    else
      oSetting.PushFeature(static_cast<DataModelIds::tagFeatureEnum>(iFeature));
  }
  return oSetting;
}

// Resolves both forms of a feature reference: 163 is a plain number and gets the collection
// handling of makeSettingIdentifier, while an address leads to a path record whose steps are taken
// literally.
SettingIdentifier makeSettingIdentifierFromReference(ListOfFeaturesRef oPath, UIFeatureReference ref) {
  if (UIIsFeaturePath(ref))
    return makeSettingIdentifierFromPath(std::move(oPath), reinterpret_cast<const UIFeaturePathRecord*>(ref));
  return makeSettingIdentifier(std::move(oPath), static_cast<int32_t>(ref));
}
