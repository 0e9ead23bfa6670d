// The page media size helper: the forms list read from the driver, its
// filtering for a ticket, finding a form, naming options, and PageMediaSize,
// PageInputBin and PageMediaType written into and read from tickets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FiltkitTestSupport.h"
#include "FiltkitThrows.h"
#include "Identity.h"
#include "MediaDataEntries.h"
#include "PageMediaSizePtPcHelper.h"
#include "PageSizeDictionary.h"
#include "PlatformHandles.h"
#include "PlatformThreadTokens.h"
#include "PrintTicketXmlDocument.h"
#include "RecordedReports.h"
#include "Spooler.h"
#include "SpoolerFaultSeam.h"

// Named, not anonymous: the tests of this program are compiled in batches.
namespace pagemediasizetest {

namespace DM = DataModelIds;
using filtkittest::Load;
using filtkittest::ThrownHr;
using filtkittest::Ticket;
using filtkittest::Xml;
using recordedreports::CountReports;

// Tests PageMediaSizePtPcHelper from the driver's paper database to the finished ticket. Form
// builds the records that stand for the driver's papers, with sizes in tenths of a millimetre,
// while tickets carry microns, so expected ticket values are a hundred times larger. The first
// group of tests hands such records straight to the helper and compares the resulting ticket XML
// as text. The second group, on PaperDatabaseTest, lets the helper fetch the records from a
// PaperDriver set in the spooler seam, which needs the user's token on the thread during the read.
_tag_FormsInfoRec Form(WORD wMsId, LONG lWidth, LONG lLength, DM::PageSizeTypeEnum eType,
                       DM::tagValueEnum eValue = DM::VAL_UNSPECIFIED, const char16_t* pszName = u"") {
  // Zeroed first, so that the fields not set below are equal in records that are later compared.
  _tag_FormsInfoRec o{};
  o.MsId = wMsId;
  o.Size.cx = lWidth;
  o.Size.cy = lLength;
  o.eType = eType;
  o.ePaperSize = eValue;
  // The extra character is the terminator. The length is not checked against the array, so a name
  // given here has to fit szFormName.
  std::char_traits<char16_t>::copy(o.szFormName, pszName, std::char_traits<char16_t>::length(pszName) + 1);
  return o;
}

// Reduces records to their ids, so that one comparison checks both which forms were kept and their
// order.
std::vector<WORD> Ids(const std::vector<_tag_FormsInfoRec>& kv) {
  std::vector<WORD> v;
  for (const _tag_FormsInfoRec& kro : kv) v.push_back(kro.MsId);
  return v;
}

// Tests use the count rather than a plain search because a feature or initialiser written twice is
// as wrong as one left out.
size_t Count(const std::string& krHaystack, const std::string& krNeedle) {
  size_t n = 0;
  for (size_t at = krHaystack.find(krNeedle); at != std::string::npos; at = krHaystack.find(krNeedle, at + 1))
    ++n;
  return n;
}

std::string Text(const CXString& kcs) { return ordantest::Narrow(kcs.GetLpcwstr()); }

class PageMediaSizePtPcHelperTest : public recordedreports::RecordingTest {
 protected:
  PageSizeDictionary m_oDictionary{nullptr, true};
};

TEST_F(PageMediaSizePtPcHelperTest, NamedSizesComeFirstAndSameSizedFormsOfOtherKindsAreLeftOut) {
  const std::vector<_tag_FormsInfoRec> kvForms = {
      Form(9, 2100, 2970, DM::PAGE_SIZE_TYPE_MS_STANDARD,
           DM::VAL_MEDIA_SIZE_OPTION_ISO_A4),  // same as the maker's A4: out
      Form(1, 2100, 2970, DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4),  // the maker's A4
      Form(300, 1000, 1000, DM::PAGE_SIZE_TYPE_MS_CUSTOM),                        // user form of its own size
      Form(301, 1000, 1000, DM::PAGE_SIZE_TYPE_MS_CUSTOM),         // same size as the one before: out
      Form(70, 1500, 2000, DM::PAGE_SIZE_TYPE_MS_STANDARD),        // platform form of its own size
      Form(10001, 1500, 2000, DM::PAGE_SIZE_TYPE_ODQ_CUSTOM),      // same size as a platform form: out
      Form(10002, 1600, 2100, DM::PAGE_SIZE_TYPE_ODQ_CUSTOM),      // driver custom size of its own size
      Form(20, 1100, 2200, DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE),       // the maker's envelope
      Form(256, 0, 0, DM::PAGE_SIZE_TYPE_MS_DEVICE_CAPABILITIES),  // the user-defined size
      Form(500, 3000, 3000, DM::PAGE_SIZE_TYPE_PRIVATE),           // other kinds: out
      Form(501, 3100, 3100, DM::PAGE_SIZE_TYPE_TRANSIENT),
  };
  // The groups come out in a fixed order whatever the input order: the maker's sizes (1, 20), the
  // user-defined size (256), platform forms (70), user forms (300), then driver custom sizes
  // (10002). That is why 70 precedes 300 although it is listed after it. Forms 500 and 501 are
  // dropped for their kind, since no other form has their sizes.
  EXPECT_EQ(Ids(PageMediaSizePtPcHelper::FilterPaperSizeListForPrintTicket(kvForms)),
            (std::vector<WORD>{1, 20, 256, 70, 300, 10002}));
}

TEST_F(PageMediaSizePtPcHelperTest, AFormIsFoundBySizeAndValueOrTheUserDefinedSizeCarriesTheRequest) {
  // Records 2 and 3 share a size on purpose, with the one of the unnamed value first. The cases
  // can then tell a match by value from a match by size alone.
  const std::vector<_tag_FormsInfoRec> kvForms = {
      Form(256, 0, 0, DM::PAGE_SIZE_TYPE_MS_DEVICE_CAPABILITIES),
      Form(1, 2159, 2794, DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER),
      Form(2, 2100, 2970, DM::PAGE_SIZE_TYPE_MS_STANDARD, DM::tagValueEnum(7000)),
      Form(3, 2100, 2970, DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4),
  };
  // Requests are in microns and records in tenths of a millimetre. 215880 x 279420 becomes 2158.8
  // x 2794.2 and rounds to 2159 x 2794, which finds Letter. Where no size matches, S_FALSE comes
  // with the user-defined record 256 filled with the requested 1000 x 1500.
  const struct {
    const char* pszCase;
    int iWidth;
    int iLength;
    DM::tagValueEnum eValue;
    HRESULT hr;
    WORD wMsId;
    LONG lWidth;
    LONG lLength;
  } kaCases[] = {
      {"the value's record", 210000, 297000, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, S_OK, 3, 2100, 2970},
      {"unspecified: the first of the size", 210000, 297000, DM::VAL_UNSPECIFIED, S_OK, 2, 2100, 2970},
      {"another value: the first of the size", 210000, 297000, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, S_OK, 2, 2100, 2970},
      {"microns rounded to tenths", 215880, 279420, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, S_OK, 1, 2159, 2794},
      {"no such size", 100000, 150000, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, S_FALSE, 256, 1000, 1500},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    _tag_FormsInfoRec oFound{};
    EXPECT_EQ(PageMediaSizePtPcHelper::FindFormInfoRect(kvForms, kroCase.iWidth, kroCase.iLength,
                                                        kroCase.eValue, &oFound),
              kroCase.hr);
    EXPECT_EQ(oFound.MsId, kroCase.wMsId);
    EXPECT_EQ(oFound.Size.cx, kroCase.lWidth);
    EXPECT_EQ(oFound.Size.cy, kroCase.lLength);
  }
  // Without a user-defined record in the list there is nothing to carry the request, so S_FALSE
  // leaves the caller's record alone. The odd values 77 and 1 would show a write.
  _tag_FormsInfoRec oUntouched = Form(77, 1, 2, DM::PAGE_SIZE_TYPE_PRIVATE);
  EXPECT_EQ(PageMediaSizePtPcHelper::FindFormInfoRect({kvForms[1]}, 100000, 150000, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4,
                                                      &oUntouched),
            S_FALSE);
  EXPECT_EQ(oUntouched.MsId, 77);
  EXPECT_EQ(oUntouched.Size.cx, 1);
}

TEST_F(PageMediaSizePtPcHelperTest, OptionNamesComeFromTheDictionaryOrAreMadeUpForUserAndDriverSizes) {
  // Made-up names hold the id and the size in tenths of a millimetre, such as
  // UserForm_300_2100x2970. An id on the wrong side of 10000 for its kind is reported, but the
  // name is still made from it. A standard size whose value does not match its measurements gives
  // an empty name and a report, not an exception.
  const struct {
    const char* pszCase;
    bool fCustom;
    bool fPostScript;
    _tag_FormsInfoRec oForm;
    const char* pszName;
    PrintSchema::MsPrintTicketNamespacesEnum eNamespace;
    const char16_t* pszReport;  // null: none
  } kaCases[] = {
      {"custom", true, false, Form(256, 1000, 1500, DM::PAGE_SIZE_TYPE_PRIVATE), "CustomMediaSize",
       PrintSchema::MSPT_NS_KEYWORDS, nullptr},
      {"PostScript custom", true, true, Form(256, 1000, 1500, DM::PAGE_SIZE_TYPE_MS_CUSTOM),
       "PSCustomMediaSize", PrintSchema::MSPT_NS_KEYWORDS, nullptr},
      {"the maker's A4", false, false,
       Form(9, 2100, 2970, DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4), "ISOA4",
       PrintSchema::MSPT_NS_KEYWORDS, nullptr},
      {"a platform form of a named size", false, false,
       Form(9, 2100, 2970, DM::PAGE_SIZE_TYPE_MS_STANDARD, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4), "ISOA4",
       PrintSchema::MSPT_NS_KEYWORDS, nullptr},
      {"a private dictionary name", false, false,
       Form(0, 1760, 2500, DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::VAL_MEDIA_SIZE_OPTION_ISO_B5), "ISOB5",
       PrintSchema::MSPT_NS_USER_KEYWORDS, nullptr},
      {"a value the size does not have", false, false,
       Form(9, 2100, 2970, DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER), "",
       PrintSchema::MSPT_NS_KEYWORDS, u"Failed to match dmPaperSize, 9, in PageSizeDictonary"},
      {"user form", false, false, Form(300, 2100, 2970, DM::PAGE_SIZE_TYPE_MS_CUSTOM),
       "UserForm_300_2100x2970", PrintSchema::MSPT_NS_USER_KEYWORDS, nullptr},
      {"user form with a driver id", false, false, Form(10005, 2100, 2970, DM::PAGE_SIZE_TYPE_MS_CUSTOM),
       "UserForm_10005_2100x2970", PrintSchema::MSPT_NS_USER_KEYWORDS,
       u"The paper size with ID 10005 is tagged as PAGE_SIZE_TYPE_MS_CUSTOM. The ID is expected to be < "
       u"10000."},
      {"driver custom size", false, false, Form(10002, 2159, 3556, DM::PAGE_SIZE_TYPE_ODQ_CUSTOM),
       "DriverCustomSize_10002_2159x3556", PrintSchema::MSPT_NS_USER_KEYWORDS, nullptr},
      {"driver custom size with a user id", false, false,
       Form(400, 2159, 3556, DM::PAGE_SIZE_TYPE_ODQ_CUSTOM), "DriverCustomSize_400_2159x3556",
       PrintSchema::MSPT_NS_USER_KEYWORDS,
       u"The paper size with ID 400 is tagged as PAGE_SIZE_TYPE_ODQ_CUSTOM. The ID is expected to be >= "
       u"10000"},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    // Reports pile up over the loop, and a message from an earlier case would spoil the count of
    // 1.
    recordedreports::ClearReports();
    CXString csName;
    // No case expects this namespace, so an output that was never written would be noticed.
    auto eNamespace = PrintSchema::MSPT_NS_FRAMEWORK;
    PageMediaSizePtPcHelper::GetMsPageMediaSizeOptionName(kroCase.fCustom, kroCase.fPostScript, m_oDictionary,
                                                          kroCase.oForm, &csName, &eNamespace);
    EXPECT_EQ(Text(csName), kroCase.pszName);
    EXPECT_EQ(eNamespace, kroCase.eNamespace);
    // A null text only skips this check; it does not assert that the case stayed without reports.
    if (kroCase.pszReport != nullptr) {
      EXPECT_EQ(CountReports(kroCase.pszReport), 1u);
    }
  }
  // The form without a dictionary argument names the same.
  CXString csName;
  auto eNamespace = PrintSchema::MSPT_NS_FRAMEWORK;
  // Case 2 is the maker's A4. Its name has to come from a dictionary even though none is passed
  // here.
  PageMediaSizePtPcHelper::GetMsPageMediaSizeOptionName(false, false, kaCases[2].oForm, &csName, &eNamespace);
  EXPECT_EQ(Text(csName), "ISOA4");
}

TEST_F(PageMediaSizePtPcHelperTest, WhatCannotBeNamedIsThrown) {
  // A private form has no name of its own unless the custom flag is set, so it fails below with
  // false. The null pointer calls pass true, which leaves the missing output as their sole reason
  // to fail.
  const _tag_FormsInfoRec koPrivate = Form(500, 1000, 1000, DM::PAGE_SIZE_TYPE_PRIVATE);
  CXString csName;
  auto eNamespace = PrintSchema::MSPT_NS_FRAMEWORK;
  EXPECT_EQ(ThrownHr([&] {
              PageMediaSizePtPcHelper::GetMsPageMediaSizeOptionName(false, false, m_oDictionary, koPrivate,
                                                                    &csName, &eNamespace);
            }),
            E_FAIL);
  // Counted before the calls with null pointers, so the report belongs to the failed naming.
  EXPECT_EQ(
      CountReports(u"*Throwing* OrdanComException: PageMediaSizePtPcHelper::GetMsPageMediaSizeOptionName()"),
      1u);
  EXPECT_EQ(ThrownHr([&] {
              PageMediaSizePtPcHelper::GetMsPageMediaSizeOptionName(true, false, m_oDictionary, koPrivate,
                                                                    nullptr, &eNamespace);
            }),
            E_POINTER);
  EXPECT_EQ(ThrownHr([&] {
              PageMediaSizePtPcHelper::GetMsPageMediaSizeOptionName(true, false, m_oDictionary, koPrivate,
                                                                    &csName, nullptr);
            }),
            E_POINTER);
  // A ticket is left as it was when the name fails.
  XmlRef<IXMLDOMDocument2> dom = Load(Ticket(""));
  PrintTicketXmlDocument oTicket(dom.get());
  const std::string kstrBefore = Xml(dom.get());
  // The overload without a dictionary has to fail in the same way, and before it touches the
  // document.
  EXPECT_EQ(ThrownHr([&] { PageMediaSizePtPcHelper::AddOrReplacePageMediaSize(oTicket, false, koPrivate); }),
            E_FAIL);
  EXPECT_EQ(Xml(dom.get()), kstrBefore);
}

TEST_F(PageMediaSizePtPcHelperTest, ASizeTheDictionaryCannotNameLeavesTheTicketsPageMediaSize) {
  XmlRef<IXMLDOMDocument2> dom = Load(Ticket(""));
  PrintTicketXmlDocument oTicket(dom.get());
  // Gives the ticket a page size first. On an empty ticket, a write that removes the old feature
  // before it fails would go unnoticed.
  ASSERT_EQ(
      PageMediaSizePtPcHelper::AddOrReplacePageMediaSize(
          oTicket, true, m_oDictionary, Form(256, 2159, 2794, DM::PAGE_SIZE_TYPE_MS_DEVICE_CAPABILITIES)),
      S_OK);
  const std::string kstrBefore = Xml(dom.get());
  // A4's size with Letter's value: reported, no name, refused before any change.
  EXPECT_EQ(ThrownHr([&] {
              // GetMsPageMediaSizeOptionName returns an empty name for this form without throwing.
              // The write has to turn that into E_INVALIDARG, or an option without a name would
              // end up in the ticket.
              PageMediaSizePtPcHelper::AddOrReplacePageMediaSize(
                  oTicket, false, m_oDictionary,
                  Form(9, 2100, 2970, DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER));
            }),
            E_INVALIDARG);
  EXPECT_EQ(CountReports(u"Failed to match dmPaperSize, 9, in PageSizeDictonary"), 1u);
  EXPECT_EQ(Xml(dom.get()), kstrBefore);
  EXPECT_VALID_PRINT_SCHEMA(dom.get());
}

TEST_F(PageMediaSizePtPcHelperTest,
       PageMediaSizeIsWrittenOnceWithTheScoredPropertiesAndInitialisersOfItsKind) {
  // The user-defined form puts its size in parameters: the scored properties refer to them and the
  // initialisers hold the values, 2159 * 100 = 215900. Named sizes and user forms hold the numbers
  // directly in the scored properties. The named case sets the PostScript flag too and still gets
  // the plain ISOA4 option, so the flag does not change a named size.
  const struct {
    const char* pszCase;
    _tag_FormsInfoRec oForm;
    bool fPostScript;
    const char* pszOption;
    std::vector<std::string> vRefs;    // scored property -> parameter
    std::vector<std::string> vInits;   // parameter = value
    std::vector<std::string> vValues;  // integer scored properties
  } kaCases[] = {
      {"PostScript custom",
       Form(256, 2159, 2794, DM::PAGE_SIZE_TYPE_MS_DEVICE_CAPABILITIES),
       true,
       "psk:PSCustomMediaSize",
       {"PSWidth", "PSHeight", "PSWidthOffset", "PSHeightOffset", "PSOrientation"},
       {"PageMediaSizePSWidth=215900", "PageMediaSizePSHeight=279400", "PageMediaSizePSWidthOffset=0",
        "PageMediaSizePSHeightOffset=0", "PageMediaSizePSOrientation=1"},
       {}},
      {"custom",
       Form(256, 2159, 2794, DM::PAGE_SIZE_TYPE_MS_DEVICE_CAPABILITIES),
       false,
       "psk:CustomMediaSize",
       {"MediaSizeWidth", "MediaSizeHeight"},
       {"PageMediaSizeMediaSizeWidth=215900", "PageMediaSizeMediaSizeHeight=279400"},
       {}},
      {"named",
       Form(9, 2100, 2970, DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4),
       true,
       "psk:ISOA4",
       {},
       {},
       {"MediaSizeWidth=210000", "MediaSizeHeight=297000"}},
      {"user form",
       Form(300, 2100, 2970, DM::PAGE_SIZE_TYPE_MS_CUSTOM),
       false,
       "vq:UserForm_300_2100x2970",
       {},
       {},
       {"MediaSizeWidth=210000", "MediaSizeHeight=297000"}},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    recordedreports::ClearReports();
    // The ticket declares the vq prefix, under which the user form's option is expected below.
    XmlRef<IXMLDOMDocument2> dom = Load(Ticket("", "vq"));
    PrintTicketXmlDocument oTicket(dom.get());
    // Written over another size and then again: one feature, one set.
    ASSERT_EQ(
        PageMediaSizePtPcHelper::AddOrReplacePageMediaSize(
            oTicket, true, m_oDictionary, Form(256, 1000, 1000, DM::PAGE_SIZE_TYPE_MS_DEVICE_CAPABILITIES)),
        S_OK);
    // The first round replaces the PostScript size written above, the second replaces the case's
    // own result. Both have to leave one feature with its own parameters.
    for (int i = 0; i < 2; ++i)
      ASSERT_EQ(PageMediaSizePtPcHelper::AddOrReplacePageMediaSize(oTicket, kroCase.fPostScript,
                                                                   m_oDictionary, kroCase.oForm),
                S_OK);
    // The message gives the size in microns. The preparing write logs 100000 x 100000, so it does
    // not match, and the two rounds of the loop make the expected count 2.
    const std::string kstrMessage = "===>XPS: Dm->PT(): Writing PageMediaSize as " +
                                    std::string(kroCase.pszOption) + " [" +
                                    std::to_string(kroCase.oForm.Size.cx * 100) + " x " +
                                    std::to_string(kroCase.oForm.Size.cy * 100) + "] from dmFormName=";
    EXPECT_EQ(CountReports(filtkittest::Utf16(kstrMessage).c_str()), 2u) << kstrMessage;
    const std::string kstrXml = Xml(dom.get());
    EXPECT_EQ(Count(kstrXml, "<psf:Feature name=\"psk:PageMediaSize\">"), 1u) << kstrXml;
    EXPECT_EQ(Count(kstrXml, "<psf:Option name=\"" + std::string(kroCase.pszOption) + "\">"), 1u) << kstrXml;
    // The totals catch leftovers that the searches by name below would miss. For a named size both
    // are 0, although the ticket held a PostScript size with its five parameters before.
    EXPECT_EQ(Count(kstrXml, "<psf:ParameterRef "), kroCase.vRefs.size()) << kstrXml;
    EXPECT_EQ(Count(kstrXml, "<psf:ParameterInit "), kroCase.vInits.size()) << kstrXml;
    // A parameter is named after its property with the feature's name in front: PSWidth refers to
    // PageMediaSizePSWidth.
    for (const std::string& krRef : kroCase.vRefs) {
      const std::string kstrParameter = "PageMediaSize" + krRef;
      EXPECT_EQ(Count(kstrXml, "<psf:ScoredProperty name=\"psk:" + krRef +
                                   "\"><psf:ParameterRef name=\"psk:" + kstrParameter + "\"/>"),
                1u)
          << krRef;
    }
    // The text before the equals sign is the parameter and the text after it the value. Matching
    // the whole element ties the value to its own parameter and to the integer type.
    for (const std::string& krInit : kroCase.vInits) {
      const size_t at = krInit.find('=');
      EXPECT_EQ(Count(kstrXml, "<psf:ParameterInit name=\"psk:" + krInit.substr(0, at) +
                                   "\"><psf:Value xsi:type=\"xsd:integer\">" + krInit.substr(at + 1) +
                                   "</psf:Value>"),
                1u)
          << krInit;
    }
    // Same split as above, but here the value sits inside the scored property, with no parameter
    // between.
    for (const std::string& krValue : kroCase.vValues) {
      const size_t at = krValue.find('=');
      EXPECT_EQ(Count(kstrXml, "<psf:ScoredProperty name=\"psk:" + krValue.substr(0, at) +
                                   "\"><psf:Value xsi:type=\"xsd:integer\">" + krValue.substr(at + 1) +
                                   "</psf:Value>"),
                1u)
          << krValue;
    }
    EXPECT_VALID_PRINT_SCHEMA(dom.get());

    // Read back as the provider reads it.
    CXString csName, csPrefix;
    int iWidth = -1, iLength = -1;
    EXPECT_EQ(PageMediaSizePtPcHelper::GetPrintTicketPaperSizeInformation(oTicket, m_oDictionary, csName,
                                                                          csPrefix, iWidth, iLength),
              S_OK);
    // The prefix comes back with its colon, so the two strings joined give the option as it stands
    // in the ticket.
    EXPECT_EQ(Text(csPrefix) + Text(csName), kroCase.pszOption);
    // The size returns in microns for all four kinds, whether it was stored in the properties or
    // in parameter initialisers.
    EXPECT_EQ(iWidth, kroCase.oForm.Size.cx * 100);
    EXPECT_EQ(iLength, kroCase.oForm.Size.cy * 100);

    // Deleting has to take the initialisers along with the feature. Their names start with
    // PageMediaSize too, so one search for that text covers both.
    EXPECT_EQ(PageMediaSizePtPcHelper::DeletePageMediaSizeAndItsParameterInitsIfExist(oTicket), S_OK);
    const std::string kstrEmptied = Xml(dom.get());
    EXPECT_EQ(Count(kstrEmptied, "PageMediaSize"), 0u) << kstrEmptied;
  }
}

TEST_F(PageMediaSizePtPcHelperTest, ASizeIsReadFromATicketWhoseOptionHasNoName) {
  // Without an option name the size decides. 210000 x 297000 is found in the dictionary as ISOA4,
  // 123000 x 234000 is not and becomes CustomMediaSize, and the PostScript properties give
  // PSCustomMediaSize. The prefix stays empty in all of them. An option without a size still
  // returns S_OK with 0 x 0, so the result code alone does not tell that a size was found.
  const struct {
    const char* pszCase;
    std::string strBody;
    HRESULT hr;
    const char* pszName;
    const char* pszPrefix;
    int iWidth;
    int iLength;
  } kaCases[] = {
      {"no PageMediaSize", "", E_FAIL, "", "", 0, 0},
      {"a size the dictionary knows",
       "<psf:Feature name=\"psk:PageMediaSize\"><psf:Option>"
       "<psf:ScoredProperty name=\"psk:MediaSizeWidth\"><psf:Value "
       "xsi:type=\"xsd:integer\">210000</psf:Value>"
       "</psf:ScoredProperty><psf:ScoredProperty name=\"psk:MediaSizeHeight\"><psf:Value "
       "xsi:type=\"xsd:integer\">"
       "297000</psf:Value></psf:ScoredProperty></psf:Option></psf:Feature>",
       S_OK, "ISOA4", "", 210000, 297000},
      {"a size it does not know",
       "<psf:Feature name=\"psk:PageMediaSize\"><psf:Option>"
       "<psf:ScoredProperty name=\"psk:MediaSizeWidth\"><psf:Value "
       "xsi:type=\"xsd:integer\">123000</psf:Value>"
       "</psf:ScoredProperty><psf:ScoredProperty name=\"psk:MediaSizeHeight\"><psf:Value "
       "xsi:type=\"xsd:integer\">"
       "234000</psf:Value></psf:ScoredProperty></psf:Option></psf:Feature>",
       S_OK, "CustomMediaSize", "", 123000, 234000},
      {"PostScript sizes",
       "<psf:Feature name=\"psk:PageMediaSize\"><psf:Option>"
       "<psf:ScoredProperty name=\"psk:PSWidth\"><psf:Value xsi:type=\"xsd:integer\">100000</psf:Value>"
       "</psf:ScoredProperty><psf:ScoredProperty name=\"psk:PSHeight\"><psf:Value xsi:type=\"xsd:integer\">"
       "150000</psf:Value></psf:ScoredProperty></psf:Option></psf:Feature>",
       S_OK, "PSCustomMediaSize", "", 100000, 150000},
      {"no usable size", "<psf:Feature name=\"psk:PageMediaSize\"><psf:Option/></psf:Feature>", S_OK, "", "",
       0, 0},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    XmlRef<IXMLDOMDocument2> dom = Load(Ticket(kroCase.strBody, "vq"));
    PrintTicketXmlDocument oTicket(dom.get());
    // Stale text and -1 show that the outputs are reset even when the call fails, as with the
    // missing feature, where they end empty and 0.
    CXString csName(u"stale"), csPrefix(u"stale");
    int iWidth = -1, iLength = -1;
    EXPECT_EQ(PageMediaSizePtPcHelper::GetPrintTicketPaperSizeInformation(oTicket, m_oDictionary, csName,
                                                                          csPrefix, iWidth, iLength),
              kroCase.hr);
    EXPECT_EQ(Text(csName), kroCase.pszName);
    EXPECT_EQ(Text(csPrefix), kroCase.pszPrefix);
    EXPECT_EQ(iWidth, kroCase.iWidth);
    EXPECT_EQ(iLength, kroCase.iLength);
  }
  // A ticket object around no document fails with E_FAIL, the same answer as for a ticket without
  // the feature.
  PrintTicketXmlDocument oEmpty(nullptr);
  CXString csName, csPrefix;
  int iWidth = 0, iLength = 0;
  EXPECT_EQ(PageMediaSizePtPcHelper::GetPrintTicketPaperSizeInformation(oEmpty, m_oDictionary, csName,
                                                                        csPrefix, iWidth, iLength),
            E_FAIL);
}

TEST_F(PageMediaSizePtPcHelperTest, APrivateMediaTypeIsWrittenWithItsNonEmptyScoredPropertiesAndAutoSelect) {
  XmlRef<IXMLDOMDocument2> dom =
      Load(Ticket("<psf:Feature name=\"psk:PageInputBin\"><psf:Option name=\"psk:Manual\"/></psf:Feature>"
                  "<psf:Feature name=\"psk:PageMediaType\"><psf:Option name=\"psk:Plain\"/></psf:Feature>",
                  "vq"));
  PrintTicketXmlDocument oTicket(dom.get());
  // An entry without an option name is refused and the ticket keeps its features.
  const std::string kstrBefore = Xml(dom.get());
  // The name is left unset and the keyword flag is set, so the missing name is what the call
  // refuses.
  MediaTypeDataEntry oNameless;
  oNameless.m_bIsMsKeyword = true;
  EXPECT_EQ(ThrownHr([&] { PageMediaSizePtPcHelper::FixInputBinMediaType(oTicket, oNameless); }),
            E_INVALIDARG);
  EXPECT_EQ(Xml(dom.get()), kstrBefore);

  MediaTypeDataEntry oEntry;
  oEntry.m_strMsOptionName = u"HeavyBond";
  // Not a schema keyword, so the option is written under the ticket's own vq prefix instead of
  // psk.
  oEntry.m_bIsMsKeyword = false;
  // Three of the strings have content and become BackCoating, Material and Recycled. The two empty
  // ones and the null one must not leave a property behind.
  oEntry.SetScoredProperties(u"None", u"", u"Paper", nullptr, u"", u"False", 0);
  EXPECT_EQ(PageMediaSizePtPcHelper::FixInputBinMediaType(oTicket, oEntry), S_OK);
  const std::string kstrXml = Xml(dom.get());
  // The input bin is not part of the entry. Writing the media type also replaces the Manual bin
  // with AutoSelect.
  EXPECT_EQ(Count(kstrXml, "<psf:Feature name=\"psk:PageInputBin\"><psf:Option name=\"psk:AutoSelect\"/>"),
            1u)
      << kstrXml;
  EXPECT_EQ(Count(kstrXml, "psk:PageInputBin"), 1u);
  EXPECT_EQ(Count(kstrXml, "psk:Manual"), 0u);
  EXPECT_EQ(Count(kstrXml, "psk:Plain"), 0u);
  // The feature is matched in one piece from start to end, so a further property or another order
  // would fail as well.
  EXPECT_EQ(Count(kstrXml,
                  "<psf:Feature name=\"psk:PageMediaType\"><psf:Option name=\"vq:HeavyBond\">"
                  "<psf:ScoredProperty name=\"psk:BackCoating\"><psf:Value xsi:type=\"xsd:QName\">psk:None"
                  "</psf:Value></psf:ScoredProperty><psf:ScoredProperty name=\"psk:Material\">"
                  "<psf:Value xsi:type=\"xsd:QName\">psk:Paper</psf:Value></psf:ScoredProperty>"
                  "<psf:ScoredProperty name=\"psk:Recycled\"><psf:Value xsi:type=\"xsd:QName\">psk:False"
                  "</psf:Value></psf:ScoredProperty></psf:Option></psf:Feature>"),
            1u)
      << kstrXml;
  EXPECT_VALID_PRINT_SCHEMA(dom.get());
}

// ---- The forms list from the driver ----

// The driver's paper database: answers the count, writes at most the room
// it is given and grows by the given number of forms after each call.
struct PaperDriver {
  std::vector<_tag_FormsInfoRec> vForms;
  std::vector<DWORD> vGrowthAfterCall;  // forms added after call i
  std::vector<DWORD> vRooms;            // the room of each read, in records
  // Bends the count queries only. A read still answers the real number of forms, which lets a test
  // separate a bad count from a bad read.
  int iCountAnswer = 0;                 // not 0: the count queries' answer
  int calls = 0;

  static int Answer(void* pContext, LPCWSTR, LPCWSTR, WORD fwCapability, LPWSTR pOutput, DWORD cbOutput,
                    const DEVMODEW*) {
    // The context is the address given to the seam, so the driver has to outlive the calls made
    // through it.
    PaperDriver& ro = *static_cast<PaperDriver*>(pContext);
    if (fwCapability != 0xFFF5) return -1;
    // Taken before the growth below, so the caller learns of new forms only with its next call. A
    // read answers this full number even when fewer records fitted.
    const int iCount = pOutput == nullptr && ro.iCountAnswer != 0 ? ro.iCountAnswer : int(ro.vForms.size());
    if (pOutput != nullptr) {
      const size_t cRoom = cbOutput / sizeof(_tag_FormsInfoRec);
      ro.vRooms.push_back(DWORD(cRoom));
      // The copy is limited by the room and the answer is not. An answer larger than the room is
      // how the helper notices that forms are missing.
      const size_t cWritten = std::min(cRoom, ro.vForms.size());
      if (cWritten != 0) std::memcpy(pOutput, ro.vForms.data(), cWritten * sizeof(_tag_FormsInfoRec));
    }
    // Counts and reads share this number, so the growth entries alternate: 0 follows the first
    // count, 1 the first read, 2 the second count.
    const size_t iCall = size_t(ro.calls++);
    const DWORD dwGrowth = iCall < ro.vGrowthAfterCall.size() ? ro.vGrowthAfterCall[iCall] : 0;
    // The id and length follow from the position, so the added records differ from one another and
    // a misplaced one is found by the comparison in the test.
    for (DWORD i = 0; i < dwGrowth; ++i)
      ro.vForms.push_back(Form(WORD(1000 + ro.vForms.size()), 1000, LONG(1000 + ro.vForms.size()),
                               DM::PAGE_SIZE_TYPE_MS_CUSTOM));
    return iCount;
  }
};

class PaperDatabaseTest : public recordedreports::RecordingTest {
 protected:
  // The seam keeps its answer outside the fixture, so it is cleared before and after a test to
  // keep one test's driver out of the next.
  void SetUp() override {
    RecordingTest::SetUp();
    SpoolerSeamReset();
  }
  void TearDown() override { SpoolerSeamReset(); }
  // The lengths rise by one per form, so no two records are alike and their order can be checked.
  static PaperDriver DriverWith(size_t cForms) {
    PaperDriver o;
    for (size_t i = 0; i < cForms; ++i)
      o.vForms.push_back(Form(WORD(i + 1), 2000, LONG(2000 + i), DM::PAGE_SIZE_TYPE_MS_STANDARD));
    return o;
  }
  const plat::Identity m_oUser = plat::Identity::Account(u"filter-user", false);
};

TEST_F(PaperDatabaseTest, FormsAddedBetweenTheCountAndTheReadAreReadAgainAndNeverWrittenPastTheRoom) {
  const char16_t kszOverrun[] = u"dwNumEntries2 <= vInfoRects.capacity()";
  // The room is the count plus ten. With 5 forms it is 15, so ten more fit. Eleven more make the
  // read answer 16, which is over 15, and a new count gives room for 26. In the growing case the
  // counts 5, 16 and 46 give rooms of 15, 26 and 56, while the reads answer 16, 46 and 76. After
  // the third read the helper stops and returns the 56 that fitted. An empty database is still
  // read, with room for ten.
  const struct {
    const char* pszCase;
    size_t cForms;
    std::vector<DWORD> vGrowth;
    size_t cExpected;
    std::vector<DWORD> vRooms;
    size_t cOverrunReports;
  } kaCases[] = {
      {"steady", 5, {}, 5, {15}, 0},
      {"ten more fit", 5, {10}, 15, {15}, 0},
      {"eleven more: counted and read again", 5, {11}, 16, {15, 26}, 1},
      {"growing at every call: three reads, what fitted", 5, {11, 0, 30, 0, 30}, 56, {15, 26, 56}, 3},
      {"none", 0, {}, 0, {10}, 0},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    recordedreports::ClearReports();
    PaperDriver oDriver = DriverWith(kroCase.cForms);
    oDriver.vGrowthAfterCall = kroCase.vGrowth;
    // Set again in the loop because each case has its own driver, whose address goes with the
    // answer.
    SpoolerSeamSetDriverCapabilitiesAnswer(u"Queue", &PaperDriver::Answer, &oDriver);
    std::vector<_tag_FormsInfoRec> vForms;
    {
      // Covers just the read, as GetPaperInfoForAnXpsFilter expects the user's token to be on the
      // thread already.
      plat::Identity::ThreadScope oImpersonating(m_oUser);
      vForms = PageMediaSizePtPcHelper::GetPaperInfoForAnXpsFilter(CXString(u"Queue"));
    }
    // Has to stop the case on a mismatch, because the loop below indexes the driver's forms by
    // this size.
    ASSERT_EQ(vForms.size(), kroCase.cExpected);
    for (size_t i = 0; i < vForms.size(); ++i)
      ASSERT_EQ(0, std::memcmp(&vForms[i], &oDriver.vForms[i], sizeof(_tag_FormsInfoRec))) << i;
    // The list of rooms also fixes the number of reads: one when everything fitted, three at most
    // in these cases.
    EXPECT_EQ(oDriver.vRooms, kroCase.vRooms);
    EXPECT_EQ(CountReports(kszOverrun), kroCase.cOverrunReports);
    EXPECT_EQ(CountReports(u"failed for ODQ_DC_PAPER_DATABASE size!"), kroCase.cForms == 0 ? 1u : 0u);
  }
}

TEST_F(PaperDatabaseTest, WithoutTheUsersTokenOrWithAFailedCountTheListIsSafe) {
  PaperDriver oDriver = DriverWith(3);
  SpoolerSeamSetDriverCapabilitiesAnswer(u"Queue", &PaperDriver::Answer, &oDriver);
  // No identity is attached here. The helper reports it and returns an empty list before the
  // driver is called, which the call count of 0 confirms.
  EXPECT_TRUE(PageMediaSizePtPcHelper::GetPaperInfoForAnXpsFilter(CXString(u"Queue")).empty());
  EXPECT_EQ(CountReports(u"The user's token must be attached to the calling thread"), 1u);
  EXPECT_EQ(oDriver.calls, 0);

  // A count of -1 or 0x7FFFFFFF is not used to size the list. The room falls back to ten records,
  // and the read, which answers truthfully, still brings the three forms.
  const struct {
    const char* pszCase;
    int iCountAnswer;
    std::vector<DWORD> vRooms;
  } kaCases[] = {
      {"failed count", -1, {10}},
      {"a count no paper id could number", 0x7FFFFFFF, {10}},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    recordedreports::ClearReports();
    // The driver is shared by both cases, so the rooms of the first would otherwise stand in front
    // of the second's.
    oDriver.vRooms.clear();
    oDriver.iCountAnswer = kroCase.iCountAnswer;
    plat::Identity::ThreadScope oImpersonating(m_oUser);
    EXPECT_EQ(PageMediaSizePtPcHelper::GetPaperInfoForAnXpsFilter(CXString(u"Queue")).size(), 3u);
    EXPECT_EQ(oDriver.vRooms, kroCase.vRooms);
  }
  // An unknown printer: both calls fail, nothing is read.
  recordedreports::ClearReports();
  plat::Identity::ThreadScope oImpersonating(m_oUser);
  // The user's token is attached, so the empty list comes from the printer name, for which no
  // answer was set.
  EXPECT_TRUE(PageMediaSizePtPcHelper::GetPaperInfoForAnXpsFilter(CXString(u"Nobody")).empty());
  EXPECT_EQ(CountReports(u"failed for ODQ_DC_PAPER_DATABASE !"), 1u);
}

TEST_F(PaperDatabaseTest, TheFilteredListAttachesTheTokenForTheCallOnly) {
  PaperDriver oDriver;
  // Both are A4. The maker's form 1 wins over the platform's form 9 although it is listed second,
  // so a result of 1 alone shows that the list was filtered as well as read.
  oDriver.vForms = {Form(9, 2100, 2970, DM::PAGE_SIZE_TYPE_MS_STANDARD, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4),
                    Form(1, 2100, 2970, DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4)};
  SpoolerSeamSetDriverCapabilitiesAnswer(u"Queue", &PaperDriver::Answer, &oDriver);
  HANDLE hToken = nullptr;
  {
    plat::Identity::ThreadScope oImpersonating(m_oUser);
    // The token can be opened only while the thread acts as the user. The scope ends right after,
    // and the handle is what remains for the helper to use.
    ASSERT_TRUE(OpenThreadToken(GetCurrentThread(), TOKEN_ALL_ACCESS, TRUE, &hToken));
  }
  // Without this check, a thread that still acted as the user would make the test pass even if the
  // helper ignored the handle.
  ASSERT_FALSE(plat::Identity::IsThreadActingAsOther());
  EXPECT_EQ(Ids(PageMediaSizePtPcHelper::GetFilteredPaperInfoForAnXpsFilter(CXString(u"Queue"), hToken)),
            (std::vector<WORD>{1}));
  // The helper has to take the identity off again, or the code after the call would go on running
  // as the user.
  EXPECT_FALSE(plat::Identity::IsThreadActingAsOther());
  // Shows that the token was on the thread when the database was read, since the read reports its
  // absence.
  EXPECT_EQ(CountReports(u"The user's token must be attached"), 0u);
  // The handle stays the caller's after the call, so the test closes it.
  CloseHandle(hToken);
}

}  // namespace pagemediasizetest
