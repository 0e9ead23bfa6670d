#pragma once
// The writer document of the job ticket and of the restrictions document:
// indentation by one tab.
#include "OrdanDomDocument.h"

class HUBMODEL_API JtkfDomDocument : public OrdanDomDocument {
 public:
  JtkfDomDocument(std::unique_ptr<XmlDomDocument> apoDocument, bool fEnhanceXmlLegibility);
  JtkfDomDocument(std::unique_ptr<XmlDomDocument> apoDocument, bool fEnhanceXmlLegibility,
                  PremadeCategoryElements&& rroPremade);
  ~JtkfDomDocument() override;
};
