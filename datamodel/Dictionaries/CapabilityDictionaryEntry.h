#pragma once
// One capability: its identifier (the capability itself, or the item of the
// capability's list with the capability as parent), its name, the syntax of
// its value (of one item for a list), its attribute-vocabulary syntax and its
// defined flag. A list-valued capability is known by its parent's name and
// has the unique syntax AVTE_LISTOFVALUES; its own name is "value".
#include "AttributeValue.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "NestedAttributeId.h"
#include "QtsySyntax.h"

class CapabilityId;

class HUBMODEL_API CapabilityDictionaryEntry : public NestedAttributeId {
 public:
  CapabilityDictionaryEntry(const NestedAttributeId& kroId, const CXString& krcsName,
                            AttributeValue::AttributeValueEnum eSyntax, const QtsySyntax& kroQtsySyntax,
                            DataModelIds::QtsyDefinedFlagEnum eQtsyDefined)
      : NestedAttributeId(kroId),
        m_csName(krcsName),
        m_eSyntax(eSyntax),
        m_oQtsySyntax(kroQtsySyntax),
        m_eQtsyDefined(eQtsyDefined),
        m_fListOfValuesParent(HasListOfValuesParent()),
        m_eUniqueSyntax(HasListOfValuesParent() ? AttributeValue::AVTE_LISTOFVALUES : eSyntax) {}

  const CXString& GetName() const { return m_csName; }
  const CXString& GetUniqueCapabilityName() const { return GetNestedName().IsEmpty() ? m_csName : GetNestedName(); }
  const CapabilityId& GetUniqueCapabilityId() const;
  AttributeValue::AttributeValueEnum GetCapabilitySyntax() const { return m_eSyntax; }
  AttributeValue::AttributeValueEnum GetUniqueSyntax() const { return m_eUniqueSyntax; }
  const QtsySyntax& GetQtsySyntax() const { return m_oQtsySyntax; }
  DataModelIds::QtsyDefinedFlagEnum GetQtsyDefinedFlagEnum() const { return m_eQtsyDefined; }
  bool IsListOfValuesParent() const { return m_fListOfValuesParent; }

 private:
  CXString m_csName;
  AttributeValue::AttributeValueEnum m_eSyntax;
  QtsySyntax m_oQtsySyntax;
  DataModelIds::QtsyDefinedFlagEnum m_eQtsyDefined;
  bool m_fListOfValuesParent;
  AttributeValue::AttributeValueEnum m_eUniqueSyntax;
};
