/*
 * Drives both conversions through in-memory XML tickets. The first test writes a DEVMODE into a
 * ticket, saves it to text, loads that text again and reads it into a fresh DEVMODE, so a pass
 * depends on the serialized form and not on the live DOM. The second feeds in content the reader
 * cannot take and compares the public DEVMODE byte for byte. Both parse through Load, whose empty
 * reference stands for a failure to create or parse the document.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreDriverDevmode.h"
#include "CoreDriverPrintTicket.h"
#include "IXMLDOMDocument.h"

namespace {

XmlRef<IXMLDOMDocument2> Load(const std::string& krstrXml) {
  XmlRef<IXMLDOMDocument2> apoDom;
  VARIANT_BOOL fLoaded = VARIANT_FALSE;
  // S_FALSE is a success code that FAILED would let through, hence the comparison with S_OK. The
  // short circuit keeps loadBytes off a document that was not created.
  if (FAILED(CreateDOMDocument(apoDom)) || apoDom->loadBytes(krstrXml.data(), krstrXml.size(), fLoaded) != S_OK ||
      !fLoaded)
    return {};
  return apoDom;
}

std::string Xml(IXMLDOMDocument2* pDom) {
  std::string str;
  pDom->saveToBytes(str);
  return str;
}

}  // namespace

// The public fields the core driver converts itself go into a ticket (one
// that declares none of the name spaces too, or binds the keywords to
// another prefix) and come back, each a table case; fields without their
// dmFields bit, and values outside the Print Schema's, stay out.
TEST(CoreDriverPrintTicketTest, ThePublicFieldsGoToTheTicketAndBack) {
  // The numbers are the DEVMODE constants: orientation 2 is DMORIENT_LANDSCAPE, and duplex 1, 2
  // and 3 are DMDUP_SIMPLEX, DMDUP_VERTICAL (long edge) and DMDUP_HORIZONTAL (short edge).
  const struct {
    const char* pszCase;
    short sPaper, sOrientation, sCopies, sCollate, sDuplex;
  } kaCases[] = {{"A5 landscape, 3 uncollated, long edge", 11, 2, 3, 0, 2},
                 {"letter portrait, 1 collated, one-sided", 1, 1, 1, 1, 1},
                 {"envelope, 999 copies, short edge", 20, 1, 999, 1, 3}};
  const std::string kstrKeywords = "http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords";
  const std::string kstrFramework = "http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework";
  for (const std::string& krstrRoot :
       {"<psf:PrintTicket xmlns:psf=\"" + kstrFramework + "\" version=\"1\"/>",
        "<f:PrintTicket xmlns:f=\"" + kstrFramework + "\" xmlns:k=\"" + kstrKeywords + "\" version=\"1\"/>"}) {
    for (const auto& kr : kaCases) {
      SCOPED_TRACE(std::string(kr.pszCase) + " in " + krstrRoot);
      XmlRef<IXMLDOMDocument2> apoTicket = Load(krstrRoot);
      ASSERT_TRUE(apoTicket.get());
      CoreDriverDevmode oAsked(CoreDriverKind::Gpd, 572);
      DEVMODEW* pAsked = oAsked.Get();
      // Without these bits the values set below would stay out of the ticket, and the comparison
      // at the end would meet the defaults of oBack instead.
      pAsked->dmFields |= DM_PAPERSIZE | DM_ORIENTATION | DM_COPIES | DM_COLLATE | DM_DUPLEX;
      pAsked->dmPaperSize = kr.sPaper;
      pAsked->dmOrientation = kr.sOrientation;
      pAsked->dmCopies = kr.sCopies;
      pAsked->dmCollate = kr.sCollate;
      pAsked->dmDuplex = kr.sDuplex;
      ASSERT_EQ(CoreDriverDevModeToPrintTicket(pAsked, apoTicket.get()), S_OK);
      // Written twice, each feature is there once.
      ASSERT_EQ(CoreDriverDevModeToPrintTicket(pAsked, apoTicket.get()), S_OK);
      const std::string kstrXml = Xml(apoTicket.get());
      // The closing quote ends the name attribute, so a longer name with the same start does not
      // count. The prefix is left out because the two roots bind the keywords differently.
      for (const char* kpsz : {"PageMediaSize\"", "PageOrientation\"", "DocumentCollate\"",
                               "JobDuplexAllDocumentsContiguously\"", "JobCopiesAllDocuments\""}) {
        const size_t kFirst = kstrXml.find(kpsz);
        EXPECT_NE(kFirst, std::string::npos) << kpsz << "\n" << kstrXml;
        // For an absent name kFirst is npos and kFirst + 1 wraps to 0; this search then finds
        // nothing either, and only the check above reports it.
        EXPECT_EQ(kstrXml.find(kpsz, kFirst + 1), std::string::npos) << kpsz << "\n" << kstrXml;
      }
      // Read back (from the saved text) into another DEVMODE.
      XmlRef<IXMLDOMDocument2> apoRead = Load(kstrXml);
      ASSERT_TRUE(apoRead.get());
      CoreDriverDevmode oBack(CoreDriverKind::Gpd, 572);
      ASSERT_EQ(CoreDriverPrintTicketToDevMode(apoRead.get(), oBack.Get()), S_OK);
      EXPECT_EQ(oBack.Get()->dmPaperSize, kr.sPaper);
      EXPECT_EQ(oBack.Get()->dmOrientation, kr.sOrientation);
      EXPECT_EQ(oBack.Get()->dmCopies, kr.sCopies);
      EXPECT_EQ(oBack.Get()->dmCollate, kr.sCollate);
      EXPECT_EQ(oBack.Get()->dmDuplex, kr.sDuplex);
    }
  }

  // Nothing the DEVMODE does not say, and no option the keywords lack.
  XmlRef<IXMLDOMDocument2> apoTicket =
      Load("<psf:PrintTicket xmlns:psf=\"" + kstrFramework + "\" xmlns:psk=\"" + kstrKeywords + "\" version=\"1\"/>");
  ASSERT_TRUE(apoTicket.get());
  CoreDriverDevmode oBare(CoreDriverKind::Gpd, 572);
  // Assigned, not ORed, so orientation, copies and collation lose their bits and must stay out,
  // while paper and duplex are asked for with values that have no option: duplex runs from 1 to 3,
  // so 7 has none.
  oBare.Get()->dmFields = DM_PAPERSIZE | DM_DUPLEX;
  oBare.Get()->dmPaperSize = 256;
  oBare.Get()->dmDuplex = 7;
  ASSERT_EQ(CoreDriverDevModeToPrintTicket(oBare.Get(), apoTicket.get()), S_OK);
  EXPECT_EQ(Xml(apoTicket.get()).find("psf:Feature"), std::string::npos) << Xml(apoTicket.get());
  // Copies travel as a ParameterInit and not as a Feature, so they need a search of their own.
  EXPECT_EQ(Xml(apoTicket.get()).find("ParameterInit"), std::string::npos) << Xml(apoTicket.get());
}

// A ticket's options of another name space, unknown keywords and copies the
// field cannot hold leave the DEVMODE's fields as they were; bad arguments
// are refused.
TEST(CoreDriverPrintTicketTest, WhatTheTicketCannotSayLeavesTheDevmode) {
  const std::string kstrHead =
      "<psf:PrintTicket xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
      "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" "
      "xmlns:vq=\"urn:other\" version=\"1\">";
  // One obstacle per body: a known option name under a foreign prefix, two unknown options under
  // the right one, a count above the 32767 a short holds, and a count that fits a short but is
  // negative.
  for (const std::string& krstrBody :
       {std::string("<psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"vq:Landscape\"/></psf:Feature>"),
        std::string("<psf:Feature name=\"psk:DocumentCollate\"><psf:Option name=\"psk:Sideways\"/></psf:Feature>"),
        std::string("<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:Napkin\"/></psf:Feature>"),
        std::string("<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value>99999999</psf:Value>"
                    "</psf:ParameterInit>"),
        std::string("<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value>-2</psf:Value>"
                    "</psf:ParameterInit>")}) {
    SCOPED_TRACE(krstrBody);
    XmlRef<IXMLDOMDocument2> apoTicket = Load(kstrHead + krstrBody + "</psf:PrintTicket>");
    ASSERT_TRUE(apoTicket.get());
    CoreDriverDevmode oDm(CoreDriverKind::Gpd, 572);
    // The snapshot spans the whole public part, dmFields included, so a bit set without its value
    // shows up too. The private bytes behind it are not compared.
    const std::vector<BYTE> kvBefore(reinterpret_cast<const BYTE*>(oDm.Get()),
                                     reinterpret_cast<const BYTE*>(oDm.Get()) + sizeof(DEVMODEW));
    // Content that cannot be taken is no error: the call still succeeds.
    EXPECT_EQ(CoreDriverPrintTicketToDevMode(apoTicket.get(), oDm.Get()), S_OK);
    EXPECT_EQ(std::vector<BYTE>(reinterpret_cast<const BYTE*>(oDm.Get()),
                                reinterpret_cast<const BYTE*>(oDm.Get()) + sizeof(DEVMODEW)),
              kvBefore);
  }
  XmlRef<IXMLDOMDocument2> apoTicket = Load(kstrHead + "</psf:PrintTicket>");
  CoreDriverDevmode oDm(CoreDriverKind::Gpd, 572);
  // Each call pairs one null with one real argument, so both parameters are checked in both
  // directions.
  EXPECT_EQ(CoreDriverPrintTicketToDevMode(nullptr, oDm.Get()), E_INVALIDARG);
  EXPECT_EQ(CoreDriverPrintTicketToDevMode(apoTicket.get(), nullptr), E_INVALIDARG);
  EXPECT_EQ(CoreDriverDevModeToPrintTicket(nullptr, apoTicket.get()), E_INVALIDARG);
  EXPECT_EQ(CoreDriverDevModeToPrintTicket(oDm.Get(), nullptr), E_INVALIDARG);
}
