// The model's settings a filter reads out of an untrusted print ticket text:
// the DEVMODE the user-interface plug-in takes from it, the reader-writer's
// list from its DEVMODE snapshot and a commit of a changed list, and every
// getter of a filter print ticket over it. Nothing may throw out of the
// DEVMODE read, the list read or the commit; the getters are called with a
// status pointer, so they may not throw either. A DEVMODE handed out is whole
// and carries the private part; a commit either changes the setting as read
// back or leaves the ticket's text as it was. A text whose root is no print
// ticket may only be refused, by OrdanComException, when it is wrapped.
//
// Input: the ticket's bytes (UTF-8).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "ByteBuffer.h"
#include "DataModelVocabulary.h"
#include "Devmode.h"
#include "FuzzSupport.h"
#include "IXMLDOMDocument.h"
#include "OrdanComException.h"
#include "PrintTicketAttributeBytesReaderWriter.h"
#include "PrintTicketManager.h"
#include "PrintTicketXmlDocument.h"
#include "XpsFilterPrintTicket.h"

namespace {

std::u16string Utf16Of(const uint8_t* data, size_t size) {
  // Bytes widened one by one: the text need not be valid UTF-8 to reach the parser.
  std::u16string text;
  text.reserve(size);
  for (size_t i = 0; i < size; ++i) text.push_back(static_cast<char16_t>(data[i]));
  return text;
}

std::string Serialised(IXMLDOMDocument2* dom) {
  std::string bytes;
  dom->saveToBytes(bytes);
  return bytes;
}

void CheckDevmodeString(const uint8_t* data, size_t size) {
  ByteBuffer buf(3, 0x55);
  const HRESULT hr = PrintTicketManager::GetDevmodeFromPrintTicketString(Utf16Of(data, size).c_str(), buf);
  if (hr != S_OK) {
    CHECK(buf.empty());
    return;
  }
  CHECK(buf.size() >= offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD));
  DEVMODEW* pDevmode = reinterpret_cast<DEVMODEW*>(buf.getLpbyte());
  CHECK(buf.size() >= size_t(pDevmode->dmSize) + pDevmode->dmDriverExtra);
  CHECK(PrintTicketAttributeBytesReaderWriter::GetOemDevmodeFromDevmode(pDevmode) != nullptr);
}

void ReadAndCommit(IXMLDOMDocument2* dom) {
  std::unique_ptr<PrintTicketXmlDocument> apDoc;
  try {
    apDoc = std::make_unique<PrintTicketXmlDocument>(dom);
  } catch (const OrdanComException&) {
    return;
  }
  PrintTicketXmlDocument& doc = *apDoc;
  PrintTicketAttributeBytesReaderWriter rw(&doc, true);
  AttributeBytesIndexedList& list = rw.GetAttributeBytesIndexedListRef();
  if (list.IsEmpty()) return;
  const std::string before = Serialised(dom);
  const LONG klNew =
      list.GetIntegerValue(AttributeBytesFeatureId(DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE)) + 1;
  list.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE),
                         AttributeBytesIntegerValue(klNew));
  rw.CommitChangesToPrintTicket();
  if (Serialised(dom) == before) return;
  PrintTicketAttributeBytesReaderWriter again(&doc, true);
  bool fFound = false;
  CHECK(again.GetAttributeBytesIndexedListRef().GetIntegerValue(
            AttributeBytesFeatureId(DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE), &fFound) == klNew);
  CHECK(fFound);
}

void ReadSettings(IXMLDOMDocument2* dom) {
  XpsFilterPrintTicket ticket;
  try {
    ticket.Initialize(kPTPageScope, dom, dom, nullptr, dom, nullptr, CXString(u"Fuzz printer"), nullptr);
  } catch (const OrdanComException&) {
    return;
  }
  bool fFound = false;
  HRESULT hr = S_OK;
  ticket.GetDuplex(&fFound, &hr);
  ticket.GetOrientation(&fFound, &hr);
  ticket.GetPageScaling(&fFound, &hr);
  ticket.GetPageMediaSize(&fFound, &hr);
  ticket.GetBookletBinding(&fFound, &hr);
  ticket.GetNUp(&fFound, &hr);
  ticket.GetOutputPaperSize(&fFound, &hr);
  ticket.GetPrintPreview(&fFound, &hr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckDevmodeString(data, size);
  XmlRef<IXMLDOMDocument2> dom;
  if (CreateDOMDocument(dom) != S_OK) return 0;
  VARIANT_BOOL ok = VARIANT_FALSE;
  if (dom->loadBytes(reinterpret_cast<const char*>(data), size, ok) != S_OK || ok != VARIANT_TRUE) return 0;
  ReadSettings(dom.get());
  ReadAndCommit(dom.get());
  return 0;
}
