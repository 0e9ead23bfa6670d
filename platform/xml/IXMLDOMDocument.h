#pragma once
// A DOM document as the platform's DOMDocument class gives it. Defaults:
// loads are synchronous (async is accepted and ignored), white space is not
// preserved, validateOnParse is on (it validates only a document that has a
// DTD), resolveExternals is off (external references are then never read),
// DTDs are allowed, and the selection language is XPath.
//
// Parsing keeps the limits of XmlDomTypes.h; nothing is ever fetched from a
// network. With resolveExternals on, external references are read only when
// they are regular files inside the document's own folder: the folder of the
// file given to load, or the folder given to put_externalReferenceFolder.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "IXMLDOMNode.h"
#include "PlatformGuid.h"

class IXMLDOMElement;
class IXMLDOMText;
class IXMLDOMComment;
class IXMLDOMAttribute;
class IXMLDOMProcessingInstruction;
class IXMLDOMParseError;
class XmlStream;
class IStream;
struct tagVARIANT;

class PLATXML_API IXMLDOMDocument : public IXMLDOMNode {
 public:
  IXMLDOMDocument();

  HRESULT get_documentElement(XmlRef<IXMLDOMElement>& element);  // S_FALSE when there is none
  HRESULT putref_documentElement(IXMLDOMElement* element);

  HRESULT createElement(std::u16string_view tagName, XmlRef<IXMLDOMElement>& element);
  HRESULT createTextNode(std::u16string_view data, XmlRef<IXMLDOMText>& text);
  HRESULT createComment(const std::u16string& data, XmlRef<IXMLDOMComment>& comment);
  HRESULT createCDATASection(const std::u16string& data, XmlRef<IXMLDOMText>& cdata);
  HRESULT createProcessingInstruction(const std::u16string& target, const std::u16string& data,
                                      XmlRef<IXMLDOMProcessingInstruction>& pi);
  HRESULT createAttribute(const std::u16string& name, XmlRef<IXMLDOMAttribute>& attribute);
  HRESULT createDocumentFragment(XmlRef<IXMLDOMNode>& fragment);
  // Element, attribute, text, CDATA, comment, processing instruction or
  // fragment; elements and attributes in the name space given (empty: none).
  HRESULT createNode(DOMNodeType type, std::u16string_view name, std::u16string_view namespaceURI,
                     XmlRef<IXMLDOMNode>& node);
  HRESULT getElementsByTagName(std::u16string_view tagName, XmlRef<IXMLDOMNodeList>& elements);

  // Loading replaces the content. Node objects taken before keep the old
  // content alive; they cannot be combined with nodes of the new one
  // (XML_E_WRONG_DOCUMENT). `isSuccessful` is VARIANT_FALSE when the
  // document could not be parsed: the result is then S_FALSE, the document
  // is empty and get_parseError says why. A path is a Windows-form path (or
  // an absolute host path); URLs are refused.
  HRESULT load(const std::u16string& path, VARIANT_BOOL& isSuccessful);
  HRESULT load(XmlStream* stream, VARIANT_BOOL& isSuccessful);
  // The platform's VARIANT form: VT_UNKNOWN holding a stream (IID_IStream
  // or IID_ISequentialStream), or VT_BSTR holding a path; E_INVALIDARG for
  // anything else.
  HRESULT load(const tagVARIANT& source, VARIANT_BOOL& isSuccessful);
  HRESULT loadBytes(const void* data, size_t size, VARIANT_BOOL& isSuccessful);
  // The text is Unicode already: an encoding in its declaration is ignored.
  HRESULT loadXML(const std::u16string& xml, VARIANT_BOOL& isSuccessful);

  // Saving writes what get_xml shows, in the encoding that the document's
  // XML declaration names (UTF-8 without one; UTF-16 with a byte-order mark;
  // characters the encoding lacks as character references). Encodings that
  // are not ASCII-compatible or keep a shift state (UTF-7, EBCDIC, UCS-4,
  // ISO-2022-...) and unknown ones fail with E_FAIL, as does a character
  // the encoding lacks where no reference may stand (a name, comment,
  // processing instruction or CDATA section).
  HRESULT save(const std::u16string& path);
  HRESULT save(XmlStream* stream);
  HRESULT saveToBytes(std::string& bytes);

  HRESULT get_parseError(XmlRef<IXMLDOMParseError>& error);

  // The document's IStream: a stream over its serialised text (as save
  // writes it: UTF-8 unless the declaration names another encoding), taken
  // when it is asked for. Other interfaces: E_NOINTERFACE.
  using IXMLDOMNode::QueryInterface;
  HRESULT QueryInterface(REFIID riid, void** ppv);

  HRESULT get_async(VARIANT_BOOL& value);
  HRESULT put_async(VARIANT_BOOL value);
  HRESULT get_validateOnParse(VARIANT_BOOL& value);
  HRESULT put_validateOnParse(VARIANT_BOOL value);
  HRESULT get_resolveExternals(VARIANT_BOOL& value);
  HRESULT put_resolveExternals(VARIANT_BOOL value);
  HRESULT get_preserveWhiteSpace(VARIANT_BOOL& value);
  HRESULT put_preserveWhiteSpace(VARIANT_BOOL value);
  // The folder inside which external references may be read when
  // resolveExternals is on, for loads that do not come from a file. The
  // process's current folder is never used for that.
  HRESULT put_externalReferenceFolder(const std::u16string& folder);

  // Selection name spaces as (prefix, URI) pairs in UTF-8, for the XPath calls.
  const std::vector<std::pair<std::string, std::string>>& SelectionNamespaceList() const {
    return m_selectionNs;
  }

  _xmlNode* RawNode() const override;
  XmlDocState* State() const override;

 protected:
  ~IXMLDOMDocument() override;

  HRESULT LoadFromBytes(const void* data, size_t size, const std::u16string& url, const std::string& hostPath,
                        bool ignoreEncoding, VARIANT_BOOL& isSuccessful);

  XmlRef<XmlDocState> m_current;
  XmlRef<IXMLDOMParseError> m_parseError;
  bool m_async = true;
  bool m_validateOnParse = true;
  bool m_resolveExternals = false;
  bool m_preserveWhiteSpace = false;
  bool m_prohibitDtd = false;
  std::string m_externalFolder;
  std::u16string m_selectionLanguage = u"XPath";
  std::u16string m_selectionNsText;
  std::vector<std::pair<std::string, std::string>> m_selectionNs;
};

// Adds the platform's second document interface: named properties.
//   "SelectionLanguage"   "XPath" or "XSLPattern" (both evaluated as XPath)
//   "SelectionNamespaces" "xmlns:p='uri' xmlns:q=\"uri\"" (E_FAIL when malformed)
//   "ProhibitDTD"         "true"/"false": a DTD fails the load
//   "NewParser", "MultipleErrorMessages", "ForcedResync", "AllowDocumentFunction",
//   "AllowXsltScript"     accepted and kept, without effect
// Other names: E_INVALIDARG.
class PLATXML_API IXMLDOMDocument2 : public IXMLDOMDocument {
 public:
  IXMLDOMDocument2() = default;

  HRESULT setProperty(const std::u16string& name, const std::u16string& value);
  HRESULT getProperty(const std::u16string& name, std::u16string& value);

 protected:
  ~IXMLDOMDocument2() override;

 private:
  std::vector<std::pair<std::u16string, std::u16string>> m_otherProperties;
};

// The stand-in of creating the platform's DOMDocument class.
PLATXML_API HRESULT CreateDOMDocument(XmlRef<IXMLDOMDocument2>& document);
