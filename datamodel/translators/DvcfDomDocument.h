#pragma once
// The writer document of the capabilities document: indentation by two
// blanks, and the category (one of the document's five grouping elements)
// that the next top-level attributes go into.
#include <cstdint>

#include "OrdanDomDocument.h"

class HUBMODEL_API DvcfDomDocument : public OrdanDomDocument {
 public:
  enum DvcfCategoryEnum : int32_t {
    DCC_CAPABILITIES_ATTRIBUTES = 2,
    DCC_DEFAULT_SETTINGS_ATTRIBUTES = 3,
    DCC_SUPPLEMENTAL_DEFAULT_SETTINGS_ATTRIBUTES = 4,
    DCC_PRINTER_DEFAULTS_SETTINGS_ATTRIBUTES = 5,
    DCC_CURRENT_SETTINGS_ATTRIBUTES = 6,
  };

  DvcfDomDocument(std::unique_ptr<XmlDomDocument> apoDocument, bool fEnhanceXmlLegibility);
  ~DvcfDomDocument() override;

  // A value outside 2 to 6 is reported and stored all the same.
  void SetActiveSpecialCategory(DvcfCategoryEnum eCategory);
  DvcfCategoryEnum GetActiveSpecialCategory() const { return m_eActiveCategory; }
  // The category's element name; null for a value outside 2 to 6.
  static const char16_t* GetCategoryElementName(DvcfCategoryEnum eCategory);

 private:
  DvcfCategoryEnum m_eActiveCategory = DCC_CAPABILITIES_ATTRIBUTES;
};
