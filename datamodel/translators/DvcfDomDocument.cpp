#include "DvcfDomDocument.h"

#include "OrdanAssert.h"
#include "XmlDomDocument.h"

DvcfDomDocument::DvcfDomDocument(std::unique_ptr<XmlDomDocument> apoDocument, bool fEnhanceXmlLegibility)
    : OrdanDomDocument(std::move(apoDocument), CXString(u"  "), fEnhanceXmlLegibility) {}

DvcfDomDocument::~DvcfDomDocument() = default;

void DvcfDomDocument::SetActiveSpecialCategory(DvcfCategoryEnum eCategory) {
  if (GetCategoryElementName(eCategory) == nullptr)
    X_ASSERT(false,
             u"Illegal/unrecognized enum passed to this method %ld (0x%lx). You may have to update "
             u"SetActiveSpecialCategory() with new enum values.",
             static_cast<LONG>(eCategory), static_cast<LONG>(eCategory));
  m_eActiveCategory = eCategory;
}

const char16_t* DvcfDomDocument::GetCategoryElementName(DvcfCategoryEnum eCategory) {
  switch (eCategory) {
    case DCC_CAPABILITIES_ATTRIBUTES:
      return u"capabilities-attributes";
    case DCC_DEFAULT_SETTINGS_ATTRIBUTES:
      return u"default-settings-attributes";
    case DCC_SUPPLEMENTAL_DEFAULT_SETTINGS_ATTRIBUTES:
      return u"supplemental-defaults";
    case DCC_PRINTER_DEFAULTS_SETTINGS_ATTRIBUTES:
      return u"printer-defaults";
    case DCC_CURRENT_SETTINGS_ATTRIBUTES:
      return u"current-settings";
  }
  return nullptr;
}
