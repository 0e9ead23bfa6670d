// The data-model manager: construction and teardown, start-up from data
// sources phase by phase, and the services it makes on first use.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../../Handlers/tests/ApplicationFeatureServicesDouble.h"
#include "AttributeBytesListTranslator.h"
#include "AttributeBytesRawList.h"
#include "AttributeValue.h"
#include "ByteBuffer.h"
#include "CapabilitiesManager.h"
#include "CbrServices.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "DefaultSettings.h"
#include "DvcfTranslator.h"
#include "EventId.h"
#include "EventNotification.h"
#include "ExceptionClasses.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeaturePolicies.h"
#include "FeatureRefComponents.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "IntegerValue.h"
#include "JtkfTranslator.h"
#include "ListOfFeaturesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OrdanAssert.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "RecordedReports.h"
#include "RequiredFeatureHandler.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SettingsInstanceId.h"
#include "SpecialPagesServices.h"
#include "StringFeatureRef.h"
#include "TestIds.h"

using namespace recordedreports;

namespace DM = DataModelIds;

// What the tests look at inside a manager.
class DataModelManagerTestAccess {
 public:
  // How many of the objects made on first use exist.
  static int MadeOnFirstUse(const DataModelManager& kro) {
    // Reads the smart pointers directly. Going through the manager's getters would create the very
    // objects being counted, so a new member made on first use needs its own line here, or a
    // manager that makes it too early would still count as 0.
    const bool kafMade[] = {
        kro.m_apoTransactionManager.get() != nullptr,
        kro.m_apoMediaHandler.get() != nullptr,
        kro.m_apoPrintWith.get() != nullptr,
        kro.m_apoSpecialPagesServices.get() != nullptr,
        kro.m_apoNamedPaperServices.get() != nullptr,
        kro.m_apoRequiredFeatureHandler.get() != nullptr,
        kro.m_apoSupportedFeatureNotificationManager.get() != nullptr,
        kro.m_apoCbrServices.get() != nullptr,
        kro.m_apoXmlConstraintServices.get() != nullptr,
        kro.m_apoCapabilitiesManager.get() != nullptr,
        kro.m_apoStatusFeatureManager.get() != nullptr,
        kro.m_apoConstraintEngine.get() != nullptr,
        kro.m_apoDefaultSettings.get() != nullptr,
        kro.m_apoCurrentSettings.get() != nullptr,
        kro.m_apoAttributeFilterCreator.get() != nullptr,
    };
    // Each entry is a plain bool, so counting the true ones gives the number of objects that
    // exist: 0 right after construction, if nothing was made early.
    return static_cast<int>(std::count(std::begin(kafMade), std::end(kafMade), true));
  }
  // Looks at the pointer without asking the manager for the engine, so the question itself cannot
  // bring the engine into being.
  static bool HasConstraintEngine(const DataModelManager& kro) {
    return kro.m_apoConstraintEngine.get() != nullptr;
  }
  // This and the next three accessors forward to the manager's own private getters, unlike the two
  // checks above. Calling them may therefore create what they return, so they do not belong before
  // a check that nothing has been made.
  static DefaultSettings& Defaults(DataModelManager& ro) { return ro.GetPrivateDefaultSettings(); }
  static const FeaturePolicies& Policies(DataModelManager& ro) { return ro.GetFeaturePoliciesRef(); }
  static Settings& Current(DataModelManager& ro) { return ro.GetCurrentSettingsRef(); }
  static CapabilitiesManager& Capabilities(DataModelManager& ro) { return ro.GetCapabilitiesManager(); }
};

namespace {

using ordantest::F;
// Names a feature with no enclosing context, which places it at the job level. A
// default-constructed SettingIdentifier, by contrast, names the job itself.
inline SettingIdentifier Top(int32_t n) { return SettingIdentifier(FeatureId(F(n))); }

// The application's binding calls, in order.
class ManagerRecordingApplicationServices : public portiontests::ApplicationFeatureServicesDouble {
 public:
  // Records which kind of call arrived and drops the pointers. The null return gives the manager
  // no tray handler to work with.
  TrayHandler* SetDatamodelServices(FeatureServices* pFeatureServices, CapabilitiesManager* pCapabilities,
                                    SourceDataIntegratorInterfaces* pIntegrator,
                                    DataModelFeatureServices* pDataModelFeatureServices) override {
    // An unbind is the call in which all four pointers are null; a call with even one of them set
    // is logged as a bind.
    const bool kfNone = pFeatureServices == nullptr && pCapabilities == nullptr && pIntegrator == nullptr &&
                        pDataModelFeatureServices == nullptr;
    vCalls.push_back(kfNone ? "unbind" : "bind");
    return nullptr;
  }
  void ResetCaches() override { vCalls.push_back("reset"); }
  std::vector<std::string> vCalls;
};

// Events and feature changes, as "event <n>" and "change <instance> <feature>".
class ManagerRecorder : public IObserver {
 public:
  // Keeps a reference to the caller's log, so the log has to be declared before the recorder and
  // outlive it.
  explicit ManagerRecorder(std::vector<std::string>& rvLog) : m_rvLog(rvLog) {}
  // Sorts by dynamic type: an event is logged by number, a bundle is opened and its members are
  // logged one by one, and anything else is tried as a single feature change. Bundled and single
  // changes thus look the same in the log.
  void ProcessNotification(const INotification& kroNotification, unsigned int) override {
    if (const auto* kpEvent = dynamic_cast<const EventNotification*>(&kroNotification)) {
      m_rvLog.push_back("event " + std::to_string(kpEvent->GetEventId().GetEventEnum()));
    } else if (const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification)) {
      // The iterator advances in GetNext, so the loop header has no step of its own. Entries keep
      // the order the bundle gives them.
      for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();)
        Add(it.GetNext());
    } else {
      Add(kroNotification);
    }
  }

 private:
  void Add(const INotification& kroNotification) {
    // Uses a pointer cast so that a notification of another kind yields null and is skipped, where
    // a reference cast would throw.
    const auto* kpChange = dynamic_cast<const FeatureChangeNotification*>(&kroNotification);
    if (kpChange == nullptr) return;
    // Writes the settings instance and the innermost feature, without the context around it.
    // Setting copies in the current settings, for example, gives "change 23002 43".
    m_rvLog.push_back("change " + std::to_string(kpChange->GetSettingsInstanceId().GetSettingsEnum()) + " " +
                      std::to_string(kpChange->GetSettingIdWithContext().GetLeafFeatureEnum()));
  }
  std::vector<std::string>& m_rvLog;
};

// A data source that logs "<name>:<operation>" for each call, and lets a
// test act in each phase.
class RecordingSource : public DataSource {
 public:
  // The log is shared by reference: several sources write to one vector, which is what lets a test
  // compare the order of calls across sources as well as within one.
  RecordingSource(std::string sName, std::vector<std::string>& rvLog)
      : m_sName(std::move(sName)), m_rvLog(rvLog) {}

  // Appends after whatever the list already holds and keeps the order of vpoProvides, so the order
  // a test lists its sources in is the order the manager receives.
  void ProvideAdditionalDataSourceObjects(std::vector<DataSource*>& rvpoAdditional) override {
    Log("provide");
    rvpoAdditional.insert(rvpoAdditional.end(), vpoProvides.begin(), vpoProvides.end());
  }
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) override { Log("register"); }
  void SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(
      SourceDataIntegratorInterfaces&) override {
    Log("save");
  }
  // Logs before running the hook. When the hook throws, the entry is already there, so a test can
  // tell that the phase reached this source.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegrator) override {
    Log("integrate");
    // Calling an empty std::function throws std::bad_function_call, so the hook is tested first; a
    // source without one just logs the phase.
    if (fnIntegrate) fnIntegrate(roIntegrator);
  }
  void UnregisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) override { Log("unregister"); }
  // The hook here is the place for a test to attach observers, because this phase runs over the
  // sources before any of them gets UpdateCurrentSettings.
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObservers) override {
    Log("register-current");
    if (fnRegisterCurrent) fnRegisterCurrent(roObservers);
  }
  void SaveFeatureServicesReferenceForUpgradeHandling(FeatureServices&) override { Log("save-services"); }
  // Runs after the registration phase for current settings, so a change made in this hook can
  // reach an observer attached there.
  void UpdateCurrentSettings(FeatureServices& roServices) override {
    Log("update");
    if (fnUpdate) fnUpdate(roServices);
  }
  void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces&) override {
    Log("unregister-current");
  }

  // Plain pointers that own nothing. The tests point them at sources on their own stack, which
  // have to live through the whole PopulateFromSourceData call.
  std::vector<DataSource*> vpoProvides;
  // The three hooks are optional and may be set at any time before the manager is populated.
  // Setting one again replaces the earlier function.
  std::function<void(SourceDataIntegratorInterfaces&)> fnIntegrate;
  std::function<void(DataModelObserverInterfaces&)> fnRegisterCurrent;
  std::function<void(FeatureServices&)> fnUpdate;

 private:
  // Gives entries such as "A:integrate". The colon lets a test pick out one source by a prefix
  // such as "4:".
  void Log(const char* kpszOperation) { m_rvLog.push_back(m_sName + ":" + kpszOperation); }
  std::string m_sName;
  std::vector<std::string>& m_rvLog;
};

// The entries of the log that begin with the prefix.
std::vector<std::string> Matching(const std::vector<std::string>& krvLog, const std::string& ksPrefix) {
  // Copies the matching entries in their original order. An entry shorter than the prefix compares
  // unequal and is left out, and an empty prefix would match everything.
  std::vector<std::string> v;
  for (const std::string& s : krvLog)
    if (s.compare(0, ksPrefix.size(), ksPrefix) == 0) v.push_back(s);
  return v;
}

// Dereferencing inside typeid yields the class of the actual object instead of DataSource. The
// pointer must not be null, since typeid would then throw std::bad_typeid.
std::string ClassOf(const DataSource* kpo) {
  return Narrow(Str(OrdanUtilities::GetReadableTypeName(typeid(*kpo))));
}

// Supplies the product data, the string loader and a shared call log. The managers are locals of
// the test bodies, so they are destroyed before the loader they were given.
class DataModelManagerTest : public RecordingTest {
 protected:
  // The defaults give a document model with no application services and with constraints on. A
  // test passes only the arguments it is about.
  std::unique_ptr<DataModelManager> Make(DM::DataModelModeEnum eMode = DM::DM_MODE_DOCUMENT,
                                         ApplicationFeatureServicesBase* pApplication = nullptr,
                                         bool fNoConstraints = false) {
    return std::make_unique<DataModelManager>(eMode, CXString(u"C:\\Data\\Files"), m_oLoader, pApplication,
                                              false, fNoConstraints);
  }

  // The order of these two members matters: m_oLoader is constructed from m_oProductData, and
  // members are initialised in order of declaration.
  ProductData m_oProductData;
  ProductStringLoader m_oLoader{m_oProductData};
  std::vector<std::string> m_vLog;
};

// Creates and destroys a manager without populating it, so what is seen comes from the constructor
// and destructor alone.
TEST_F(DataModelManagerTest, UnpopulatedManagerMakesNothingAndUnbindsTheApplicationOnce) {
  // Declared outside the inner scope because the manager calls it during its destruction and the
  // log is read after that.
  ManagerRecordingApplicationServices oApplication;
  {
    std::unique_ptr<DataModelManager> apoManager = Make(DM::DM_MODE_DOCUMENT, &oApplication);
    EXPECT_EQ(DataModelManagerTestAccess::MadeOnFirstUse(*apoManager), 0);
  }
  // Compares the whole log: one unbind and nothing else, so there was no bind and no cache reset
  // for a manager that was never populated.
  EXPECT_EQ(oApplication.vCalls, std::vector<std::string>{"unbind"});
  // Without application services the teardown calls nothing.
  EXPECT_NO_THROW(Make(DM::DM_MODE_DEVICE, nullptr).reset());
}

// Checks that construction with the combined mode reports twice, once as a message and once as a
// failed condition, and that the manager still keeps the mode it was given.
TEST_F(DataModelManagerTest, ModeAndPathAreTheConstructorsAndOnlyTheCombinedModeIsReported) {
  const struct {
    DM::DataModelModeEnum eMode;
    size_t cReports;
  } kCases[] = {{DM::DM_MODE_DOCUMENT, 0}, {DM::DM_MODE_DEVICE, 0}, {DM::DM_MODE_DOC_AND_DEVICE, 1}};
  for (const auto& kc : kCases) {
    SCOPED_TRACE(kc.eMode);
    // Reports accumulate, so each case starts from none; the counts below then belong to this one
    // constructor call.
    ClearReports();
    std::unique_ptr<DataModelManager> apoManager = Make(kc.eMode);
    EXPECT_EQ(CountReports(u"Not expecting to instantiate the DataModel with DM_MODE_DOC_AND_DEVICE!"),
              kc.cReports);
    EXPECT_EQ(CountReports(u"(DataModelIds::DM_MODE_DOC_AND_DEVICE != m_eDataModelMode)"), kc.cReports);
    EXPECT_EQ(apoManager->GetDataModelMode(), kc.eMode);
  }
}

// Gives both managers the same capabilities and the same default, changes one, and reads both
// back. A shared store would show the 7 in the second manager too.
TEST_F(DataModelManagerTest, TwoManagersGiveTwoFeatureServicesThatDoNotShareSettings) {
  // Declares copies supported, with a range of 1 to 999, and then sets the default to 1. Both this
  // default and the later 7 lie in the range, so neither gives constraints a reason to change it.
  auto Integrate = [](SourceDataIntegratorInterfaces& roIntegrator) {
    ICapabilitiesIntegrator& roCapabilities = roIntegrator.GetCapabilitiesIntegrator();
    roCapabilities.AddSupportedFeatureCapability(SettingIdentifier(), FeatureId(DataModelIds::FEAT_COPIES), true);
    roCapabilities.AddIntegerRangeCapability(Top(DM::FEAT_COPIES), 1, 999);
    roIntegrator.GetDefaultSettings().GetIntegerFeature(FeatureId(DataModelIds::FEAT_COPIES)).SetValue(1);
  };
  std::unique_ptr<DataModelManager> apoFirst = Make();
  std::unique_ptr<DataModelManager> apoSecond = Make();
  RecordingSource oFirst("first", m_vLog), oSecond("second", m_vLog);
  oFirst.fnIntegrate = Integrate;
  oSecond.fnIntegrate = Integrate;
  std::vector<DataSource*> vpoFirst{&oFirst}, vpoSecond{&oSecond};
  apoFirst->PopulateFromSourceData(vpoFirst, false);
  apoSecond->PopulateFromSourceData(vpoSecond, false);

  FeatureServices& roFirst = apoFirst->GetFeatureServices();
  FeatureServices& roSecond = apoSecond->GetFeatureServices();
  EXPECT_NE(&roFirst, &roSecond);
  // Alters only the first manager; the second must still answer with the default 1 from
  // integration.
  apoFirst->GetIntegerFeature(Top(DM::FEAT_COPIES)).SetValue(7);
  int iFirst = 0, iSecond = 0;
  ASSERT_TRUE(apoFirst->GetIntegerFeature(Top(DM::FEAT_COPIES)).GetValue(iFirst, DM::E_UNSUPPORTED_OK));
  ASSERT_TRUE(apoSecond->GetIntegerFeature(Top(DM::FEAT_COPIES)).GetValue(iSecond, DM::E_UNSUPPORTED_OK));
  EXPECT_EQ(iFirst, 7);
  EXPECT_EQ(iSecond, 1);
}

// The list goes in empty and is filled through the reference, so afterwards it shows which sources
// took part and in which order.
TEST_F(DataModelManagerTest, BuiltInSourcesComeFirstInTheirOrderThenTrackerAndUpgradeHandler) {
  std::unique_ptr<DataModelManager> apoManager = Make();
  std::vector<DataSource*> vpoSources;
  apoManager->PopulateFromSourceData(vpoSources, true);
  const std::vector<std::string> kvExpected = {"JobTypeHandler",
                                               "Lumora9340DefaultGlinterModelHandler",
                                               "ZevOzePasscodeHandler",
                                               "DFAFinisherProfileHandler",
                                               "PerfectBindingHandler",
                                               "PrintWith",
                                               "MediaHandler",
                                               "MediaWeightHandler",
                                               "SpecialPagesDataSource",
                                               "PrintJtkfDataSource",
                                               "CbrDataSource",
                                               "ResolutionHandler",
                                               "ImageOverlayHandler",
                                               "HandlerController",
                                               "JtkfCapabilitiesHandler",
                                               "FeatureContextTracker",
                                               "UpgradeImportedDataHandler"};
  // Asks for at least the 17 names, since built-in sources may themselves provide more, which come
  // after these. It is an ASSERT because the loop below indexes the list.
  ASSERT_GE(vpoSources.size(), kvExpected.size());
  for (size_t i = 0; i < kvExpected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ClassOf(vpoSources[i]), kvExpected[i]);
  }
}

// Separates breadth-first from depth-first order by giving one of the provided sources a source of
// its own.
TEST_F(DataModelManagerTest, ProvidedSourcesFollowBreadthFirstAndTakePartInEveryLaterPhase) {
  RecordingSource oA("A", m_vLog), oB("B", m_vLog), oC("C", m_vLog), oD("D", m_vLog), oE("E", m_vLog);
  // A provides C, and C in turn provides E, while B provides D. Breadth-first gives C, D, E;
  // depth-first would give C, E, D.
  oA.vpoProvides = {&oC};
  oB.vpoProvides = {&oD};
  oC.vpoProvides = {&oE};
  std::unique_ptr<DataModelManager> apoManager = Make();
  std::vector<DataSource*> vpoSources{&oA, &oB};
  apoManager->PopulateFromSourceData(vpoSources, false);

  // Two sources from the test, the tracker and the upgrade handler, and three provided sources
  // make 7. As an ASSERT it guards the indexing below.
  ASSERT_EQ(vpoSources.size(), 7u);
  EXPECT_EQ(ClassOf(vpoSources[2]), "FeatureContextTracker");
  EXPECT_EQ(ClassOf(vpoSources[3]), "UpgradeImportedDataHandler");
  EXPECT_EQ(vpoSources[4], &oC);
  EXPECT_EQ(vpoSources[5], &oD);
  EXPECT_EQ(vpoSources[6], &oE);
  // Each phase walks the whole list before the next begins.
  const char* const kapszPhases[] = {"register",         "save",          "integrate", "unregister",
                                     "register-current", "save-services", "update",    "unregister-current"};
  // The log starts with one provide call per source, E included, although E only enters the list
  // through C. The manager's own two sources do not write to this log and so leave no entries.
  std::vector<std::string> vExpected = {"A:provide", "B:provide", "C:provide", "D:provide", "E:provide"};
  // Adds eight phases of five sources to the five provide calls, 45 entries in all. Since the
  // whole log is compared, a skipped, repeated or interleaved call fails.
  for (const char* kpszPhase : kapszPhases)
    for (const char* kpszName : {"A", "B", "C", "D", "E"})
      vExpected.push_back(std::string(kpszName) + ":" + kpszPhase);
  EXPECT_EQ(m_vLog, vExpected);
}

// Places the failing source third of four, so there are sources on both sides of it: the two
// before complete the phase, the one after must not enter it.
TEST_F(DataModelManagerTest, AnExceptionFromTheThirdSourceStopsIntegration) {
  RecordingSource o1("1", m_vLog), o2("2", m_vLog), o3("3", m_vLog), o4("4", m_vLog);
  o3.fnIntegrate = [](SourceDataIntegratorInterfaces&) {
    X_THROW(ExceptionInvalidArgument, u"third source");
  };
  std::unique_ptr<DataModelManager> apoManager = Make();
  std::vector<DataSource*> vpoSources{&o1, &o2, &o3, &o4};
  // The exception has to leave PopulateFromSourceData with its own text; a manager that swallowed
  // or replaced it would give another message here.
  EXPECT_EQ(MessageOf([&] { apoManager->PopulateFromSourceData(vpoSources, false); }), u"third source");
  // Source 4 went through the phases that were complete before the failure and was never asked to
  // integrate. No later phase appears either, so start-up ended there and did not go on to
  // unregister.
  EXPECT_EQ(Matching(m_vLog, "4:"), (std::vector<std::string>{"4:provide", "4:register", "4:save"}));
  // The entry is written before the hook throws, so it must be the last one for source 3, with no
  // unregister call after it.
  EXPECT_EQ(Matching(m_vLog, "3:").back(), "3:integrate");
  // The report names the source, its place and the count.
  // The open contexts name the operation, the source, its place and the count.
  EXPECT_EQ(CountReports(u"RecordingSource::IntegrateSourceData() - 3 of 6"), 1u);
  // The total of 6 is the four test sources plus the tracker and the upgrade handler. Source 4
  // must have no context of its own, since its turn never came.
  EXPECT_EQ(CountReports(u"IntegrateSourceData() - 4 of 6"), 0u);
}

// Runs the same start-up twice and compares the two logs: the three events must be the same, while
// feature changes are expected only when constraints are on.
TEST_F(DataModelManagerTest, StartUpEventsComeInOrderWithOrWithoutConstraints) {
  for (bool fNoConstraints : {false, true}) {
    SCOPED_TRACE(fNoConstraints);
    // A fresh log for each pass; the fixture's m_vLog would carry the first pass's entries into
    // the second.
    std::vector<std::string> vLog;
    ManagerRecorder oRecorder(vLog);
    RecordingSource oSource("S", m_vLog);
    oSource.fnIntegrate = [](SourceDataIntegratorInterfaces& roIntegrator) {
      roIntegrator.GetCapabilitiesIntegrator().AddSupportedFeatureCapability(SettingIdentifier(),
                                                                             FeatureId(DataModelIds::FEAT_COPIES), true);
      roIntegrator.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Top(DM::FEAT_COPIES), 1, 999);
    };
    // Captures the recorder by reference, which holds because the hook runs inside
    // PopulateFromSourceData below, while the recorder is still in scope.
    oSource.fnRegisterCurrent = [&](DataModelObserverInterfaces& roObservers) {
      // Registers for events and for changes separately, as these are two kinds of subscription;
      // either one alone would leave half of the log empty.
      roObservers.RegisterObserver(oRecorder, EventId(DM::EVENT_ANY), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
      roObservers.RegisterObserver(oRecorder, SettingsInstanceId(DM::SETTINGS_CURRENT), Top(DM::FEAT_ANY),
                                   DM::OBSERVER_PRIORITY_LISTOFVALUES_FILTERING);
    };
    oSource.fnUpdate = [](FeatureServices& roServices) {
      // The hook is handed the FeatureServices interface, while this test sets the value through
      // DataModelFeatureServices. The cast to a reference throws std::bad_cast if the object does
      // not implement it.
      dynamic_cast<DataModelFeatureServices&>(roServices).GetIntegerFeature(Top(DM::FEAT_COPIES)).SetValue(5);
    };
    std::unique_ptr<DataModelManager> apoManager = Make(DM::DM_MODE_DOCUMENT, nullptr, fNoConstraints);
    std::vector<DataSource*> vpoSources{&oSource};
    apoManager->PopulateFromSourceData(vpoSources, false);
    EXPECT_EQ(Matching(vLog, "event"),
              (std::vector<std::string>{"event 21039", "event 21038", "event 21037"}));
    // Reads as two expectations: with constraints at least one change is delivered, without them
    // none is, although the source sets copies to 5 in both passes.
    EXPECT_EQ(Matching(vLog, "change").empty(), fNoConstraints);
  }
}

// Gives copies a default of 50 with a permitted range of 1 to 10 and looks at the current value
// after start-up, with and without constraints.
TEST_F(DataModelManagerTest,
       ADefaultOutsideItsCapabilitiesEndsCorrectedUnlessTheModelRunsWithoutConstraints) {
  for (bool fNoConstraints : {false, true}) {
    SCOPED_TRACE(fNoConstraints);
    RecordingSource oSource("S", m_vLog);
    oSource.fnIntegrate = [](SourceDataIntegratorInterfaces& roIntegrator) {
      ICapabilitiesIntegrator& roCapabilities = roIntegrator.GetCapabilitiesIntegrator();
      roCapabilities.AddSupportedFeatureCapability(SettingIdentifier(), FeatureId(DataModelIds::FEAT_COPIES), true);
      roCapabilities.AddIntegerRangeCapability(Top(DM::FEAT_COPIES), 1, 10);
      // Setting the default is not where the range is enforced: without constraints the 50 passes
      // through to the current settings unchanged.
      roIntegrator.GetDefaultSettings().GetIntegerFeature(FeatureId(DataModelIds::FEAT_COPIES)).SetValue(50);
    };
    std::unique_ptr<DataModelManager> apoManager = Make(DM::DM_MODE_DOCUMENT, nullptr, fNoConstraints);
    std::vector<DataSource*> vpoSources{&oSource};
    apoManager->PopulateFromSourceData(vpoSources, false);
    // Starts at 0, which is neither the default nor in the range, so a value that was never
    // written cannot be mistaken for either.
    int iValue = 0;
    const bool kfHeld =
        apoManager->GetIntegerFeature(Top(DM::FEAT_COPIES)).GetValue(iValue, DM::E_UNSUPPORTED_OK);
    if (fNoConstraints) {
      EXPECT_EQ(iValue, 50);
    } else {
      // Leaves open how the correction is done: the feature may end up holding no value, or
      // holding one from 1 to 10. Holding anything outside that range fails.
      EXPECT_FALSE(kfHeld && (iValue < 1 || iValue > 10)) << iValue;
      EXPECT_NE(iValue, 50);
    }
  }
}

// Writes through GetDefaultSettings once during integration and once afterwards, then reads both
// kinds of defaults to see where each write landed.
TEST_F(DataModelManagerTest, DefaultSettingsAreTheStandardOnesDuringIntegrationAndTheActiveOnesAfter) {
  RecordingSource oSource("S", m_vLog);
  oSource.fnIntegrate = [&](SourceDataIntegratorInterfaces& roIntegrator) {
    roIntegrator.GetCapabilitiesIntegrator().AddSupportedFeatureCapability(SettingIdentifier(),
                                                                           FeatureId(DataModelIds::FEAT_COPIES), true);
    roIntegrator.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Top(DM::FEAT_COPIES), 1, 999);
    // With the overridden defaults active the two kinds differ.
    roIntegrator.GetAdvancedDefaultSettingsInterface().SetActiveDefaults(
        IDefaultSettings::DEFAULT_SETTINGS_OVERRIDDEN, false);
    // The overridden defaults are already active at this point, yet this 7 is expected among the
    // standard ones.
    roIntegrator.GetDefaultSettings().GetIntegerFeature(FeatureId(DataModelIds::FEAT_COPIES)).SetValue(7);
  };
  std::unique_ptr<DataModelManager> apoManager = Make();
  std::vector<DataSource*> vpoSources{&oSource};
  apoManager->PopulateFromSourceData(vpoSources, false);
  // The same getter, now on the populated manager, leads to the active kind, so the 9 goes to the
  // overridden defaults and leaves the standard 7 alone.
  apoManager->GetDefaultSettings().GetIntegerFeature(FeatureId(DataModelIds::FEAT_COPIES)).SetValue(9);

  // This interface can name a kind outright, which makes it possible to read both sides whichever
  // of them is active.
  IDefaultSettings& roDefaults = apoManager->GetAdvancedDefaultSettingsInterface();
  const struct {
    IDefaultSettings::DefaultSettingsEnum eKind;
    int iExpected;
  } kCases[] = {{IDefaultSettings::DEFAULT_SETTINGS_STANDARD, 7},
                {IDefaultSettings::DEFAULT_SETTINGS_OVERRIDDEN, 9}};
  for (const auto& kc : kCases) {
    SCOPED_TRACE(kc.eKind);
    int iValue = 0;
    EXPECT_TRUE(roDefaults.GetDefaultSettingsOfType(kc.eKind)
                    .GetIntegerFeature(FeatureId(DataModelIds::FEAT_COPIES))
                    .GetValue(iValue, DM::E_UNSUPPORTED_OK));
    EXPECT_EQ(iValue, kc.iExpected);
  }
}

// The first integer feature of a document model, not a status feature, that
// the driver defaults affect (or not).
int32_t FindIntegerFeature(const FeaturePolicies& kroPolicies, bool fDriverDefault) {
  // Searches upwards, so the lowest matching number wins and the result is the same from run to
  // run for the same policies.
  for (int32_t n = 3; n < 1176; ++n) {
    // The existence test stands before the FeatureId is built, so the checks that follow work on
    // numbers known to be features. Deprecated ones are passed over.
    if (!FeatureId::DoesFeatureIdExist(F(n)) || FeatureId::IsDeprecatedFeature(F(n))) continue;
    const FeatureId oFeature(F(n));
    // The tests set plain numbers in a document model, so a feature with another syntax or mode,
    // or a status feature, would not fit them.
    if (oFeature.GetSyntax() != AttributeValue::AVTE_INTEGER || oFeature.GetMode() != DM::DM_MODE_DOCUMENT ||
        kroPolicies.IsStatusFeature(oFeature))
      continue;
    if (kroPolicies.IsAffectedByDriverDefaults(Top(n), DM::DM_MODE_DOCUMENT) == fDriverDefault) return n;
  }
  // 0 means that nothing matched. It lies below the range searched, so it cannot be confused with
  // a result, and callers assert against it.
  return 0;
}

// A source that supports integer features at the job level (1 to 999) with
// the given defaults.
void SupportIntegers(RecordingSource& roSource, std::vector<std::pair<int32_t, int>> vDefaults) {
  // Captures the list by value: the hook runs later, when the manager is populated, and by then
  // this function's parameter is gone. It replaces any hook the source already had.
  roSource.fnIntegrate = [vDefaults](SourceDataIntegratorInterfaces& roIntegrator) {
    // For each pair the feature is made supported and given its range before its default is set.
    // Defaults should lie within 1 to 999, as a model with constraints does not keep one outside
    // its range.
    for (const auto& kr : vDefaults) {
      roIntegrator.GetCapabilitiesIntegrator().AddSupportedFeatureCapability(SettingIdentifier(),
                                                                             FeatureId(F(kr.first)), true);
      roIntegrator.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Top(kr.first), 1, 999);
      roIntegrator.GetDefaultSettings().GetIntegerFeature(FeatureId(F(kr.first))).SetValue(kr.second);
    }
  };
}

// Reads a feature that is expected to hold a value. If it holds none, the test is marked as failed
// and the caller gets the initial 0.
int Current(DataModelManager& roManager, int32_t iFeature) {
  int iValue = 0;
  EXPECT_TRUE(roManager.GetIntegerFeature(Top(iFeature)).GetValue(iValue, DM::E_UNSUPPORTED_OK));
  return iValue;
}

// Uses one feature that the driver defaults affect and one that they do not, both moved away from
// their defaults, so that restoring too much shows up as clearly as restoring too little.
TEST_F(DataModelManagerTest, DriverDefaultAllRestoresOnlyDriverDefaultFeaturesAndAnnouncesBeforeTheChanges) {
  std::unique_ptr<DataModelManager> apoManager = Make();
  const FeaturePolicies& kroPolicies = DataModelManagerTestAccess::Policies(*apoManager);
  // The features are looked up from the policies instead of being named, so the test does not
  // depend on how a particular feature is classed.
  const int32_t kiDriverDefault = FindIntegerFeature(kroPolicies, true);
  const int32_t kiOther = FindIntegerFeature(kroPolicies, false);
  ASSERT_NE(kiDriverDefault, 0);
  ASSERT_NE(kiOther, 0);
  RecordingSource oSource("S", m_vLog);
  // The defaults 3 and 4 differ from each other and from the later values 10 and 20, so each value
  // read back tells where it came from.
  SupportIntegers(oSource, {{kiDriverDefault, 3}, {kiOther, 4}});
  std::vector<DataSource*> vpoSources{&oSource};
  apoManager->PopulateFromSourceData(vpoSources, false);
  apoManager->GetIntegerFeature(Top(kiDriverDefault)).SetValue(10);
  apoManager->GetIntegerFeature(Top(kiOther)).SetValue(20);
  // Delivers the two changes just made before the recorder is attached. Left pending, they could
  // turn up in the log and be taken for the work of the restore.
  apoManager->NotifyObservers();

  std::vector<std::string> vLog;
  ManagerRecorder oRecorder(vLog);
  // Subscribes to the completion event alone, so no other event, such as the request that starts
  // the restore, can appear in the log.
  apoManager->RegisterObserver(oRecorder, EventId(DM::EVENT_DRIVER_DEFAULT_ALL_COMPLETED),
                               DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  apoManager->RegisterObserver(oRecorder, SettingsInstanceId(DM::SETTINGS_CURRENT), Top(DM::FEAT_ANY),
                               FeatureChangeId(DM::FEAT_CHANGE_ANY),
                               DM::OBSERVER_PRIORITY_LISTOFVALUES_FILTERING);
  // The user interface's OK reaches the manager and changes nothing.
  apoManager->ProcessEvent(EventNotification(EventId(DM::EVENT_DRIVER_UI_MAIN_OK)));
  // A control step: the values are still the edited ones and nothing was logged, so what follows
  // is due to the next event.
  EXPECT_EQ(Current(*apoManager, kiDriverDefault), 10);
  EXPECT_TRUE(vLog.empty());

  apoManager->ProcessEvent(EventNotification(EventId(DM::EVENT_DRIVER_DEFAULT_ALL)));
  // The affected feature falls from 10 to its default 3, while the other keeps 20 instead of going
  // back to 4.
  EXPECT_EQ(Current(*apoManager, kiDriverDefault), 3);
  EXPECT_EQ(Current(*apoManager, kiOther), 20);
  // The import's changes (reported on the job level it replaced) are held
  // until after the completion event.
  ASSERT_GE(vLog.size(), 2u);
  // The completion event has to be the first entry, ahead of the changes it announces.
  EXPECT_EQ(vLog.front(), "event 21018");
  // The prefix is 13 characters long, including the space after the instance number, so the whole
  // number is matched and the feature number is left free.
  for (size_t i = 1; i < vLog.size(); ++i) EXPECT_EQ(vLog[i].compare(0, 13, "change 23002 "), 0) << vLog[i];
  // The untouched feature must not even be announced; an unchanged value alone would not show
  // that.
  EXPECT_EQ(std::find(vLog.begin(), vLog.end(), "change 23002 " + std::to_string(kiOther)), vLog.end());
}

// Calls every getter in the table twice and compares addresses. An equal, non-null address means
// the second call returned the object the first one gave.
TEST_F(DataModelManagerTest, ServicesAreMadeOnceOnFirstUse) {
  std::unique_ptr<DataModelManager> apoManager = Make();
  DataModelManager& ro = *apoManager;
  // The order of the rows matters: GetStateInfoManagerPtr returns null until a constraint engine
  // exists, so the engine's row has to come before the one for state information.
  const struct {
    const char* kpszName;
    std::function<const void*()> fnGet;
  } kCases[] = {
      {"capabilities", [&] { return &ro.GetCapabilitiesIntegrator(); }},
      {"defaults", [&] { return &ro.GetAdvancedDefaultSettingsInterface(); }},
      {"current settings", [&] { return &DataModelManagerTestAccess::Current(ro); }},
      {"constraint engine", [&] { return &ro.GetConstraintsIntegrator(); }},
      {"state information", [&] { return ro.GetStateInfoManagerPtr(); }},
      {"media handler", [&] { return &ro.GetMediaHandler(); }},
      {"special pages", [&] { return &ro.GetSpecialPagesServices(); }},
      {"restrictions", [&] { return &ro.GetCbrServices(); }},
      {"upgrade services", [&] { return &ro.GetUpgradeServices(); }},
      {"range condition handler", [&] { return &ro.GetMediaSizeRangeConditionHandler(); }},
      {"tray condition handler", [&] { return &ro.GetTrayMediaTypeHandler(); }},
  };
  for (const auto& kc : kCases) {
    SCOPED_TRACE(kc.kpszName);
    // Getters with unrelated return types are compared as plain addresses, which is why the table
    // stores functions returning const void*.
    const void* kpvFirst = kc.fnGet();
    EXPECT_NE(kpvFirst, nullptr);
    EXPECT_EQ(kc.fnGet(), kpvFirst);
  }
}

// Shows the dependency from both sides: no state information while there is no engine, and state
// information once another service has brought the engine into being.
TEST_F(DataModelManagerTest, StateInformationAndRestrictionsNeedTheConstraintEngine) {
  std::unique_ptr<DataModelManager> apoManager = Make();
  // Asking for state information does not create the engine; the caller has to be ready for null.
  EXPECT_EQ(apoManager->GetStateInfoManagerPtr(), nullptr);
  // Called for its side effect, the result being ignored: making the restriction services also
  // makes the constraint engine.
  apoManager->GetCbrServices();
  EXPECT_TRUE(DataModelManagerTestAccess::HasConstraintEngine(*apoManager));
  EXPECT_NE(apoManager->GetStateInfoManagerPtr(), nullptr);
}

// Requests the services for instances with and without settings behind them. An unsuitable
// instance is reported, but the caller still gets an object and never null.
TEST_F(DataModelManagerTest, TemporarySpecialPagesServicesReportInstancesWithoutSettings) {
  std::unique_ptr<DataModelManager> apoManager = Make();
  // The two counts are separate because the reports are: capabilities and temporary settings give
  // only the failed condition, while SETTINGS_ANY gives the message about the caller as well.
  const struct {
    DM::SettingsEnum eInstance;
    size_t cNoSettings;
    size_t cUnexpected;
  } kCases[] = {
      {DM::SETTINGS_CURRENT, 0, 0},      {DM::SETTINGS_DEFAULT, 0, 0}, {DM::SETTINGS_PRINTER_DEFAULT, 0, 0},
      {DM::SETTINGS_CAPABILITIES, 1, 0}, {DM::SETTINGS_TEMP, 1, 0},    {DM::SETTINGS_ANY, 1, 1}};
  for (const auto& kc : kCases) {
    SCOPED_TRACE(kc.eInstance);
    ClearReports();
    EXPECT_NE(
        apoManager->GetTemporarySpecialPagesServicesForSpecificSettings(SettingsInstanceId(kc.eInstance))
            .get(),
        nullptr);
    EXPECT_EQ(CountReports(u"(0 != poSettings)"), kc.cNoSettings);
    EXPECT_EQ(CountReports(u"Not expecting caller to request SpecialPagesServices"), kc.cUnexpected);
  }
  ClearReports();
  // The variant for default settings refuses the current settings in the same manner, with a
  // report and a usable pointer.
  EXPECT_NE(
      apoManager->GetTemporarySpecialPagesServicesForDefaultSettings(SettingsInstanceId(DM::SETTINGS_CURRENT))
          .get(),
      nullptr);
  EXPECT_EQ(CountReports(u"(DataModelIds::SETTINGS_CURRENT != kroSettingsInstanceId.GetSettingsEnum())"), 1u);
}

// Checks that both registering and unregistering are refused with a report for the two instances,
// and that the current settings are accepted.
TEST_F(DataModelManagerTest, FeatureChangeDebuggersAreRefusedForRestrictionAndTemporarySettings) {
  std::unique_ptr<DataModelManager> apoManager = Make();
  const struct {
    DM::SettingsEnum eInstance;
    const char16_t* kpszReport;
  } kCases[] = {
      {DM::SETTINGS_CBRS, u"SETTINGS_CBRS is not currently available for observation by external callers."},
      {DM::SETTINGS_TEMP, u"SETTINGS_TEMP is not currently available for observation by external callers."}};
  for (const auto& kc : kCases) {
    SCOPED_TRACE(kc.eInstance);
    ClearReports();
    apoManager->RegisterFeatureChangeDebugger(SettingsInstanceId(kc.eInstance), Top(DM::FEAT_COPIES));
    apoManager->UnregisterFeatureChangeDebugger(SettingsInstanceId(kc.eInstance), Top(DM::FEAT_COPIES));
    // Two reports: one from the register call and one from the unregister call, with the same
    // text.
    EXPECT_EQ(CountReports(kc.kpszReport), 2u);
  }
  ClearReports();
  apoManager->RegisterFeatureChangeDebugger(SettingsInstanceId(DM::SETTINGS_CURRENT), Top(DM::FEAT_COPIES));
  // Searches for the wording shared by both refusals, so a refusal naming any instance would be
  // counted.
  EXPECT_EQ(CountReports(u"not currently available"), 0u);
}

// Exports a populated model, builds a second one from the bytes and checks three things: the
// value, the balance of the notification hold, and delivery afterwards.
TEST_F(DataModelManagerTest, AModelFromStateDataTakesTheHoldItReleasesAndHoldsTheSavedSettings) {
  RecordingSource oSource("S", m_vLog);
  // Feature 43 is copies, as the change entry "change 23002 43" further down shows. Its default
  // here is 5.
  SupportIntegers(oSource, {{43, 5}});
  std::unique_ptr<DataModelManager> apoSaved = Make();
  std::vector<DataSource*> vpoSources{&oSource};
  apoSaved->PopulateFromSourceData(vpoSources, false);
  // Differs from the default, so reading 8 from the restored model proves that the saved setting
  // was carried over and not the default.
  apoSaved->GetIntegerFeature(Top(DM::FEAT_COPIES)).SetValue(8);
  ByteBuffer oState;
  apoSaved->ExportDataModelState(oState, DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);

  // Leaves out whatever the first model reported, so the check below concerns the restoring alone.
  ClearReports();
  OdqUniquePtr<DataModelManager> apoRestored = DataModelManager::CreateReadOnlyDataModelFromStateData(
      oState, DM::DM_MODE_DOCUMENT, CXString(u"C:\\Data"), m_oLoader, nullptr,
      AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION, DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE,
      DM::IOEFE_INCLUSIVE);
  ASSERT_NE(apoRestored.get(), nullptr);
  // This report would mean that a hold was released without having been taken, so none may appear.
  EXPECT_EQ(CountReports(u"Observer notification is not currently held"), 0u);
  EXPECT_EQ(Current(*apoRestored, DM::FEAT_COPIES), 8);
  // Delivery is not held afterwards: a change reaches a staged observer.
  std::vector<std::string> vLog;
  ManagerRecorder oRecorder(vLog);
  apoRestored->RegisterObserver(oRecorder, SettingsInstanceId(DM::SETTINGS_CURRENT), Top(DM::FEAT_ANY),
                                DM::OBSERVER_PRIORITY_LISTOFVALUES_FILTERING);
  // Moves from the restored 8 to 9. Setting a different value is what gives NotifyObservers
  // something to deliver.
  apoRestored->GetIntegerFeature(Top(DM::FEAT_COPIES)).SetValue(9);
  apoRestored->NotifyObservers();
  // Exactly one entry is expected: the change made here, and nothing left over from the restoring.
  EXPECT_EQ(vLog, std::vector<std::string>{"change 23002 43"});

  // A block that is no state block throws, and no manager is left.
  const ByteBuffer koNoState(reinterpret_cast<const BYTE*>("not a state block"), 17);
  // The block is the 17 characters of the text without the terminating zero. The exception leaves
  // the factory function, so the caller has no half-built model to deal with.
  EXPECT_THROW(DataModelManager::CreateReadOnlyDataModelFromStateData(
                   koNoState, DM::DM_MODE_DOCUMENT, CXString(u"C:\\Data"), m_oLoader, nullptr,
                   AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION, DM::FPE_ALL_FEATURES,
                   DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE),
               OrdanException);
}

// Drives the handler directly with three notifications and looks at whether a required but
// unspecified copies setting becomes specified. Only a bundle that names the collection holding
// the feature has that effect.
TEST_F(DataModelManagerTest, RequiredFeaturesOfASpecifiedCollectionNamedInABundleBecomeSpecified) {
  RecordingSource oSource("S", m_vLog);
  SupportIntegers(oSource, {{43, 5}});
  // Takes a copy of the hook made by SupportIntegers, because the next statement overwrites it.
  // Calling the member from inside its own replacement would recurse without end.
  auto fnSupport = oSource.fnIntegrate;
  oSource.fnIntegrate = [fnSupport](SourceDataIntegratorInterfaces& roIntegrator) {
    fnSupport(roIntegrator);
    roIntegrator.GetCapabilitiesIntegrator().AddRequiredFeatureCapability(SettingIdentifier(),
                                                                          FeatureId(DataModelIds::FEAT_COPIES), true);
  };
  std::unique_ptr<DataModelManager> apoManager = Make();
  std::vector<DataSource*> vpoSources{&oSource};
  apoManager->PopulateFromSourceData(vpoSources, false);
  Settings& roCurrent = DataModelManagerTestAccess::Current(*apoManager);
  // The empty identifier stands for the job, the collection in which copies sits. The second
  // notification names copies itself, which is no collection.
  const FeatureChangeNotification koRootCreated{SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(),
                                                FeatureChangeId(DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED)};
  const FeatureChangeNotification koLeafCreated{SettingsInstanceId(DM::SETTINGS_CURRENT),
                                                Top(DM::FEAT_COPIES),
                                                FeatureChangeId(DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED)};
  NotificationBundle oRootBundle, oLeafBundle;
  oRootBundle.AddNotification(koRootCreated);
  oLeafBundle.AddNotification(koLeafCreated);
  // The first and third rows carry the same notification, so the difference in outcome comes from
  // the bundle alone.
  const struct {
    const char* kpszName;
    const INotification* kpoNotification;
    bool fSpecified;
  } kCases[] = {{"single notification", &koRootCreated, false},
                {"bundle naming a feature that is no collection", &oLeafBundle, false},
                {"bundle naming the job", &oRootBundle, true}};
  for (const auto& kc : kCases) {
    SCOPED_TRACE(kc.kpszName);
    // Puts the feature back to unspecified for each case, independent of what the case before did.
    // The ASSERT after it confirms the starting point, without which the result would prove
    // nothing.
    OdqUniquePtr<AttributeValue> apoUnspecified(new IntegerValue(5));
    apoUnspecified->SetIsSpecified(false);
    roCurrent.SetValue(Top(DM::FEAT_COPIES), std::move(apoUnspecified));
    ASSERT_FALSE(roCurrent.IsSpecified(Top(DM::FEAT_COPIES)));
    RequiredFeatureHandler oHandler(*apoManager, DataModelManagerTestAccess::Capabilities(*apoManager),
                                    roCurrent);
    // Has to precede ProcessNotification, since the handler reports a notification that arrives
    // while it believes it is not registered.
    oHandler.RegisterForChangeNotifications();
    oHandler.ProcessNotification(*kc.kpoNotification, DM::OBSERVER_PRIORITY_REQUIRED_FEATURE_ENFORCEMENT);
    EXPECT_EQ(roCurrent.IsSpecified(Top(DM::FEAT_COPIES)), kc.fSpecified);
    // The handler is a local of the loop body, so its registration is taken back before it is
    // destroyed. The arguments have to name the same instance, setting, change and priority.
    apoManager->UnregisterObserver(oHandler, SettingsInstanceId(DM::SETTINGS_CURRENT), Top(DM::FEAT_ANY),
                                   FeatureChangeId(DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED),
                                   DM::OBSERVER_PRIORITY_REQUIRED_FEATURE_ENFORCEMENT);
  }
}

// A job ticket's copies whose text is no number would land as copies 0: it
// is dropped with a report, as if the ticket held no copies (which a
// replace leaves unspecified), and the ticket's other settings land.
TEST_F(DataModelManagerTest, AJobTicketsCopiesThatAreNoNumberAreDroppedWithAReport) {
  // A null pszText means the ticket has no copies element at all, and an iCopies of -1 means that
  // the feature holds no value afterwards.
  struct Case {
    const char* pszText;
    int iCopies;
    size_t cReports;
  };
  // Blanks around a number are accepted, as in " 7 ", and "12.0" counts as 12. A number followed
  // by words, a doubled sign or a hexadecimal form is refused, even where a lenient reader would
  // find a leading number.
  const Case kCases[] = {
      {nullptr, -1, 0}, {"seven", -1, 1}, {"7 copies", -1, 1}, {"--2", -1, 1},
      {"0x10", -1, 1},   {" 7 ", 7, 0},     {"12.0", 12, 0},
  };
  for (const Case& kc : kCases) {
    SCOPED_TRACE(kc.pszText != nullptr ? kc.pszText : "no copies");
    std::unique_ptr<DataModelManager> apoManager = Make();
    RecordingSource oSource("S", m_vLog);
    oSource.fnIntegrate = [](SourceDataIntegratorInterfaces& roIntegrator) {
      ICapabilitiesIntegrator& roCapabilities = roIntegrator.GetCapabilitiesIntegrator();
      roCapabilities.AddSupportedFeatureCapability(SettingIdentifier(), FeatureId(DM::FEAT_COPIES), true);
      roCapabilities.AddSupportedFeatureCapability(SettingIdentifier(), FeatureId(DM::FEAT_JOB_NAME), true);
      roCapabilities.AddIntegerRangeCapability(Top(DM::FEAT_COPIES), 1, 999);
    };
    std::vector<DataSource*> vpoSources{&oSource};
    apoManager->PopulateFromSourceData(vpoSources, true);
    // A value from before the import. If the replace did not clear it, the refused cases would
    // read 3 instead of -1.
    apoManager->GetIntegerFeature(Top(DM::FEAT_COPIES)).SetValue(3);
    ClearReports();
    // The job name stands after the copies, so it arrives only if reading goes on past the element
    // that was dropped.
    const std::string kstrTicket =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><jtkf version=\"1.0\"><jtkf-operation-attributes>") +
        (kc.pszText != nullptr ? std::string("<copies syntax=\"integer\">") + kc.pszText + "</copies>" : "") +
        "<job-name syntax=\"name\">after</job-name>" +
        "</jtkf-operation-attributes></jtkf>";
    // The length is passed explicitly and leaves out the terminator, so the translator sees just
    // the characters of the ticket.
    apoManager->GetJtkfTranslator(DM::FPE_JTKF_FILE_FEATURES)
        ->ImportFromBuffer(ByteBuffer(reinterpret_cast<const BYTE*>(kstrTicket.data()), DWORD(kstrTicket.size())),
                           AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                           AttributeTranslator::E_ACTION_REPLACE);
    int iCopies = 0;
    // Folds "holds no value" into -1, so one comparison covers both outcomes. 0 would not do,
    // being the very value that bad text must not turn into.
    if (!apoManager->GetIntegerFeature(Top(DM::FEAT_COPIES)).GetValue(iCopies, DM::E_UNSUPPORTED_OK)) iCopies = -1;
    EXPECT_EQ(iCopies, kc.iCopies);
    CXString csName;
    EXPECT_TRUE(apoManager->GetStringFeature(Top(DM::FEAT_JOB_NAME)).GetValue(csName, DM::E_UNSUPPORTED_OK));
    EXPECT_EQ(Str(csName), u"after");
    // Checked for the good rows too: accepted text and an absent element must pass without this
    // report.
    EXPECT_EQ(CountReports(u"is no number. This attribute will be ignored."), kc.cReports);
  }
}

// Outside text longer than a counted string holds, in a job ticket, in a
// capabilities document and in a restrictions document, is refused where
// it enters: the model still writes its DEVMODE, its cache and its saved
// settings afterwards.
TEST_F(DataModelManagerTest, OutsideTextTooLongForACountedStringLeavesEveryExportWorking) {
  std::unique_ptr<DataModelManager> apoManager = Make();
  RecordingSource oSource("S", m_vLog);
  // Supports the job name, so the long text in the first two documents is meant for a feature this
  // model has.
  oSource.fnIntegrate = [](SourceDataIntegratorInterfaces& roIntegrator) {
    roIntegrator.GetCapabilitiesIntegrator().AddSupportedFeatureCapability(
        SettingIdentifier(), FeatureId(DM::FEAT_JOB_NAME), true);
  };
  std::vector<DataSource*> vpoSources{&oSource};
  apoManager->PopulateFromSourceData(vpoSources, true);
  ClearReports();
  // 40000 characters lie above the limit of 32767 quoted in the report below, so the refusal is
  // due to length alone.
  const std::string kstrLong(40000, 'x');
  auto Buffer = [](const std::string& krstr) {
    return ByteBuffer(reinterpret_cast<const BYTE*>(krstr.data()), DWORD(krstr.size()));
  };
  // The same element goes into the job ticket and into the default settings of the capabilities
  // document; the restrictions document carries the long text in an element of its own.
  const std::string kstrName = "<job-name syntax=\"name\">" + kstrLong + "</job-name>";
  apoManager->GetJtkfTranslator(DM::FPE_JTKF_FILE_FEATURES)
      ->ImportFromBuffer(
          Buffer("<?xml version=\"1.0\" encoding=\"UTF-8\"?><jtkf version=\"1.0\"><jtkf-operation-"
                 "attributes>" +
                 kstrName + "</jtkf-operation-attributes></jtkf>"),
          AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, AttributeTranslator::E_ACTION_REPLACE);
  apoManager->GetDvcfTranslator(DvcfTranslator::EDVCF_DRIVER)
      ->ImportFromBuffer(Buffer("<?xml version=\"1.0\" encoding=\"utf-8\"?><dvcf qtsy-version=\"2.07\" "
                                "version=\"3.0\"><default-settings-attributes>" +
                                kstrName + "</default-settings-attributes></dvcf>"),
                         AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                         AttributeTranslator::E_ACTION_REPLACE);
  apoManager->ImportCBRs(
      Buffer("<?xml version=\"1.0\" encoding=\"UTF-8\"?><GetPrintContextBasedRestrictionsResponse "
             "qtsy-version=\"2.06\" version=\"2.0\"><web-link-user-restrictions syntax=\"uri\">" +
             kstrLong + "</web-link-user-restrictions></GetPrintContextBasedRestrictionsResponse>"));
  // One report from each of the three documents, so none of them let the text in unnoticed and
  // none reported it twice.
  EXPECT_EQ(CountReports(u"holds 40000 characters, more than the 32767 that a setting can keep"), 3u);
  // Wraps the three exports as functions, so each runs under its own trace and a failure in one
  // does not keep the others from being tried.
  struct Export {
    const char* pszWhat;
    std::function<void()> fn;
  } kaExports[] = {
      {"DEVMODE",
       [&] {
         apoManager
             ->GetAttributeBytesListTranslator(DM::FPE_DEVMODE_FEATURES, DM::IOECONTEXT_EXCLUSIVE,
                                               DM::IOEFE_INCLUSIVE)
             ->ExportSettings();
       }},
      {"saved settings",
       [&] {
         apoManager
             ->GetAttributeBytesListTranslator(DM::FPE_SAVED_SETTINGS_FEATURES, DM::IOECONTEXT_EXCLUSIVE,
                                               DM::IOEFE_INCLUSIVE)
             ->ExportSettings();
       }},
      {"cache",
       [&] {
         ByteBuffer oState;
         apoManager->ExportDataModelState(oState, DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE,
                                          DM::IOEFE_INCLUSIVE);
       }},
  };
  for (const Export& kr : kaExports) {
    SCOPED_TRACE(kr.pszWhat);
    // MessageOf returns this fixed text when nothing is thrown. Otherwise the comparison prints
    // the message of the exception, which tells why the export failed.
    EXPECT_EQ(MessageOf(kr.fn), u"<no exception>");
  }
}

// Restrictions act as constraints, which only the engine initialised at
// start-up runs: imported later on a model that started without an engine,
// they are reported, since they never act.
TEST_F(DataModelManagerTest, RestrictionsImportedAfterAStartWithoutAnEngineAreReported) {
  // Builds the same document with or without one entry in its list. The entry is an empty
  // collection, which is enough to count as a restriction.
  const auto kfnDocument = [](bool fRestriction) {
    const std::string kstr =
        std::string(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><GetPrintContextBasedRestrictionsResponse "
            "qtsy-version=\"2.06\" version=\"2.0\"><context-based-restrictions syntax=\"1setOf\">") +
        (fRestriction ? "<value syntax=\"collection\"/>" : "") +
        "</context-based-restrictions>"
        "</GetPrintContextBasedRestrictionsResponse>";
    return ByteBuffer(reinterpret_cast<const BYTE*>(kstr.data()), DWORD(kstr.size()));
  };
  // The report needs all three conditions together: constraints enabled, an import after start-up
  // and at least one restriction. Each of the other rows changes one of them and expects silence.
  const struct {
    const char* pszWhat;
    bool fNoConstraints;
    bool fDuringStartUp;
    bool fRestriction;
    size_t cReports;
  } kaCases[] = {
      {"during start-up", false, true, true, 0},
      {"after start-up", false, false, true, 1},
      {"after start-up, no restriction", false, false, false, 0},
      {"after start-up of a model without constraints", true, false, true, 0},
  };
  for (const auto& kc : kaCases) {
    SCOPED_TRACE(kc.pszWhat);
    std::unique_ptr<DataModelManager> apoManager = Make(DM::DM_MODE_DOCUMENT, nullptr, kc.fNoConstraints);
    RecordingSource oSource("S", m_vLog);
    // During start-up the import goes through the integrator inside the hook. The captured
    // references are good for that, as the hook runs within this pass of the loop.
    if (kc.fDuringStartUp)
      oSource.fnIntegrate = [&](SourceDataIntegratorInterfaces& ro) {
        ro.ImportCBRs(kfnDocument(kc.fRestriction));
      };
    std::vector<DataSource*> vpoSources{&oSource};
    apoManager->PopulateFromSourceData(vpoSources, true);
    if (!kc.fDuringStartUp) apoManager->ImportCBRs(kfnDocument(kc.fRestriction));
    // The restrictions count as configured whether or not an engine will run them, so this state
    // cannot stand in for the report.
    EXPECT_EQ(apoManager->GetCbrServices().IsCBRConfigured(), kc.fRestriction);
    EXPECT_EQ(
        CountReports(
            u"The restrictions were imported after the model started, which has no constraint engine to "
            u"run them"),
        kc.cReports);
    // Clears at the end of the pass, so that reports made during start-up still count for their
    // own case and do not carry over into the next.
    ClearReports();
  }
}

// Calls the handler out of step on purpose: a notification before registration, then a second
// registration on top of the first.
TEST_F(DataModelManagerTest, RequiredFeatureHandlerReportsRegistrationMismatches) {
  std::unique_ptr<DataModelManager> apoManager = Make();
  Settings& roCurrent = DataModelManagerTestAccess::Current(*apoManager);
  RequiredFeatureHandler oHandler(*apoManager, DataModelManagerTestAccess::Capabilities(*apoManager),
                                  roCurrent);
  // An empty bundle is enough, as the report concerns the state of the handler and not the
  // contents of the notification.
  oHandler.ProcessNotification(NotificationBundle(), 0);
  EXPECT_EQ(CountReports(u"Received a notification even though we think we're not registered. Check logic."),
            1u);
  // Starting enforcement registers the handler, which is why the explicit registration on the next
  // line is the one reported.
  oHandler.StartEnforcingRequiredFeatures();
  oHandler.RegisterForChangeNotifications();
  EXPECT_EQ(CountReports(u"Already registered, but registering again. Check logic."), 1u);
  EXPECT_TRUE(oHandler.IsRegisteredForChanges());
  // Unregisters once for each of the two registrations above, so that none is left when the
  // handler is destroyed.
  for (int i = 0; i < 2; ++i)
    apoManager->UnregisterObserver(oHandler, SettingsInstanceId(DM::SETTINGS_CURRENT), Top(DM::FEAT_ANY),
                                   FeatureChangeId(DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED),
                                   DM::OBSERVER_PRIORITY_REQUIRED_FEATURE_ENFORCEMENT);
}

}  // namespace
