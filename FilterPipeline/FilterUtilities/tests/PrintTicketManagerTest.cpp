#include <gtest/gtest.h>

#include <string>

#include "Bstr.h"
#include "CPrintReadStreamToIStream.h"
#include "ComPtr.h"
#include "IStream.h"
#include "IXMLDOMDocument.h"
#include "PrintTicketManager.h"
#include "RecordedReports.h"
#include "XpsPipelineObjects.h"

namespace {

const char kTicket[] =
    "<psf:PrintTicket xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
    "version=\"1\"/>";

class PrintTicketManagerTest : public recordedreports::RecordingTest {};

}  // namespace

TEST_F(PrintTicketManagerTest, InitialiseLoadsTheDefaultTicketOrSaysWhyNot) {
  const struct {
    const char* name;
    const char* ticket;  // null: no stream
    const char16_t* printer;
    HRESULT hr;
    bool loaded;
  } cases[] = {
      {"ticket", kTicket, u"Printer", S_OK, true},
      {"no stream", nullptr, u"Printer", E_POINTER, false},
      {"empty printer name", kTicket, u"", E_INVALIDARG, false},
      {"not XML", "<psf:PrintTicket", u"Printer", E_FAIL, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrintTicketManager oManager;
    EXPECT_EQ(INVALID_HANDLE_VALUE, oManager.GetUserToken());
    CComPtr<MemoryPrintReadStream> pStream;
    if (c.ticket != nullptr) pStream.Attach(new MemoryPrintReadStream(c.ticket));
    BSTR bstrPrinter = SysAllocString(c.printer);
    EXPECT_EQ(c.hr, oManager.Initialise(pStream, bstrPrinter, nullptr));
    SysFreeString(bstrPrinter);
    EXPECT_EQ(c.loaded, oManager.GetPtrToDefaultPrintTicket() != nullptr);
    // Name and token are kept whatever the outcome.
    EXPECT_EQ(std::u16string(c.printer), std::u16string(oManager.GetPrinterName().GetLpcwstr()));
    EXPECT_EQ(nullptr, oManager.GetUserToken());
  }
}

TEST_F(PrintTicketManagerTest, ASecondInitialiseReplacesTheDefaultTicket) {
  PrintTicketManager oManager;
  BSTR bstrPrinter = SysAllocString(u"Printer");
  CComPtr<MemoryPrintReadStream> pFirst;
  pFirst.Attach(new MemoryPrintReadStream(kTicket));
  ASSERT_EQ(S_OK, oManager.Initialise(pFirst, bstrPrinter, nullptr));
  CComPtr<MemoryPrintReadStream> pBad;
  pBad.Attach(new MemoryPrintReadStream("garbage"));
  EXPECT_EQ(E_FAIL, oManager.Initialise(pBad, bstrPrinter, nullptr));
  EXPECT_EQ(nullptr, oManager.GetPtrToDefaultPrintTicket());
  SysFreeString(bstrPrinter);
  EXPECT_LE(1u, recordedreports::CountReports(u"ERROR_ON_HR: PrintTicketManager.cpp ("));
}

TEST_F(PrintTicketManagerTest, SetPTFromStreamReadsFromTheStart) {
  XmlRef<IStream> stream = CreateMemoryIStream(kTicket);
  char buf[8];
  ULONG cb = 0;
  ASSERT_EQ(S_OK, stream->Read(buf, sizeof(buf), &cb));
  IXMLDOMDocument2* pDocument = nullptr;
  ASSERT_EQ(S_OK, PrintTicketManager::SetPTFromStream(stream.get(), &pDocument));
  ASSERT_NE(nullptr, pDocument);
  pDocument->Release();
  EXPECT_EQ(E_POINTER, PrintTicketManager::SetPTFromStream(nullptr, &pDocument));
  EXPECT_EQ(E_POINTER, PrintTicketManager::SetPTFromStream(stream.get(), nullptr));
}

TEST_F(PrintTicketManagerTest, ScopesWithoutATicketFallBackToCopiesOfTheWiderScope) {
  PrintTicketManager oManager;
  EXPECT_EQ(E_PENDING, oManager.InitializeWithPrintTicket(kPTPageScope, nullptr));
  BSTR bstrPrinter = SysAllocString(u"Printer");
  CComPtr<MemoryPrintReadStream> pStream;
  pStream.Attach(new MemoryPrintReadStream(kTicket));
  ASSERT_EQ(S_OK, oManager.Initialise(pStream, bstrPrinter, nullptr));
  SysFreeString(bstrPrinter);
  EXPECT_EQ(nullptr, oManager.GetPtrToPartPrintTicket(kPTJobScope));
  ASSERT_EQ(S_OK, oManager.InitializeWithPrintTicket(kPTPageScope, nullptr));
  for (EPrintTicketScope eScope : {kPTJobScope, kPTDocumentScope, kPTPageScope}) {
    SCOPED_TRACE(static_cast<int>(eScope));
    IXMLDOMDocument2* pTicket = oManager.GetPtrToPartPrintTicket(eScope);
    ASSERT_NE(nullptr, pTicket);
    // A copy, not the default ticket itself.
    EXPECT_NE(oManager.GetPtrToDefaultPrintTicket(), pTicket);
    std::string bytes;
    ASSERT_EQ(S_OK, pTicket->saveToBytes(bytes));
    EXPECT_NE(std::string::npos, bytes.find("PrintTicket"));
  }
  // A new job ticket empties the narrower scopes.
  IXMLDOMDocument2* pDefault = oManager.GetPtrToDefaultPrintTicket();
  ASSERT_EQ(S_OK, oManager.InitializeWithPrintTicket(kPTJobScope, pDefault));
  EXPECT_NE(nullptr, oManager.GetPtrToPartPrintTicket(kPTJobScope));
  EXPECT_EQ(nullptr, oManager.GetPtrToPartPrintTicket(kPTDocumentScope));
  EXPECT_EQ(nullptr, oManager.GetPtrToPartPrintTicket(kPTPageScope));
}
