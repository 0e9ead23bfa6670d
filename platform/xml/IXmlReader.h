#pragma once
// The streaming (pull) XML reader: Read steps from node to node, the
// Get... calls describe the node or attribute where the reader stands.
// Texts handed out stay valid until the next Read or Move call.
//
// DTD processing is prohibited by default: a document type declaration makes
// Read fail with XML_E_DTD_PROHIBITED. With DtdProcessing_Parse the internal
// subset is read, external ones never are, and a reference to an entity it
// declares makes Read fail with XML_E_ENTITY_EXPANSION (the reader does not
// expand entities). An empty element gives no EndElement (IsEmptyElement is
// TRUE). The XML declaration is a node of its own with its pseudo-attributes.
// GetLineNumber is the node's line; GetLinePosition is where the parser
// stands on it (approximate).
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "XmlDomTypes.h"
#include "XmlObject.h"

class XmlStream;

enum XmlNodeType {
  XmlNodeType_None = 0,
  XmlNodeType_Element = 1,
  XmlNodeType_Attribute = 2,
  XmlNodeType_Text = 3,
  XmlNodeType_CDATA = 4,
  XmlNodeType_ProcessingInstruction = 7,
  XmlNodeType_Comment = 8,
  XmlNodeType_DocumentType = 10,
  XmlNodeType_Whitespace = 13,
  XmlNodeType_EndElement = 15,
  XmlNodeType_XmlDeclaration = 17
};

enum XmlReaderProperty {
  XmlReaderProperty_MultiLanguage = 0,
  XmlReaderProperty_ConformanceLevel = 1,
  XmlReaderProperty_RandomAccess = 2,
  XmlReaderProperty_XmlResolver = 3,
  XmlReaderProperty_DtdProcessing = 4,
  XmlReaderProperty_ReadState = 5,
  XmlReaderProperty_MaxElementDepth = 6,
  XmlReaderProperty_MaxEntityExpansion = 7
};

enum DtdProcessing { DtdProcessing_Prohibit = 0, DtdProcessing_Parse = 1 };

enum XmlReadState {
  XmlReadState_Initial = 0,
  XmlReadState_Interactive = 1,
  XmlReadState_Error = 2,
  XmlReadState_EndOfFile = 3,
  XmlReadState_Closed = 4
};

struct _xmlTextReader;

class PLATXML_API IXmlReader : public XmlObject {
 public:
  IXmlReader();

  // The whole stream is read at once (at most the parse limit). Null closes.
  HRESULT SetInput(XmlStream* input);
  HRESULT SetInputBytes(const void* data, size_t size);
  HRESULT GetProperty(UINT nProperty, LONG_PTR* ppValue);
  // DtdProcessing (0 or 1), MaxElementDepth (1..256; 0: 256); others E_INVALIDARG.
  HRESULT SetProperty(UINT nProperty, LONG_PTR pValue);

  // S_OK on a node, S_FALSE at the end, a failure for a document that is not
  // well-formed (and for every Read after it).
  HRESULT Read(XmlNodeType* pNodeType);
  HRESULT GetNodeType(XmlNodeType* pNodeType);
  HRESULT MoveToFirstAttribute();  // S_FALSE when there is none
  HRESULT MoveToNextAttribute();   // S_FALSE after the last
  HRESULT MoveToAttributeByName(LPCWSTR pwszLocalName, LPCWSTR pwszNamespaceUri);
  HRESULT MoveToElement();  // S_FALSE when not on an attribute
  HRESULT GetQualifiedName(LPCWSTR* ppwszQualifiedName, UINT* pcwchQualifiedName);
  HRESULT GetNamespaceUri(LPCWSTR* ppwszNamespaceUri, UINT* pcwchNamespaceUri);
  HRESULT GetLocalName(LPCWSTR* ppwszLocalName, UINT* pcwchLocalName);
  HRESULT GetPrefix(LPCWSTR* ppwszPrefix, UINT* pcwchPrefix);
  HRESULT GetValue(LPCWSTR* ppwszValue, UINT* pcwchValue);
  HRESULT GetLineNumber(UINT* pnLineNumber);
  HRESULT GetLinePosition(UINT* pnLinePosition);
  HRESULT GetAttributeCount(UINT* pnAttributeCount);
  HRESULT GetDepth(UINT* pnDepth);
  BOOL IsDefault();
  BOOL IsEmptyElement();
  BOOL IsEOF();

 protected:
  ~IXmlReader() override;

 private:
  void Close();
  void Refresh(bool onAttribute);
  void RefreshDeclaration();
  enum : unsigned { kHaveLocal = 1, kHavePrefix = 2, kHaveUri = 4, kHaveQName = 8, kHaveValue = 16, kHaveAll = 31 };
  // One text of the current node, converted on first use.
  const std::u16string& Text(unsigned bit);
  HRESULT Fail(HRESULT hr);

  _xmlTextReader* m_reader = nullptr;
  std::string m_input;
  DtdProcessing m_dtd = DtdProcessing_Prohibit;
  LONG_PTR m_maxDepth = 256;
  XmlReadState m_state = XmlReadState_Closed;
  HRESULT m_error = S_OK;
  XmlNodeType m_type = XmlNodeType_None;
  bool m_declarationPending = false;
  bool m_onDeclaration = false;
  int m_declarationAttr = -1;
  std::vector<std::pair<std::u16string, std::u16string>> m_declarationAttrs;
  bool m_empty = false;
  std::u16string m_local, m_prefix, m_uri, m_qname, m_value;
  const std::u16string* m_given[5] = {};  // a cached name in place of the own text
  unsigned m_have = kHaveAll;  // which of the texts are converted
  // Names of the document by their dictionary address, converted once.
  static constexpr size_t kMaxCachedNames = 4096;
  std::unordered_map<const void*, std::u16string> m_names;

 public:
  // For the parser's error callback.
  HRESULT m_pendingError = S_OK;
};

// The stand-in of CreateXmlReader for the reader interface.
PLATXML_API HRESULT CreateXmlReader(XmlRef<IXmlReader>& reader);
