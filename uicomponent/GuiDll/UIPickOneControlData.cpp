/*
 * Builds the views of pick-one, tab, group box and plain list controls over their definition
 * records. The option-based constructors pass the option array of their kind's record to
 * UIOptionListControlData, which makes one view per option. A missing kind record is replaced by
 * an empty one, so the accessors can dereference m_pKind without a test.
 */
#include "UIPickOneControlData.h"

UIOptionData::~UIOptionData() = default;

UIOptionListControlData::UIOptionListControlData(const UIControlRecord* pRecord, const UIOptionDataRecord* pOptions,
                                                 int32_t iCount)
    : UIControlData(pRecord) {
  // A null array gives an empty list whatever the count says. Both vectors keep the record order,
  // and the plain pointers stay valid because the options live on the heap.
  for (int32_t i = 0; pOptions != nullptr && i < iCount; ++i) {
    m_vapoOptions.push_back(std::make_unique<UIOptionData>(&pOptions[i]));
    m_vpOptions.push_back(m_vapoOptions.back().get());
  }
}

UIOptionListControlData::~UIOptionListControlData() = default;

namespace {
// A control record without its kind's record reads as an empty one.
template <typename T>
const T* PickOneKindRecord(const UIControlRecord* pRecord) {
  // One zeroed record per record type, shared by the controls that lack their own: its null
  // pointers and zero counts yield no options or tabs.
  static const T s_oEmpty{};
  return pRecord->pKindRecord != nullptr ? static_cast<const T*>(pRecord->pKindRecord) : &s_oEmpty;
}
}  // namespace

UIComboControlData::UIComboControlData(const UIControlRecord* p)
    : UIOptionListControlData(p, PickOneKindRecord<UIComboRecord>(p)->pOptions,
                              PickOneKindRecord<UIComboRecord>(p)->iOptionCount),
      m_pKind(PickOneKindRecord<UIComboRecord>(p)) {}

UIListControlData::UIListControlData(const UIControlRecord* p)
    : UIOptionListControlData(p, PickOneKindRecord<UIListRecord>(p)->pOptions,
                              PickOneKindRecord<UIListRecord>(p)->iOptionCount),
      m_pKind(PickOneKindRecord<UIListRecord>(p)) {}

UIRadioControlData::UIRadioControlData(const UIControlRecord* p)
    : UIOptionListControlData(p, PickOneKindRecord<UIRadioRecord>(p)->pOptions,
                              PickOneKindRecord<UIRadioRecord>(p)->iOptionCount),
      m_pKind(PickOneKindRecord<UIRadioRecord>(p)) {}

UICheckControlData::UICheckControlData(const UIControlRecord* p)
    : UIOptionListControlData(p, PickOneKindRecord<UICheckRecord>(p)->pOptions,
                              PickOneKindRecord<UICheckRecord>(p)->iOptionCount),
      m_pKind(PickOneKindRecord<UICheckRecord>(p)) {}

UITabData::UITabData(const UISubTabRecord* pRecord) : m_pRecord(pRecord) {
  // Molecule and container are independent of each other; the getter of a part that the record
  // lacks returns null.
  if (pRecord->pMolecule != nullptr) m_apoMolecule = std::make_unique<UIMoleculeData>(pRecord->pMolecule);
  if (pRecord->pContainer != nullptr) m_apoContainer = std::make_unique<UIContainerData>(pRecord->pContainer);
}

UITabData::~UITabData() = default;

UITabControlData::UITabControlData(const UIControlRecord* pRecord)
    : UIControlData(pRecord), m_pKind(PickOneKindRecord<UITabControlRecord>(pRecord)) {
  for (int32_t i = 0; m_pKind->pTabs != nullptr && i < m_pKind->iTabCount; ++i)
    m_vapoTabs.push_back(std::make_unique<UITabData>(&m_pKind->pTabs[i]));
}

UITabControlData::~UITabControlData() = default;

UIGroupBoxControlData::UIGroupBoxControlData(const UIControlRecord* p)
    : UIControlData(p), m_pKind(PickOneKindRecord<UIGroupBoxRecord>(p)) {}

UINonDataModelListControlData::UINonDataModelListControlData(const UIControlRecord* p)
    : UIControlData(p), m_pKind(PickOneKindRecord<UINonDataModelListRecord>(p)) {}
