// Print tickets and print capabilities from untrusted XML, as a filter or the
// print ticket provider meets them: the document is wrapped as a ticket and
// read (every feature's option and scored properties, the DEVMODE snapshot),
// its private features deleted and its snapshot written back; then the same
// text is wrapped as capabilities and its options read. A failure may only
// leave as OrdanComException or ATL::CAtlException. A DEVMODE handed out
// must be whole and carry the private part inside it; one written back must
// read back the same.
//
// Input: the document's bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "AtlException.h"
#include "ByteBuffer.h"
#include "ComBstr.h"
#include "Devmode.h"
#include "FuzzSupport.h"
#include "IXMLDOMDocument.h"
#include "IXMLDOMNodeList.h"
#include "OrdanComException.h"
#include "PrintCapabilitiesXmlDocument.h"
#include "PrintTicketAttributeBytesReaderWriter.h"
#include "PrintTicketXmlDocument.h"

namespace {

constexpr LONG kMaxFeatures = 24;

XmlRef<IXMLDOMDocument2> Parse(const uint8_t* data, size_t size) {
  XmlRef<IXMLDOMDocument2> dom;
  if (CreateDOMDocument(dom) != S_OK) return {};
  VARIANT_BOOL ok = VARIANT_FALSE;
  if (dom->loadBytes(reinterpret_cast<const char*>(data), size, ok) != S_OK || ok != VARIANT_TRUE) return {};
  return dom;
}

// The local names of the features the document holds (the part after the
// first colon of their names), the empty name and a few usual ones.
std::vector<std::u16string> FeatureNames(IXMLDOMDocument2* dom) {
  std::vector<std::u16string> names = {u"PageOrientation", u"JobDuplexAllDocumentsContiguously", u"PageMediaSize"};
  XmlRef<IXMLDOMNodeList> list;
  if (dom->selectNodes(u"//*[local-name()='Feature']/@name", list) != S_OK || !list) return names;
  LONG n = 0;
  list->get_length(n);
  for (LONG i = 0; i < n && i < kMaxFeatures; ++i) {
    XmlRef<IXMLDOMNode> node;
    std::u16string text;
    if (list->get_item(i, node) != S_OK || !node || node->get_text(text) != S_OK) continue;
    const size_t colon = text.find(u':');
    names.push_back(colon == std::u16string::npos ? text : text.substr(colon + 1));
  }
  return names;
}

// The names of the scored properties anywhere, local part only.
std::vector<std::u16string> ScoredPropertyNames(IXMLDOMDocument2* dom) {
  std::vector<std::u16string> names = {u"PagesPerSheet"};
  XmlRef<IXMLDOMNodeList> list;
  if (dom->selectNodes(u"//*[local-name()='ScoredProperty']/@name", list) != S_OK || !list) return names;
  LONG n = 0;
  list->get_length(n);
  for (LONG i = 0; i < n && i < kMaxFeatures; ++i) {
    XmlRef<IXMLDOMNode> node;
    std::u16string text;
    if (list->get_item(i, node) != S_OK || !node || node->get_text(text) != S_OK) continue;
    const size_t colon = text.find(u':');
    names.push_back(colon == std::u16string::npos ? text : text.substr(colon + 1));
  }
  return names;
}

void CheckDevmode(HRESULT hr, const ByteBuffer& buf) {
  if (hr != S_OK) {
    CHECK(buf.empty());
    return;
  }
  CHECK(buf.size() >= offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD));
  ByteBuffer copy(buf);
  DEVMODEW* pDevmode = reinterpret_cast<DEVMODEW*>(copy.getLpbyte());
  const size_t kcbClaimed = size_t(pDevmode->dmSize) + pDevmode->dmDriverExtra;
  CHECK(copy.size() >= kcbClaimed);
  const BYTE* kpbPart = reinterpret_cast<const BYTE*>(PrintTicketAttributeBytesReaderWriter::GetOemDevmodeFromDevmode(pDevmode));
  CHECK(kpbPart != nullptr);
  CHECK(kpbPart >= copy.getLpbyte() + pDevmode->dmSize && kpbPart + 5956 <= copy.getLpbyte() + kcbClaimed);
}

void ReadTicket(IXMLDOMDocument2* dom) {
  PrintTicketXmlDocument doc(dom);
  const std::vector<std::u16string> kProperties = ScoredPropertyNames(dom);
  for (const std::u16string& feature : FeatureNames(dom)) {
    const CComBSTR kbstrFeature(feature.c_str());
    try {
      CComBSTR bstrOption, bstrPrefix;
      doc.GetFeatureOption(kbstrFeature, &bstrOption, &bstrPrefix);
    } catch (const OrdanComException&) {
    }
    for (const std::u16string& property : kProperties) {
      const CComBSTR kbstrProperty(property.c_str());
      try {
        CComBSTR bstrValue;
        doc.GetScoredPropertyValue(kbstrFeature, kbstrProperty, &bstrValue);
        INT iValue = 0;
        doc.GetScoredPropertyValue(kbstrFeature, kbstrProperty, &iValue);
        FLOAT fValue = 0;
        doc.GetScoredPropertyValue(kbstrFeature, kbstrProperty, &fValue);
      } catch (const OrdanComException&) {
      }
    }
  }
  ByteBuffer buf(3, 0x55);
  const HRESULT hr = doc.GetDevmodeFromPrintTicket(buf);
  CheckDevmode(hr, buf);
  doc.DeletePrivateFeatures(PRIVATE_KEYWORDS_NS_URI);
  if (hr == S_OK) {
    // Written back, the snapshot reads the same.
    ByteBuffer copy(buf);
    CHECK(doc.AddOrReplacePageDevmodeSnapshotInPrintTicket(reinterpret_cast<DEVMODEW*>(copy.getLpbyte())) == S_OK);
    ByteBuffer again;
    CHECK(doc.GetDevmodeFromPrintTicket(again) == S_OK);
    DEVMODEW* pDevmode = reinterpret_cast<DEVMODEW*>(copy.getLpbyte());
    CHECK(again.size() == size_t(pDevmode->dmSize) + pDevmode->dmDriverExtra);
    CHECK(std::equal(again.begin(), again.end(), buf.begin()));
  }
  const BYTE kabJobTicket[] = {'J', 0xC3, 0xBC, 0};
  doc.CreateOrdanJtkfParameterInit(ByteBuffer(kabJobTicket, sizeof(kabJobTicket)));
}

void ReadCapabilities(IXMLDOMDocument2* dom) {
  PrintCapabilitiesXmlDocument doc(dom);
  const std::vector<std::u16string> kProperties = ScoredPropertyNames(dom);
  XmlRef<IXMLDOMNodeList> features;
  if (dom->selectNodes(u"//*[local-name()='Feature']", features) == S_OK && features) {
    LONG n = 0;
    features->get_length(n);
    for (LONG i = 0; i < n && i < kMaxFeatures; ++i) {
      XmlRef<IXMLDOMNode> feature;
      if (features->get_item(i, feature) != S_OK || !feature) continue;
      LONG nOptions = 0;
      doc.GetChildOptionNodes(feature.get())->get_length(nOptions);
      for (const std::u16string& property : kProperties) {
        try {
          doc.GetChildScoredPropertyValueAsInteger(feature.get(), CComBSTR(property.c_str()));
        } catch (const OrdanComException&) {
        }
      }
      doc.ReplaceDisplayNamePropertyValue(feature.get(), CComBSTR(u"Name"));
    }
  }
  doc.DeleteParameterDefNodeIfExists(CComBSTR(u"psk:"), CComBSTR(u"JobCopiesAllDocuments"));
  doc.DeletePrivateFeatures(PRIVATE_KEYWORDS_NS_URI);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int pass = 0; pass < 2; ++pass) {
    XmlRef<IXMLDOMDocument2> dom = Parse(data, size);
    if (!dom) return 0;
    try {
      if (pass == 0)
        ReadTicket(dom.get());
      else
        ReadCapabilities(dom.get());
    } catch (const OrdanComException&) {
    } catch (const ATL::CAtlException&) {
    }
  }
  return 0;
}
