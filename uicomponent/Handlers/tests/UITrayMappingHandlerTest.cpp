/*
 * Runs a UITrayMappingHandler against printers added to a test spooler and checks which printers
 * and trays it offers as option values. TmRig installs the handler's own printer, attaches the
 * handler to a model and records the document-tray event through TmTrayListener. A typical test
 * adds further printers, calls Build, raises the event that lists the installed printers, chooses
 * one and reads the offered values back. The account is set for the whole process, so it has to be
 * right before a printer is added or the model is built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../testsupport/RecordedReports.h"
#include "../../../testsupport/TestPrinter.h"
#include "CapabilitiesNode.h"
#include "FeatureRef.h"
#include "EventId.h"
#include "EventNotification.h"
#include "HandlerTestModel.h"
#include "IObserver.h"
#include "Identity.h"
#include "OptionCapability.h"
#include "OptionWithState.h"
#include "Spooler.h"
#include "SpoolerFaultSeam.h"
#include "StringFeatureRef.h"
#include "UITrayMappingHandler.h"

namespace DM = DataModelIds;

using namespace handlertest;

namespace {

// What event 21168 carried, copied while it ran.
class TmTrayListener : public IObserver {
 public:
  // Other events are ignored. The counter adds up over the life of the listener, while the names
  // are replaced each time and so belong to the latest event.
  void ProcessNotification(const INotification& kro, unsigned int) override {
    const auto* p = dynamic_cast<const EventNotification*>(&kro);
    if (p == nullptr || p->GetEventId().GetEventEnum() != DM::EVENT_DRIVER_UI_UPDATE_DOCUMENT_TRAYS) return;
    ++m_nEvents;
    m_vNames.clear();
    // An entry is kept as its name, a slash and one character counted up from '0', so bin 3 gives
    // Lower/3. That is a digit for bins 0 to 9 only; the test with higher bin numbers compares
    // just the number of names.
    for (const DocumentTrayEntry& kr : *static_cast<const std::vector<DocumentTrayEntry>*>(p->GetParam()))
      m_vNames.push_back(recordedreports::Str(kr.csTrayName) + u"/" + std::u16string(1, char16_t(u'0' + kr.iBinNumber)));
  }
  int m_nEvents = 0;
  std::vector<std::u16string> m_vNames;
};

void TmAddPrinter(const char16_t* psz) {
  const HANDLE h = ordantest::AddTestPrinter(psz);
  ASSERT_NE(h, nullptr);
  // Closes the handle only; the printer stays installed for the test.
  ClosePrinter(h);
}

// The printers of the spooler are installed by an administrator; the model
// runs as the account the case asks.
class TmRig {
 public:
  explicit TmRig(bool fAdministrator = true) {
    // Installing the driver and the printer is done as administrator in any case. The account
    // under test is set afterwards but before the handler is created, so the handler never runs
    // under the installing account by mistake.
    plat::Identity::SetProcess(plat::Identity::Account(u"tester", true));
    EXPECT_TRUE(ordantest::AddTestPrinterDriver(u"Ordan Driver", u"C:\\D\\xTSTQ06Z.ppd", u"C:\\D\\libtoolbase.so"));
    m_hPrinter = ordantest::AddTestPrinter(u"This Printer");
    plat::Identity::SetProcess(plat::Identity::Account(u"tester", fAdministrator));
    m_apoHandler = std::make_unique<UITrayMappingHandler>(m_hPrinter);
  }
  ~TmRig() {
    // The handler was given the printer handle, so it goes before the handle is closed.
    m_apoHandler.reset();
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
  }
  TmRig(const TmRig&) = delete;
  TmRig& operator=(const TmRig&) = delete;
  // Kept apart from the constructor so that a test can install more printers or set their bins
  // before the model starts.
  DataModelManager& Build() {
    DataModelManager& ro = m_oModel.Build(
        [](SourceDataIntegratorInterfaces& r) {
          Supported(r, u"", {u"kvnd-driver-pdl"});
          NumOptions(r, u"kvnd-driver-pdl", {DM::VAL_DRIVER_PDL_PS}, DM::VAL_DRIVER_PDL_PS);
        },
        {m_apoHandler.get()});
    ro.RegisterObserver(m_oListener, EventId(DM::EVENT_DRIVER_UI_UPDATE_DOCUMENT_TRAYS), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
    return ro;
  }
  void Event(DM::EventEnum e) { m_oModel.Model().ProcessEvent(EventNotification(EventId(e), nullptr)); }
  std::vector<std::u16string> Options(const char16_t* psz) {
    std::vector<std::u16string> v;
    std::vector<ValueId> vValues;
    m_oModel.Model().GetCapabilitiesIntegrator().GetSupportedValues(Path(psz), vValues);
    for (const ValueId& kro : vValues) v.push_back(recordedreports::Str(kro.GetDisplayString()));
    return v;
  }
  // Reads the same values in the same order as Options, but as numbers, so the results of the two
  // can be matched by index.
  std::vector<int> Numbers(const char16_t* psz) {
    std::vector<int> v;
    std::vector<ValueId> vValues;
    m_oModel.Model().GetCapabilitiesIntegrator().GetSupportedValues(Path(psz), vValues);
    for (const ValueId& kro : vValues) v.push_back(Num(kro));
    return v;
  }
  // The value is set before the event is raised, so the handler finds the new choice when it is
  // told of it.
  void ChooseDocumentPrinter(const ValueId& kro) {
    m_oModel.Model().GetOptionFeature(Path(u"kvnd-priv-ui-tray-mapping-printer")).SetValue(kro, true, false);
    Event(DM::EVENT_DRIVER_UI_USER_CHANGED_DOCUMENT_PRINTER);
  }
  // A feature or node that does not exist counts as not disabled. A true result therefore also
  // shows that the feature is there, which a false one does not.
  bool Disabled(const char16_t* psz) {
    const OdqUniquePtr<FeatureRef> kapo = m_oModel.Model().GetFeature(Path(psz));
    if (!kapo) return false;
    const OdqUniquePtr<CapabilitiesNode> kapoNode = kapo->GetCapabilities();
    return kapoNode && kapoNode->GetInterpretedState().IsDisabled();
  }
  ValueId PrinterValue(const char16_t* psz) {
    return ValueId(Feat(u"kvnd-priv-ui-tray-mapping-printer"), CXString(psz));
  }

  HandlerModel m_oModel;
  HANDLE m_hPrinter = nullptr;
  std::unique_ptr<UITrayMappingHandler> m_apoHandler;
  TmTrayListener m_oListener;
};

// Builds the name block a driver returns for its bins: 24 characters per name with no separator,
// padded with nulls. Upper takes 5 characters and 19 nulls, and an empty name is 24 nulls, so the
// names after it stay in place.
std::u16string TmNames(std::initializer_list<const char16_t*> il) {
  std::u16string str;
  for (const char16_t* p : il) {
    std::u16string s = p;
    s.resize(24, u'\0');
    str += s;
  }
  return str;
}

}  // namespace

TEST(UITrayMappingHandler, TheOtherInstalledPrintersAreOfferedBeforeOther) {
  struct Case {
    const char* pszName;
    std::vector<const char16_t*> vpszOthers;
    std::vector<std::u16string> vExpected;
  } const kaCases[] = {
      {"no other printer", {}, {}},
      {"two others", {u"Alpha", u"Beta"}, {u"Alpha", u"Beta"}},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    TmRig o;
    plat::Identity::SetProcess(plat::Identity::Account(u"tester", true));
    for (const char16_t* p : k.vpszOthers) TmAddPrinter(p);
    o.Build();
    o.Event(DM::EVENT_DRIVER_UI_ADD_INSTALLED_PRINTERS);
    const std::vector<int> kvi = o.Numbers(u"kvnd-priv-ui-tray-mapping-printer");
    // Stops the test here if nothing is offered, because back and pop_back below need at least one
    // value. The last value has to be 10584, the entry for another printer, even when no other
    // printer is installed.
    ASSERT_FALSE(kvi.empty());
    EXPECT_EQ(kvi.back(), 10584);
    std::vector<std::u16string> v = o.Options(u"kvnd-priv-ui-tray-mapping-printer");
    v.pop_back();
    EXPECT_EQ(v, k.vExpected) << "this printer is never offered";
  }
}

// A bin is dropped if it is the form source (15) or has no name. Bins 1, 2, 3 with an empty second
// name leave Upper and Lower, and since that is more than one tray, 10586 (select all) is added
// before 10585 (manual entry). With one tray left there is no select all.
TEST(UITrayMappingHandler, TheDocumentPrintersUsableTraysBecomeItsOptions) {
  struct Case {
    const char* pszName;
    std::vector<WORD> vBins;
    std::u16string strNames;
    std::vector<std::u16string> vOptions;  // with the two fixed values by number
    std::vector<std::u16string> vEvent;
  };
  const Case kaCases[] = {
      {"one usable tray", {1, 15}, TmNames({u"Upper", u"Form Source"}), {u"Upper", u"10585"}, {u"Upper/1"}},
      {"two trays and select all", {1, 2, 3}, TmNames({u"Upper", u"", u"Lower"}), {u"Upper", u"Lower", u"10586", u"10585"},
       {u"Upper/1", u"Lower/3"}},
      {"only form-source bins", {15, 15}, TmNames({u"A", u"B"}), {u"10585"}, {}},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    TmRig o;
    plat::Identity::SetProcess(plat::Identity::Account(u"tester", true));
    TmAddPrinter(u"Document");
    // The bins have to be in the spooler before the printer is chosen, as that is when its trays
    // are turned into options.
    SpoolerSeamSetPrinterBins(u"Document", k.vBins.data(), k.strNames.c_str(), DWORD(k.vBins.size()), 0);
    o.Build();
    o.Event(DM::EVENT_DRIVER_UI_ADD_INSTALLED_PRINTERS);
    o.ChooseDocumentPrinter(o.PrinterValue(u"Document"));
    std::vector<std::u16string> v;
    const std::vector<int> kvi = o.Numbers(u"kvnd-priv-ui-tray-mapping-document-tray");
    const std::vector<std::u16string> kvNames = o.Options(u"kvnd-priv-ui-tray-mapping-document-tray");
    for (size_t i = 0; i < kvi.size(); ++i)
      v.push_back(kvi[i] == 10585 || kvi[i] == 10586 ? std::u16string(kvi[i] == 10585 ? u"10585" : u"10586") : kvNames[i]);
    EXPECT_EQ(v, k.vOptions);
    // The event comes even when just form-source bins were found; it then carries an empty list.
    EXPECT_EQ(o.m_oListener.m_nEvents, 1);
    EXPECT_EQ(o.m_oListener.m_vNames, k.vEvent);

    // Another printer: only the manual entry, no event; none: no options.
    o.ChooseDocumentPrinter(ValueId(DM::VAL_PRIV_UI_TRAY_MAPPING_PRINTER_OTHER));
    EXPECT_EQ(o.Numbers(u"kvnd-priv-ui-tray-mapping-document-tray"), std::vector<int>{10585});
    o.ChooseDocumentPrinter(ValueId(DM::VAL_UNSPECIFIED));
    EXPECT_TRUE(o.Numbers(u"kvnd-priv-ui-tray-mapping-document-tray").empty());
    // Still one: neither of the two later choices raised the event again.
    EXPECT_EQ(o.m_oListener.m_nEvents, 1);
  }
}

// Differs from a printer that has only form-source bins. That one still gets the manual entry and
// an event, while a printer with no bins at all gets a report and neither of the two.
TEST(UITrayMappingHandler, APrinterWithoutTraysIsReportedAndGetsNoOptions) {
  TmRig o;
  plat::Identity::SetProcess(plat::Identity::Account(u"tester", true));
  TmAddPrinter(u"Trayless");
  o.Build();
  o.Event(DM::EVENT_DRIVER_UI_ADD_INSTALLED_PRINTERS);
  // Clears what setting up may have reported, so the count below belongs to this choice alone.
  recordedreports::ClearReports();
  o.ChooseDocumentPrinter(o.PrinterValue(u"Trayless"));
  EXPECT_EQ(recordedreports::CountReports(u"No tray supported for this driver Trayless"), 1u);
  EXPECT_TRUE(o.Numbers(u"kvnd-priv-ui-tray-mapping-document-tray").empty());
  EXPECT_EQ(o.m_oListener.m_nEvents, 0);
}

TEST(UITrayMappingHandler, EventsBeforeTheModelIsKnownDoNothing) {
  UITrayMappingHandler o(nullptr);
  for (DM::EventEnum e : {DM::EVENT_DRIVER_UI_ADD_INSTALLED_PRINTERS, DM::EVENT_DRIVER_UI_USER_CHANGED_DOCUMENT_PRINTER,
                          DM::EVENT_DRIVER_UI_ADD_DEVICE_TRAYS})
    o.ProcessNotification(EventNotification(EventId(e), nullptr), 0);
  EXPECT_TRUE(o.getPrinterName().IsEmpty());
}

TEST(UITrayMappingHandler, DefaultsAndTheAccountDecideTheRules) {
  for (bool fAdministrator : {true, false}) {
    SCOPED_TRACE(fAdministrator);
    TmRig o(fAdministrator);
    DataModelManager& ro = o.Build();
    // Neither an event nor a choice has come yet, so this default and the printer name below are
    // set while the model is built.
    EXPECT_EQ(o.m_oModel.Option(u"kvnd-priv-ui-unsupported-trays-selection"), 10587);
    CXString cs;
    ro.GetStringFeature(Path(u"kvnd-priv-ui-printer-name")).GetValue(cs, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(recordedreports::Str(cs), u"This Printer");
    // The restricted set disables the page; the administrator's enables
    // the printer choice and holds the trays until a printer is chosen.
    EXPECT_EQ(o.Disabled(u"kvnd-priv-ui-tray-mapping-printer"), !fAdministrator);
    EXPECT_EQ(o.Disabled(u"kvnd-priv-ui-create-new-tray-mapping"), true);
    EXPECT_TRUE(o.Disabled(u"kvnd-priv-ui-tray-mapping-document-tray"));
    EXPECT_EQ(o.Disabled(u"kvnd-priv-ui-button-remove-tray-mapping"), true);
  }
}

TEST(UITrayMappingHandler, TrayNamesMakePrivateValuesOnlyUpToTheListsCap) {
  TmRig o;
  plat::Identity::SetProcess(plat::Identity::Account(u"tester", true));
  TmAddPrinter(u"Many Trays");
  // Five more than the cap, so the list has to be cut and the test does not pass just because
  // everything fits.
  const size_t kn = UITrayMappingHandler::kuiMaxNamesPerList + 5;
  std::vector<WORD> vBins;
  std::u16string strNames;
  for (size_t i = 0; i < kn; ++i) {
    // Numbers from 260 up lie beyond the predefined bins, so no tray is dropped as the form
    // source.
    vBins.push_back(static_cast<WORD>(260 + i));
    std::u16string s = u"Tray ";
    // Writes the number from its last digit, always inserting at index 5, so earlier digits move
    // right: 12 puts in 2, then 1 before it, and gives Tray 12. The names are thus all different.
    for (size_t n = i + 1; n > 0; n /= 10) s.insert(s.begin() + 5, static_cast<char16_t>(u'0' + n % 10));
    s.resize(24, u'\0');
    strNames += s;
  }
  SpoolerSeamSetPrinterBins(u"Many Trays", vBins.data(), strNames.c_str(), DWORD(kn), 0);
  o.Build();
  o.Event(DM::EVENT_DRIVER_UI_ADD_INSTALLED_PRINTERS);
  o.ChooseDocumentPrinter(o.PrinterValue(u"Many Trays"));
  const std::vector<int> kvi = o.Numbers(u"kvnd-priv-ui-tray-mapping-document-tray");
  // The cap counts tray names only; select all and manual entry come on top of it. The event's
  // list is cut at the same cap.
  ASSERT_EQ(kvi.size(), UITrayMappingHandler::kuiMaxNamesPerList + 2u);
  EXPECT_EQ(kvi[kvi.size() - 2], 10586);
  EXPECT_EQ(kvi.back(), 10585);
  EXPECT_EQ(o.m_oListener.m_vNames.size(), UITrayMappingHandler::kuiMaxNamesPerList);
}

TEST(UITrayMappingHandler, TheDeviceTraysComeFromThePclSourcesWhenTheyAreSupported) {
  for (bool fPcl : {true, false}) {
    SCOPED_TRACE(fPcl);
    HandlerModel oModel;
    UITrayMappingHandler oHandler(nullptr);
    oModel.Build(
        [fPcl](SourceDataIntegratorInterfaces& ro) {
          Supported(ro, u"", {u"input-trays-col", u"pcl-paper-source-col"});
          Supported(ro, u"input-trays-col", {u"tray-name"});
          // Declared in both passes, so the first pass shows that the PCL sources win over the
          // tray names and are not mixed with them: 7123 to 7125 are offered, and 7121 and 7122
          // are not.
          NumOptions(ro, u"input-trays-col/tray-name", {DM::VAL_MEDIA_2, DM::VAL_MEDIA_3}, 0);
          if (fPcl) {
            Supported(ro, u"pcl-paper-source-col", {u"paper-source-number"});
            NumOptions(ro, u"pcl-paper-source-col/paper-source-number",
                       {DM::VAL_MEDIA_4, DM::VAL_MEDIA_5, DM::VAL_MEDIA_6}, 0);
          } else {
            // The list was declared above for both passes, so it has to be taken out again here to
            // make the handler fall back to the tray names.
            ro.GetCapabilitiesIntegrator().RemoveFeatureCapability(Path(u"pcl-paper-source-col"));
          }
        },
        {&oHandler});
    oModel.Model().ProcessEvent(EventNotification(EventId(DM::EVENT_DRIVER_UI_ADD_DEVICE_TRAYS), nullptr));
    std::vector<ValueId> v;
    oModel.Model().GetCapabilitiesIntegrator().GetSupportedValues(Path(u"kvnd-priv-ui-tray-mapping-device-tray"), v);
    std::vector<int> vi;
    for (const ValueId& kro : v) vi.push_back(Num(kro));
    EXPECT_EQ(vi, fPcl ? (std::vector<int>{7123, 7124, 7125}) : (std::vector<int>{7121, 7122}));
  }
}
