// The UI plug-in module's class factory: which class gives a factory, what
// the factory makes for which interface, the module's counts and the
// tracker of live UI plug-in objects.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <system_error>

#include "ClassFactory.h"
#include "LastError.h"
#include "MessageBoxPresenter.h"
#include "OrdanUI.h"
#include "OrdanUiClassFactory.h"
#include "PrintOemUI.h"
#include "PrintTicketProvider.h"
#include "RecordedReports.h"
#include "UtilDllEntryPointFlag.h"

// Calls the module's class-object and unload functions as COM would, then checks the results
// against two shared tallies: the global count of UI object references and the tracker's count.
// The fixture requires both to be zero before a test and again after it, so a leaked reference
// shows up in the test that caused it. A test gets the factory from the fixture's helper, creates
// objects through it and releases both itself. Print ticket providers come from a replaceable
// creator function, which tests install and the teardown clears.
extern "C" HRESULT OrdanPtProviderCreateInstance(REFIID riid, void** ppv);

namespace {

const CLSID kclsidOther = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
const IID kiidNobodyAnswers = {0x87654321, 0x4321, 0x4321, {8, 7, 6, 5, 4, 3, 2, 1}};

class OrdanUiClassFactoryTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_EQ(glOrdanUiObjectReferences.load(), 0);
    ASSERT_EQ(GetOrdanUiTracker().GetTrackedCount(), 0u);
    // The flag is global and stays set once raised, so it is lowered here and a later check sees
    // nothing but this test's own calls.
    gfUtilDllEntryPointCalled = false;
  }
  void TearDown() override {
    IOemCF::SetPtProviderCreatorForTesting(nullptr);
    EXPECT_EQ(glOrdanUiObjectReferences.load(), 0) << "no OrdanUI reference outlives a test";
    EXPECT_EQ(GetOrdanUiTracker().GetTrackedCount(), 0u);
  }
  // Hands the caller one reference to release. ASSERT needs a function returning void, so a
  // failure is recorded with EXPECT and the pointer comes back null.
  static IClassFactory* Factory() {
    void* pv = nullptr;
    EXPECT_EQ(OrdanUiGetClassObject(CLSID_OEMUI, IID_IClassFactory, &pv), S_OK);
    return static_cast<IClassFactory*>(pv);
  }
};

TEST_F(OrdanUiClassFactoryTest, OnlyTheThreeClassesGiveTheFactory) {
  // A marker that is neither null nor a real address tells "left alone" from "set to null". An
  // unknown class leaves it at 0x1234, whereas an unknown interface of a known class, further
  // down, nulls it.
  void* pvUntouched = reinterpret_cast<void*>(0x1234);
  EXPECT_EQ(OrdanUiGetClassObject(kclsidOther, IID_IClassFactory, &pvUntouched), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(pvUntouched, reinterpret_cast<void*>(0x1234));

  for (const CLSID* kpClass : {&CLSID_OEMUI, &CLSID_OEMPTPROVIDER, &CLSID_OEMUIMXDC}) {
    void* pv = nullptr;
    ASSERT_EQ(OrdanUiGetClassObject(*kpClass, IID_IClassFactory, &pv), S_OK);
    auto* poFactory = static_cast<IClassFactory*>(pv);
    // AddRef returns the new count, so 2 means that the factory arrived with one reference. Two
    // releases then take it through 1 to 0.
    EXPECT_EQ(poFactory->AddRef(), 2u) << "the caller's reference only";
    EXPECT_EQ(poFactory->Release(), 1u);
    EXPECT_EQ(poFactory->Release(), 0u);
  }
  void* pv = reinterpret_cast<void*>(0x1234);
  EXPECT_EQ(OrdanUiGetClassObject(CLSID_OEMUI, kiidNobodyAnswers, &pv), E_NOINTERFACE);
  EXPECT_EQ(pv, nullptr);
}

TEST_F(OrdanUiClassFactoryTest, TheInterfaceDecidesWhatTheFactoryMakes) {
  IOemCF::SetPtProviderCreatorForTesting(&OrdanPtProviderCreateInstance);
  IClassFactory* poFactory = Factory();
  ASSERT_NE(poFactory, nullptr);
  const struct {
    const char* pszCase;
    const IID* kpIid;
    HRESULT hrExpected;
    bool fOrdanUi;
    bool fUtilitiesEntryPoint;
  } kaCases[] = {
      {"IUnknown", &IID_IUnknown, S_OK, true, false},
      {"IPrintOemUI", &IID_IPrintOemUI, S_OK, true, false},
      {"IPrintOemUI2", &IID_IPrintOemUI2, S_OK, true, false},
      {"settings interface", &IID_IOrdanDriverSettingsHelper, S_OK, false, true},
      {"print ticket provider", &IID_IPrintOemPrintTicketProvider, S_OK, false, true},
      {"imageable-area adjustment", &IID_IPrintOemUIMXDC, S_OK, false, false},
      {"nobody's", &kiidNobodyAnswers, E_NOINTERFACE, false, false},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    // Without this reset, the flag raised by the settings and ticket provider rows would still be
    // up at the imageable-area row, which expects it down.
    gfUtilDllEntryPointCalled = false;
    void* pv = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(poFactory->CreateInstance(nullptr, *kroCase.kpIid, &pv), kroCase.hrExpected);
    EXPECT_EQ(gfUtilDllEntryPointCalled.load(), kroCase.fUtilitiesEntryPoint);
    EXPECT_EQ(GetOrdanUiTracker().GetTrackedCount(), kroCase.fOrdanUi ? 1u : 0u);
    EXPECT_EQ(glOrdanUiObjectReferences.load(), kroCase.fOrdanUi ? 1 : 0) << "the caller's reference only";
    if (FAILED(kroCase.hrExpected)) {
      EXPECT_EQ(pv, nullptr);
      continue;
    }
    ASSERT_NE(pv, nullptr);
    // The cast works for whichever interface was asked for, because a COM interface pointer begins
    // with the IUnknown methods.
    auto* poObject = static_cast<IUnknown*>(pv);
    void* pvAgain = nullptr;
    EXPECT_EQ(poObject->QueryInterface(*kroCase.kpIid, &pvAgain), S_OK);
    static_cast<IUnknown*>(pvAgain)->Release();
    void* pvUi = nullptr;
    // One comparison covers both directions: UI objects must answer IPrintOemUI2 and the others
    // must not. The extra reference is dropped at once, or the final Release could not return 0.
    EXPECT_EQ(poObject->QueryInterface(IID_IPrintOemUI2, &pvUi) == S_OK, kroCase.fOrdanUi);
    if (pvUi != nullptr) static_cast<IUnknown*>(pvUi)->Release();
    EXPECT_EQ(poObject->Release(), 0u);
    EXPECT_EQ(GetOrdanUiTracker().GetTrackedCount(), 0u);
  }
  EXPECT_EQ(poFactory->Release(), 0u);
}

TEST_F(OrdanUiClassFactoryTest, AnOuterObjectIsRefused) {
  IClassFactory* poFactory = Factory();
  void* pv = nullptr;
  // The factory serves as its own outer object here, since a non-null pointer is what the refusal
  // needs.
  EXPECT_EQ(poFactory->CreateInstance(poFactory, IID_IUnknown, &pv), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(GetOrdanUiTracker().GetTrackedCount(), 0u);
  poFactory->Release();
}

// An object the factory could not make for want of memory (or of a thread
// the system would not start) is E_OUTOFMEMORY, which its caller says as
// memory, and shows no box of its own: the caller's one line says it. Any
// other failure is still E_FAIL.
TEST_F(OrdanUiClassFactoryTest, AnObjectShortOfMemoryIsOutOfMemoryWithoutABox) {
  const struct {
    const char* pszCase;
    IOemCF::PtProviderCreator pfnCreate;
    HRESULT hrExpected;
  } kaCases[] = {
      {"memory", [](REFIID, void**) -> HRESULT { throw std::bad_alloc(); }, E_OUTOFMEMORY},
      {"a thread the system would not start",
       [](REFIID, void**) -> HRESULT {
         throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
       },
       E_OUTOFMEMORY},
      {"anything else", [](REFIID, void**) -> HRESULT { throw std::runtime_error("not memory"); }, E_FAIL},
  };
  unsigned cBoxes = 0;
  // Counts the boxes and gives the default answer, so that no row waits for a user. The lambda
  // holds cBoxes by reference, so the old presenter must be back before this test returns.
  const plat::MessageBoxPresenter kfnOld = plat::SetMessageBoxPresenter([&cBoxes](const plat::MessageBoxRequest& kro) {
    ++cBoxes;
    return plat::DefaultMessageBoxAnswer(kro.uType);
  });
  IClassFactory* poFactory = Factory();
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    cBoxes = 0;
    IOemCF::SetPtProviderCreatorForTesting(kroCase.pfnCreate);
    void* pv = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(poFactory->CreateInstance(nullptr, IID_IPrintOemPrintTicketProvider, &pv), kroCase.hrExpected);
    if (kroCase.hrExpected == E_OUTOFMEMORY) EXPECT_EQ(cBoxes, 0u);
    EXPECT_EQ(GetOrdanUiTracker().GetTrackedCount(), 0u);
  }
  poFactory->Release();
  plat::SetMessageBoxPresenter(kfnOld);
}

TEST_F(OrdanUiClassFactoryTest, ServerLocksAndLiveObjectsKeepTheModule) {
  EXPECT_EQ(OrdanUiCanUnloadNow(), S_OK);
  IClassFactory* poFactory = Factory();
  EXPECT_EQ(poFactory->LockServer(TRUE), S_OK);
  EXPECT_EQ(OrdanUiCanUnloadNow(), S_FALSE);
  EXPECT_EQ(poFactory->LockServer(FALSE), S_OK);
  // The factory is still held at this point and the module may unload all the same: server locks
  // and UI objects count, a held factory does not.
  EXPECT_EQ(OrdanUiCanUnloadNow(), S_OK);

  void* pv = nullptr;
  ASSERT_EQ(poFactory->CreateInstance(nullptr, IID_IPrintOemUI2, &pv), S_OK);
  poFactory->Release();
  auto* poUi = static_cast<IPrintOemUI2*>(pv);
  EXPECT_EQ(poUi->AddRef(), 2u);
  // The global count is of references, not objects: one object held twice gives 2. The first
  // Release leaves 1 and still blocks unloading, the second leaves 0 and frees the module.
  EXPECT_EQ(glOrdanUiObjectReferences.load(), 2);
  EXPECT_EQ(OrdanUiCanUnloadNow(), S_FALSE);
  poUi->Release();
  EXPECT_EQ(OrdanUiCanUnloadNow(), S_FALSE);
  EXPECT_EQ(poUi->Release(), 0u);
  EXPECT_EQ(OrdanUiCanUnloadNow(), S_OK);
}

TEST_F(OrdanUiClassFactoryTest, TheLightCallsLoadNothing) {
  IClassFactory* poFactory = Factory();
  void* pv = nullptr;
  ASSERT_EQ(poFactory->CreateInstance(nullptr, IID_IPrintOemUI, &pv), S_OK);
  poFactory->LockServer(TRUE);
  poFactory->LockServer(FALSE);
  static_cast<IUnknown*>(pv)->Release();
  poFactory->Release();
  // Making a UI object, locking, unlocking and releasing must leave the utilities entry point
  // uncalled, unlike the settings and ticket provider requests above.
  EXPECT_FALSE(gfUtilDllEntryPointCalled.load());
  EXPECT_EQ(recordedreports::CountReports(u"PERFORMANCE REGRESSION!"), 0u);
}

}  // namespace
