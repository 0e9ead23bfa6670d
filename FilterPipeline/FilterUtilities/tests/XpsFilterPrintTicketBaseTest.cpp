// The filter print ticket's base: the scope a feature is searched from, the
// search down to the user default, the settings from the most specific
// DEVMODE snapshot, the change counter and the getters' status convention.
#include <gtest/gtest.h>

#include "Bstr.h"
#include "DataModelIds.h"
#include "FilterTicketTestSupport.h"
#include "OrdanComException.h"
#include "RecordedReports.h"
#include "XpsFilterPrintTicketBase.h"

// A named name space: the unity batch joins this file with others.
namespace xpsfilterticketbasetest {

using filterticket::DevmodeWithSettings;
using filterticket::TicketWithDevmode;
using recordedreports::CountReports;
using Base = XpsFilterPrintTicketBase;

constexpr HRESULT kNotFound = HRESULT_FROM_WIN32(ERROR_NOT_FOUND);

// Opens the protected status helper and the change counter to the tests without changing
// behaviour.
class BasePeer : public XpsFilterPrintTicketBase {
 public:
  using XpsFilterPrintTicketBase::DoStandardStatusReturnProcessing;
  const PtChangeCounter& Counter() const { return m_PtChangeCounter; }
};

XmlRef<IXMLDOMDocument2> TicketOf(const std::string& body) { return filtkittest::Load(filtkittest::Ticket(body)); }

// The feature gets the psk prefix here but the option is used as given, so that a test can leave
// its prefix out and provoke a failing query.
std::string FeatureXml(const std::string& feature, const std::string& option) {
  return "<psf:Feature name=\"psk:" + feature + "\"><psf:Option name=\"" + option + "\"/></psf:Feature>";
}

// Returns -1 for an absent feature, so this helper cannot tell a stored -1 from a missing value.
LONG IntegerOf(const AttributeBytesIndexedList& list, LONG lFeature) {
  bool fFound = false;
  const LONG lValue = list.GetIntegerValue(AttributeBytesFeatureId(lFeature), &fFound);
  return fFound ? lValue : -1;
}

// The option a search finds, or "" with its result.
std::pair<HRESULT, std::string> Search(Base& ticket, const char16_t* feature) {
  BSTR option = nullptr, prefix = nullptr;
  const HRESULT hr = ticket.XpsFilterGetFeatureOption(feature, &option, &prefix);
  // The strings are joined with nothing between them, so the colon in a result such as
  // "psk:Landscape" comes from the getter. Both strings are freed whatever the result was.
  std::string text = option != nullptr ? filtkittest::Utf8(prefix) + filtkittest::Utf8(option) : std::string();
  SysFreeString(option);
  SysFreeString(prefix);
  return {hr, text};
}

class XpsFilterPrintTicketBaseTest : public recordedreports::RecordingTest {};

// The scope follows from how the name begins, and whatever begins with neither Page nor Document
// belongs to the job. "psk:PageMediaSize" is therefore a job feature: callers must pass names
// without the namespace prefix.
TEST_F(XpsFilterPrintTicketBaseTest, MapsScopesAndFeatureNames) {
  const struct {
    const char16_t* name;
    Base::EFilterPtScope scope;
  } names[] = {
      {u"PageOrientation", Base::eFilterPtPage},
      {u"JobDuplexAllDocumentsContiguously", Base::eFilterPtJob},
      {u"DocumentCollate", Base::eFilterPtDocument},
      {u"psk:PageMediaSize", Base::eFilterPtJob},
      {u"xPageOrientation", Base::eFilterPtJob},
      {u"", Base::eFilterPtJob},
  };
  for (const auto& n : names) EXPECT_EQ(Base::GetFeatureScopeFromName(CXString(n.name)), n.scope);
  EXPECT_EQ(Base::MsEPrintTicketScopeToEFilterPtScope(kPTPageScope), Base::eFilterPtPage);
  EXPECT_EQ(Base::MsEPrintTicketScopeToEFilterPtScope(kPTDocumentScope), Base::eFilterPtDocument);
  EXPECT_EQ(Base::MsEPrintTicketScopeToEFilterPtScope(kPTJobScope), Base::eFilterPtJob);
  // 7 is outside the enumeration, and such a value falls back to the user default scope.
  EXPECT_EQ(Base::MsEPrintTicketScopeToEFilterPtScope(static_cast<EPrintTicketScope>(7)), Base::eFilterPtUserDefault);
}

// A new counter reads -1, and the first Increment brings it to 0, so 0 already means initialized.
// Two counters that were never incremented compare as equal.
TEST_F(XpsFilterPrintTicketBaseTest, ChangeCounterStartsUninitialised) {
  Base::PtChangeCounter a, b;
  EXPECT_FALSE(a.IsInitialized());
  EXPECT_EQ(a.Get(), -1);
  EXPECT_TRUE(a == b);
  a.Increment();
  EXPECT_TRUE(a.IsInitialized());
  EXPECT_EQ(a.Get(), 0);
  EXPECT_TRUE(a != b);
  b = a;
  EXPECT_TRUE(a == b);
  b.Set(41);
  b.Increment();
  EXPECT_EQ(b.Get(), 42);
  b.Reset();
  EXPECT_FALSE(b.IsInitialized());

  BasePeer ticket;
  EXPECT_FALSE(ticket.Counter().IsInitialized());
  XmlRef<IXMLDOMDocument2> dom = TicketOf("");
  // Three calls take the counter from -1 through 0 and 1 to 2, so each successful Initialize
  // counts once, even with the same document.
  for (int i = 0; i < 3; ++i) ticket.Initialize(kPTJobScope, dom.get(), nullptr, nullptr, nullptr, nullptr, CXString(u"P"), nullptr);
  EXPECT_EQ(ticket.Counter().Get(), 2);
}

// A search starts at the slot of the feature's own scope and moves towards the user default until
// a ticket answers. A slot that fails or lacks the feature does not end the search.
TEST_F(XpsFilterPrintTicketBaseTest, SearchesFromTheFeaturesScopeDownToTheDefault) {
  XmlRef<IXMLDOMDocument2> def = TicketOf(FeatureXml("PageOrientation", "psk:Portrait") +
                                          FeatureXml("JobDuplexAllDocumentsContiguously", "psk:OneSided"));
  XmlRef<IXMLDOMDocument2> job = TicketOf(FeatureXml("PageOrientation", "psk:Landscape"));
  XmlRef<IXMLDOMDocument2> doc = TicketOf(FeatureXml("DocumentCollate", "psk:Collated"));
  // An option name without a prefix makes the query fail.
  XmlRef<IXMLDOMDocument2> page = TicketOf(FeatureXml("PageOrientation", "Broken") +
                                           FeatureXml("JobDuplexAllDocumentsContiguously", "psk:TwoSidedLongEdge"));
  Base ticket;
  EXPECT_EQ(Search(ticket, u"PageOrientation"), std::make_pair(kNotFound, std::string())) << "every slot empty";

  // The tickets are passed in the order default, job, document, page.
  ticket.Initialize(kPTPageScope, def.get(), job.get(), doc.get(), page.get(), nullptr, CXString(u"P"), nullptr);
  EXPECT_EQ(Search(ticket, u"PageOrientation"), std::make_pair(S_OK, std::string("psk:Landscape")))
      << "the page ticket fails, the document lacks it, the job answers";
  // The page ticket says TwoSidedLongEdge, but the search begins at the job ticket. That one lacks
  // the feature, so the default's OneSided is the answer.
  EXPECT_EQ(Search(ticket, u"JobDuplexAllDocumentsContiguously"), std::make_pair(S_OK, std::string("psk:OneSided")))
      << "a job feature never looks at page or document";
  EXPECT_EQ(Search(ticket, u"DocumentCollate"), std::make_pair(S_OK, std::string("psk:Collated")));
  EXPECT_EQ(Search(ticket, u"PageMediaSize").first, kNotFound);

  // A null default is reported, yet Initialize goes on and the object can be used with the tickets
  // it has.
  ticket.Initialize(kPTPageScope, nullptr, nullptr, nullptr, page.get(), nullptr, CXString(u"P"), nullptr);
  EXPECT_EQ(CountReports(u"User's default PrintTicket is NULL. This should never occur."), 1u);
  // The page ticket is the only one left and its query fails. That failure is returned in place of
  // "not found", so a caller can tell a bad ticket from an absent feature.
  EXPECT_EQ(Search(ticket, u"PageOrientation").first, E_FAIL) << "the last failure";
  // A document feature does not look at the page ticket, so the broken option there has no effect.
  EXPECT_EQ(Search(ticket, u"DocumentCollate").first, kNotFound);

  XmlRef<IXMLDOMDocument2> scored = TicketOf(
      "<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:ISOA4\"><psf:ScoredProperty "
      "name=\"psk:MediaSizeWidth\"><psf:Value xsi:type=\"xsd:integer\">210000</psf:Value></psf:ScoredProperty>"
      "</psf:Option></psf:Feature>");
  ticket.Initialize(kPTPageScope, scored.get(), nullptr, nullptr, nullptr, nullptr, CXString(u"P"), nullptr);
  INT iWidth = 0;
  EXPECT_EQ(ticket.XpsFilterGetScoredPropertyValue(u"PageMediaSize", u"MediaSizeWidth", &iWidth), S_OK);
  // The value is in micrometres: 210000 is the 210 mm width of A4.
  EXPECT_EQ(iWidth, 210000);
  // A missing property inside a feature that exists gives the same result as a missing feature.
  EXPECT_EQ(ticket.XpsFilterGetScoredPropertyValue(u"PageMediaSize", u"MediaSizeHeight", &iWidth), kNotFound);
}

TEST_F(XpsFilterPrintTicketBaseTest, SettingsComeFromTheMostSpecificSnapshotAndRebuildAfterInitialize) {
  // The value tells the snapshots apart: reading 1 means that the default ticket was used, and 2
  // the document ticket.
  XmlRef<IXMLDOMDocument2> def = TicketWithDevmode(DevmodeWithSettings({{18, 1}}).bytes);
  XmlRef<IXMLDOMDocument2> doc = TicketWithDevmode(DevmodeWithSettings({{18, 2}}).bytes);
  XmlRef<IXMLDOMDocument2> plain = TicketOf("");
  const struct {
    EPrintTicketScope scope;
    IXMLDOMDocument2* document;
    LONG expected;
  } cases[] = {
      {kPTJobScope, doc.get(), 1},       // the document ticket lies below the job scope
      {kPTDocumentScope, doc.get(), 2},
      {kPTPageScope, doc.get(), 2},
      {kPTPageScope, plain.get(), 1},    // only the default carries one
  };
  for (const auto& c : cases) {
    Base ticket;
    // The job and page tickets carry no snapshot, so they are passed over in favour of the next
    // less specific one. A ticket more specific than the given scope is not consulted.
    ticket.Initialize(c.scope, def.get(), plain.get(), c.document, plain.get(), nullptr, CXString(u"P"), nullptr);
    EXPECT_EQ(IntegerOf(ticket.GetAttributeBytesIndexedListRef(), DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE),
              c.expected);
  }

  Base ticket;
  EXPECT_TRUE(ticket.GetAttributeBytesIndexedListRef().IsEmpty()) << "before any Initialize";
  ticket.Initialize(kPTPageScope, plain.get(), nullptr, nullptr, nullptr, nullptr, CXString(u"P"), nullptr);
  EXPECT_TRUE(ticket.GetAttributeBytesIndexedListRef().IsEmpty()) << "no ticket carries settings";
  ticket.Initialize(kPTPageScope, def.get(), nullptr, nullptr, nullptr, nullptr, CXString(u"P"), nullptr);
  // The reference leads into the ticket's own list. Writing 7 through it marks the list, so the
  // next call shows whether the getter built it anew.
  AttributeBytesIndexedList& list = ticket.GetAttributeBytesIndexedListRef();
  list.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE), AttributeBytesIntegerValue(7));
  EXPECT_EQ(IntegerOf(static_cast<const Base&>(ticket).GetAttributeBytesIndexedListRef(),
                      DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE),
            7)
      << "not rebuilt";
  // Changes made through the reference last only until the next Initialize, even when the tickets
  // are the same.
  ticket.Initialize(kPTPageScope, def.get(), nullptr, nullptr, nullptr, nullptr, CXString(u"P"), nullptr);
  EXPECT_EQ(IntegerOf(ticket.GetAttributeBytesIndexedListRef(), DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE),
            1)
      << "the same tickets, rebuilt";
  // Here the object has already had a snapshot, and without a new one it falls back on that. The
  // same ticket on a new object gave an empty list above, so the result depends on the object's
  // history.
  ticket.Initialize(kPTPageScope, plain.get(), nullptr, nullptr, nullptr, nullptr, CXString(u"P"), nullptr);
  EXPECT_EQ(IntegerOf(ticket.GetAttributeBytesIndexedListRef(), DataModelIds::FEAT_MS_INTERNAL_DITHER_TYPE),
            1)
      << "no snapshot now: the previous DEVMODE";
}

TEST_F(XpsFilterPrintTicketBaseTest, HoldsItsTicketsNameAndToken) {
  XmlRef<IXMLDOMDocument2> def = TicketOf(""), job = TicketOf("");
  Base ticket;
  EXPECT_EQ(ticket.GetUserToken(), INVALID_HANDLE_VALUE);
  // Only the address of this variable matters: it acts as a handle that is stored and compared,
  // not used.
  int token = 0;
  ticket.Initialize(kPTDocumentScope, def.get(), job.get(), nullptr, nullptr, nullptr, CXString(u"Printer 1"), &token);
  EXPECT_EQ(ticket.GetUserToken(), &token);
  EXPECT_EQ(ticket.GetPrinterName().Compare(u"Printer 1"), 0);
  ASSERT_NE(ticket.GetCopyOfOriginalPrintTicketXmlDocumentPtr(Base::eFilterPtUserDefault), nullptr);
  // Despite the method's name, the wrapper holds the very document that was passed in. Later
  // changes to that document are visible through it.
  EXPECT_EQ(ticket.GetCopyOfOriginalPrintTicketXmlDocumentPtr(Base::eFilterPtJob)->GetDomDocPtr(), job.get());
  EXPECT_EQ(ticket.GetCopyOfOriginalPrintTicketXmlDocumentPtr(Base::eFilterPtPage), nullptr);
  // A scope outside the array gives null and a report, and no read past the end.
  EXPECT_EQ(ticket.GetCopyOfOriginalPrintTicketXmlDocumentPtr(static_cast<Base::EFilterPtScope>(5)), nullptr);
  EXPECT_EQ(CountReports(u"Array bounds overrun - bad value, 5, for EFilterPtScope"), 1u);
  // Any recognisable non-null address will do. It is compared but not dereferenced, and it shows
  // that the call returns S_OK without touching the output.
  WCHAR* pszUntouched = reinterpret_cast<WCHAR*>(&token);
  EXPECT_EQ(ticket.DebugDumpToBstr(&pszUntouched), S_OK);
  EXPECT_EQ(pszUntouched, reinterpret_cast<WCHAR*>(&token));
}

// Initialize takes effect completely or not at all: after the exception the counter, the printer
// name and the tickets are those of the earlier call.
TEST_F(XpsFilterPrintTicketBaseTest, ADocumentThatIsNoPrintTicketLeavesTheObjectAsItWas) {
  XmlRef<IXMLDOMDocument2> def = TicketOf(FeatureXml("PageOrientation", "psk:Landscape"));
  XmlRef<IXMLDOMDocument2> other = filtkittest::Load("<other/>");
  BasePeer ticket;
  ticket.Initialize(kPTPageScope, def.get(), nullptr, nullptr, nullptr, nullptr, CXString(u"P"), nullptr);
  bool fThrown = false;
  try {
    // The bad document is passed as the page ticket although the scope is the job, so a ticket
    // outside the scope in use is checked as well.
    ticket.Initialize(kPTJobScope, def.get(), nullptr, nullptr, other.get(), nullptr, CXString(u"Q"), nullptr);
  } catch (const OrdanComException&) {
    fThrown = true;
  }
  EXPECT_TRUE(fThrown);
  EXPECT_EQ(ticket.Counter().Get(), 0);
  EXPECT_EQ(ticket.GetPrinterName().Compare(u"P"), 0);
  EXPECT_EQ(Search(ticket, u"PageOrientation"), std::make_pair(S_OK, std::string("psk:Landscape")));
}

TEST_F(XpsFilterPrintTicketBaseTest, StatusConventionOfTheGetters) {
  // Per result: (found, status, returned) for each pointer combination.
  struct Row {
    HRESULT hr;
    bool bothFound;
    HRESULT bothStatus;
    HRESULT statusOnly;
    bool foundOnlyFound;
    HRESULT foundOnlyReturn;
  } rows[] = {
      {S_OK, true, S_OK, S_OK, true, S_OK},
      {S_FALSE, true, S_FALSE, S_FALSE, true, S_FALSE},
      {kNotFound, false, S_FALSE, kNotFound, false, S_OK},
      {E_FAIL, false, E_FAIL, E_FAIL, false, E_FAIL},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.hr);
    // Starts as the opposite of the expected value, so a helper that left the flag alone would
    // fail.
    bool fFound = !r.bothFound;
    // A value that none of the rows expects, for the same purpose.
    HRESULT hrStatus = 12345;
    // With both pointers the caller learns everything through them, so S_OK is returned. A missing
    // feature becomes found = false with the mild status S_FALSE.
    EXPECT_EQ(BasePeer::DoStandardStatusReturnProcessing(r.hr, &fFound, &hrStatus), S_OK);
    EXPECT_EQ(fFound, r.bothFound);
    EXPECT_EQ(hrStatus, r.bothStatus);
    hrStatus = 12345;
    // Without the flag the status must carry the news itself, so "not found" is passed on
    // unchanged.
    EXPECT_EQ(BasePeer::DoStandardStatusReturnProcessing(r.hr, nullptr, &hrStatus), S_OK);
    EXPECT_EQ(hrStatus, r.statusOnly);
    fFound = !r.foundOnlyFound;
    // With the flag alone, "not found" is fully told by false and S_OK is returned. Other failures
    // have no other way out and are returned.
    EXPECT_EQ(BasePeer::DoStandardStatusReturnProcessing(r.hr, &fFound, nullptr), r.foundOnlyReturn);
    EXPECT_EQ(fFound, r.foundOnlyFound);
    // With neither pointer the result comes back as it went in, and the caller has to act on it.
    EXPECT_EQ(BasePeer::DoStandardStatusReturnProcessing(r.hr, nullptr, nullptr), r.hr);
  }
}

}  // namespace xpsfilterticketbasetest
