#pragma once
// The workflow object of the tests' own workflow library: it records what
// the plug-in side asks of it, for the tests to read through the object.
#include "WorkflowBase.h"

class TestWorkflow : public WorkflowBase {
 public:
  void SetPrinterHandle(HANDLE hPrinter) override {
    m_hPrinter = hPrinter;
    ++m_iSetPrinterHandleCalls;
    if (m_pfnOnSetPrinterHandle != nullptr) m_pfnOnSetPrinterHandle(hPrinter);
  }
  DWORD GetWorkFlowType() override { return 3; }
  ProductData* GetProductDataObj() override { return reinterpret_cast<ProductData*>(&m_iProductDataStandIn); }
  ProductStringLoader* GetProductStringLoader() override { return nullptr; }
  bool UpdatePublicAndPrivateDevmodeWithDataModelData() override {
    ++m_iDevmodeUpdates;
    return true;
  }
  bool CacheDeviceSettingWithDatamodelData(const ByteBuffer& krbufDeviceSettings) override {
    m_pLastDeviceSettings = &krbufDeviceSettings;
    return false;
  }
  bool UpdateRegistryWithDataModelData(bool fFirstFlag, bool fSecondFlag) override {
    m_iLastRegistryFlags = (fFirstFlag ? 2 : 0) | (fSecondFlag ? 1 : 0);
    return fSecondFlag;
  }

  // Passcode rules from the test's own answerer; none without one.
  bool GetPasscodeRule(HANDLE hPrinter, LONG lKind, LONG& rlLength, CXString& rcsValidCharacters) override {
    return m_pfnPasscodeRule != nullptr && m_pfnPasscodeRule(hPrinter, lKind, rlLength, rcsValidCharacters);
  }

  // The test's own code, run when the binding hands over the printer (it
  // may throw, as a failing printer call would).
  void (*m_pfnOnSetPrinterHandle)(HANDLE hPrinter) = nullptr;
  bool (*m_pfnPasscodeRule)(HANDLE hPrinter, LONG lKind, LONG& rlLength, CXString& rcsValidCharacters) = nullptr;
  HANDLE m_hPrinter = nullptr;
  int m_iSetPrinterHandleCalls = 0;
  int m_iDevmodeUpdates = 0;
  int m_iLastRegistryFlags = -1;
  const ByteBuffer* m_pLastDeviceSettings = nullptr;
  int m_iProductDataStandIn = 0;
};

// Exports of the library besides the two of every workflow library.
using TestWorkflowLiveObjectsExport = int (*)();
using TestWorkflowFailCreationExport = void (*)(int);
using TestWorkflowOnSetPrinterHandleExport = void (*)(void (*)(HANDLE));
using TestWorkflowInstantiateDataModelExport = int (*)(WorkflowBase*);
using TestWorkflowProviderObjectsAtReleaseExport = int (*)();
