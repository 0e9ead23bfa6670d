/*
 * Fixes the indentation of the ticket writer at one tab and passes everything else to
 * OrdanDomDocument. Both constructors take over the DOM document, and the second also takes over
 * category elements made beforehand.
 */
#include "JtkfDomDocument.h"

#include "XmlDomDocument.h"

JtkfDomDocument::JtkfDomDocument(std::unique_ptr<XmlDomDocument> apoDocument, bool fEnhanceXmlLegibility)
    : OrdanDomDocument(std::move(apoDocument), CXString(u"\t"), fEnhanceXmlLegibility) {}

JtkfDomDocument::JtkfDomDocument(std::unique_ptr<XmlDomDocument> apoDocument, bool fEnhanceXmlLegibility,
                                 PremadeCategoryElements&& rroPremade)
    : OrdanDomDocument(std::move(apoDocument), CXString(u"\t"), fEnhanceXmlLegibility,
                       std::move(rroPremade)) {}

JtkfDomDocument::~JtkfDomDocument() = default;
