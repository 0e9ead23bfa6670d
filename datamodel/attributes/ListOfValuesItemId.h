#pragma once
// One item of a list-of-values setting, by its position in the list.
#include "AttributeId.h"

class HUBMODEL_API ListOfValuesItemId : public AttributeId {
 public:
  ListOfValuesItemId() : AttributeId(AIDTE_LISTOFVALUESITEM), m_uiItemIndex(0) {}
  explicit ListOfValuesItemId(uint32_t uiItemIndex) : AttributeId(AIDTE_LISTOFVALUESITEM), m_uiItemIndex(uiItemIndex) {}
  ListOfValuesItemId(const ListOfValuesItemId&) = default;
  ListOfValuesItemId(ListOfValuesItemId&&) = default;
  ListOfValuesItemId& operator=(const ListOfValuesItemId& kroOther) {
    m_uiItemIndex = kroOther.m_uiItemIndex;
    return *this;
  }
  ListOfValuesItemId& operator=(ListOfValuesItemId&& roOther) {
    m_uiItemIndex = roOther.m_uiItemIndex;
    return *this;
  }
  void swap(ListOfValuesItemId& roOther) { std::swap(m_uiItemIndex, roOther.m_uiItemIndex); }
  void SetItemIndex(uint32_t uiItemIndex) { m_uiItemIndex = uiItemIndex; }
  bool operator==(const ListOfValuesItemId& kroOther) const { return m_uiItemIndex == kroOther.m_uiItemIndex; }
  bool operator!=(const ListOfValuesItemId& kroOther) const { return m_uiItemIndex != kroOther.m_uiItemIndex; }
  bool operator<(const ListOfValuesItemId& kroOther) const { return m_uiItemIndex < kroOther.m_uiItemIndex; }
  uint32_t GetItemIndex() const { return m_uiItemIndex; }
  static uint32_t GetValueForChecksumStatic(uint32_t uiItemIndex) { return uiItemIndex << 12; }

  bool IsDynamicallyGeneratedAttributeId() const override { return false; }
  bool IsWildcard() const override { return false; }
  bool ContainsWildcard() const override { return false; }
  uint32_t GetValueForChecksum() const override { return GetValueForChecksumStatic(m_uiItemIndex); }
  CXString GetAsQtsyString() const override { return CXString(u"value"); }
  OdqUniquePtr<AttributeId> Clone() const override;
  bool IsEqual(const AttributeId& kroOther) const override;
  bool IsEqualWithWildcards(const AttributeId& kroOther) const override { return IsEqual(kroOther); }
  bool IsEqualWithWildcardsOnlyOnRight(const AttributeId& kroOther) const override { return IsEqual(kroOther); }
  bool LessThan(const AttributeId& kroOther) const override;
  CXString GetDumpDisplayString(bool fDetail) const override;
  void Dump(bool) const override {}

  // From the calling thread's pool of list-item identifiers.
  static void* operator new(size_t size);
  static void operator delete(void* pBlock, size_t size);

 private:
  uint32_t m_uiItemIndex;
};
