#pragma once
// One SAX parse or DOM walk of an ISAXXMLReader: turns the parser's events
// (UTF-8) or a tree's nodes into the handlers' calls (UTF-16), keeps the
// attributes and the locator the handlers see, and remembers the first
// failing handler result.
#include <libxml/parser.h>

#include <string>
#include <vector>

#include "ISAXAttributes.h"
#include "ISAXLocator.h"

class ISAXXMLReader;

namespace platxml {

class XmlSaxSession : public ISAXLocator, public ISAXAttributes {
 public:
  explicit XmlSaxSession(ISAXXMLReader* reader);

  // Parses bytes with the parser library's SAX2 interface.
  HRESULT ParseBytes(const unsigned char* data, size_t size);
  // Walks a tree: a document or any node below one.
  HRESULT WalkTree(xmlDocPtr doc, xmlNodePtr start);

  // ISAXLocator
  HRESULT getColumnNumber(int* pnColumn) override;
  HRESULT getLineNumber(int* pnLine) override;
  HRESULT getPublicId(const WCHAR** ppwchPublicId) override;
  HRESULT getSystemId(const WCHAR** ppwchSystemId) override;

  // ISAXAttributes
  HRESULT getLength(int* pnLength) override;
  HRESULT getURI(int nIndex, const WCHAR** ppwchUri, int* pcchUri) override;
  HRESULT getLocalName(int nIndex, const WCHAR** ppwchLocalName, int* pcchLocalName) override;
  HRESULT getQName(int nIndex, const WCHAR** ppwchQName, int* pcchQName) override;
  HRESULT getName(int nIndex, const WCHAR** ppwchUri, int* pcchUri, const WCHAR** ppwchLocalName,
                  int* pcchLocalName, const WCHAR** ppwchQName, int* pcchQName) override;
  HRESULT getIndexFromName(const WCHAR* pwchUri, int cchUri, const WCHAR* pwchLocalName, int cchLocalName,
                           int* pnIndex) override;
  HRESULT getIndexFromQName(const WCHAR* pwchQName, int cchQName, int* pnIndex) override;
  HRESULT getType(int nIndex, const WCHAR** ppwchType, int* pcchType) override;
  HRESULT getValue(int nIndex, const WCHAR** ppwchValue, int* pcchValue) override;
  HRESULT getValueFromName(const WCHAR* pwchUri, int cchUri, const WCHAR* pwchLocalName, int cchLocalName,
                           const WCHAR** ppwchValue, int* pcchValue) override;
  HRESULT getValueFromQName(const WCHAR* pwchQName, int cchQName, const WCHAR** ppwchValue,
                            int* pcchValue) override;

  // Called from the parser's callbacks.
  struct Attr {
    std::u16string uri, local, qname, value;
  };
  void StartDocument();
  void EndDocument();
  void StartElement(const xmlChar* uri, const xmlChar* prefix, const xmlChar* local,
                    const std::vector<std::pair<const xmlChar*, const xmlChar*>>& declarations);
  void EndElement(const xmlChar* uri, const xmlChar* prefix, const xmlChar* local);
  void Characters(const xmlChar* text, int len);
  void Cdata(const xmlChar* text, int len);
  void Comment(const xmlChar* text);
  void ProcessingInstruction(const xmlChar* target, const xmlChar* data);
  void SkippedEntity(const xmlChar* name);
  void StartDtd(const xmlChar* name, const xmlChar* publicId, const xmlChar* systemId);
  void EndDtd();
  void EntityDecl(const xmlChar* name, int type, const xmlChar* publicId, const xmlChar* systemId,
                  const xmlChar* content);
  void Fatal(HRESULT hr, const std::string& message);

  std::vector<Attr>& Attributes() { return m_attrs; }
  bool Stopped() const { return FAILED(m_result); }
  xmlParserCtxtPtr Context() const { return m_ctxt; }
  bool InDtd() const { return m_inDtd; }

 private:
  void Check(HRESULT hr);

  ISAXXMLReader* m_reader;
  xmlParserCtxtPtr m_ctxt = nullptr;
  HRESULT m_result = S_OK;
  bool m_inDtd = false;
  std::vector<Attr> m_attrs;
  std::vector<std::vector<std::u16string>> m_prefixStack;
  // What the handlers are given for names and text, kept for reuse.
  std::u16string m_uri, m_local, m_qname, m_text;
};

}  // namespace platxml
