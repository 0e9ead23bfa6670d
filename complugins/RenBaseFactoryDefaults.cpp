// The factory defaults of the product's capabilities document (Dvcf), read
// for the telemetry feature tracking.
#include <memory>

#include "ByteBuffer.h"
#include "OrdanDebugMsg.h"
#include "FeatureId.h"
#include "MicrosoftXmlParser.h"
#include "ProductData.h"
#include "RenBase.h"
#include "SimpleFile.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "XmlDomNode.h"

// Read and parsed anew on every call: the document is small and a job asks a
// dozen times at most. File and parse failures pass to the caller.
CXString RenBase::GetFactoryDefaultValue(DataModelIds::tagFeatureEnum eFeature) {
  CXString csPath;
  // A product that names no capabilities document has no factory defaults.
  if (m_pProductData == nullptr || !m_pProductData->GetPath(ProductData::PD_DVCF, csPath) || csPath.IsEmpty())
    return CXString();

  X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"Create the XML parser.");
  MicrosoftXmlParser oParser(CXString(), false);
  ByteBuffer bufDocument;
  SimpleFile(csPath, SimpleFile::CEM_AS_STORED).ReadTheFile(bufDocument, 0);
  if (bufDocument.empty()) return CXString();

  X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"Parse the XML buffer.");
  oParser.parse(bufDocument.data(), static_cast<DWORD>(bufDocument.size()));

  X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"Get the parser's DOM document and the root element.");
  const std::unique_ptr<XmlDomDocument> kapoDocument = oParser.getDocument();
  if (!kapoDocument) return CXString();
  const std::unique_ptr<XmlDomElement> kapoRoot = kapoDocument->getDocumentElement();
  if (!kapoRoot || !kapoRoot->isValid()) return CXString();
  const std::unique_ptr<XmlDomNode> kapoRootNode = kapoRoot->getNode();
  if (!kapoRootNode || !kapoRootNode->isValid()) return CXString();

  std::vector<CXString> vNames{CXString(u"default-settings-attributes"), FeatureId(eFeature).GetAsQtsyString()};
  if (eFeature == DataModelIds::FEAT_JOB_SHEETS_COL)
    vNames.push_back(FeatureId(DataModelIds::FEAT_JOB_SHEETS).GetAsQtsyString());
  const OdqSharedPtr<XmlDomNode> kpoNode = GetDvcfNode(*kapoRootNode, vNames);
  return kpoNode ? kpoNode->GetTextValue() : CXString();
}

OdqSharedPtr<XmlDomNode> RenBase::GetDvcfNode(XmlDomNode& rStartNode, const std::vector<CXString>& krvNames) {
  OdqSharedPtr<XmlDomNode> poNode;
  XmlDomNode* pCurrent = &rStartNode;
  for (const CXString& krcsName : krvNames) {
    std::unique_ptr<XmlDomNode> apoChild = pCurrent->FindNamedChildElementNode(krcsName);
    if (!apoChild || !apoChild->isValid()) return OdqSharedPtr<XmlDomNode>();
    poNode = OdqSharedPtr<XmlDomNode>(apoChild.release());
    pCurrent = poNode.get();
  }
  return poNode;
}
