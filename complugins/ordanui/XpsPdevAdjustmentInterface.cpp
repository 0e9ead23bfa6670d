/*
 * Narrows a page's imageable area to the printer model's margins when the job asks for standard
 * margins or states none. A request first binds the workflow kept in the object, then reads the
 * margin setting through a view of the DEVMODE, and last lets the layout code rewrite the
 * rectangle from the product data. Exceptions raised on the way are shown and turned into E_FAIL,
 * so they do not cross the COM boundary. The reference count decides the object's life.
 */
#include "XpsPdevAdjustmentInterface.h"

#include <exception>
#include <new>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "DataModelIds.h"
#include "Forms.h"
#include "LastError.h"
#include "LayoutFeatureManager.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "XDevmode.h"

namespace {

// A null exception stands for one of unknown type. The method name is fixed text because
// AdjustImageableArea is the one caller.
void XpsAdjustShowException(const std::exception* kpoException) {
  OrdanException::DisplayExceptionMessage(false, OperatingSystem::IsThreadWithLowPermissions(), kpoException,
                                          OrdanThrowSite::GetSiteFileName(__FILE__), __LINE__,
                                          CXString(u"XpsPdevAdjustmentInterface::AdjustImageableArea"), nullptr,
                                          nullptr, CXString(), CXString());
}

}  // namespace

XpsPdevAdjustmentInterface::XpsPdevAdjustmentInterface() : m_cRef(1) {}

HRESULT XpsPdevAdjustmentInterface::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IPrintOemUIMXDC)) {
    *ppv = static_cast<IPrintOemUIMXDC*>(this);
    // The pointer handed out carries its own reference, which the caller gives back with Release.
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG XpsPdevAdjustmentInterface::AddRef() { return static_cast<ULONG>(++m_cRef); }

ULONG XpsPdevAdjustmentInterface::Release() {
  // The new count is kept in a local because the member is gone once the object is deleted.
  const LONG c = --m_cRef;
  if (c == 0) delete this;
  return static_cast<ULONG>(c);
}

HRESULT XpsPdevAdjustmentInterface::AdjustImageableArea(HANDLE hPrinter, ULONG, const DEVMODEW* pDevMode, ULONG,
                                                        const void*, RECTL* prclImageableArea) {
  try {
    m_oWorkflowWrapper.InitializeWorkflowIfNotAlreadyInitialized(hPrinter);
    X_ASSERT(m_oWorkflowWrapper.IsWorkflowInitialized(),
             u"Unable to get a workflow object in XpsPdevAdjustmentInterface::AdjustImageableArea().");
    if (pDevMode == nullptr) {
      X_ASSERT(pDevMode, u"XpsPdevAdjustmentInterface::AdjustImageableArea returning E_FAIL!");
      return E_FAIL;
    }
    // A view of the caller's DEVMODE: nothing is written through it.
    XDevmode oView;
    oView.Initialize(const_cast<DEVMODEW*>(pDevMode));
    bool fFound = false;
    LONG lMargins = oView.GetAttributeBytesIndexedListRef().GetOptionValue(
        AttributeBytesFeatureId(DataModelIds::FEAT_MARGINS), &fFound);
    // A DEVMODE without the setting is treated like one with standard margins by the test below.
    if (!fFound) lMargins = DataModelIds::VAL_UNSPECIFIED;
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"XpsPdevAdjustmentInterface::AdjustImageableArea(): dmPaperSize=%u, UseStandardMargins=%u",
                DWORD(WORD(pDevMode->dmPaperSize)),
                lMargins == DataModelIds::VAL_MARGINS_STANDARD ? 1u : 0u);
    // Any other margin choice, or no rectangle, leaves the area as it came and still succeeds.
    if ((lMargins == DataModelIds::VAL_MARGINS_STANDARD || lMargins == DataModelIds::VAL_UNSPECIFIED) &&
        prclImageableArea != nullptr) {
      ProductData* poProduct = m_oWorkflowWrapper.GetProductDataObj();
      if (poProduct == nullptr) return E_FAIL;
      // The same rectangle is input and output, so the result replaces the caller's values.
      LayoutFeatureManager::GetImageableArea(*poProduct, hPrinter, pDevMode->dmPaperSize, *prclImageableArea,
                                             *prclImageableArea);
    }
    return S_OK;
  } catch (const std::bad_alloc& e) {
    XpsAdjustShowException(&e);
  } catch (const std::exception& e) {
    XpsAdjustShowException(&e);
  } catch (...) {
    XpsAdjustShowException(nullptr);
  }
  return E_FAIL;
}

HRESULT XpsPdevAdjustmentInterface::AdjustImageCompression(HANDLE, ULONG, const DEVMODEW*, ULONG, const void*, INT*) {
  return E_NOTIMPL;
}

HRESULT XpsPdevAdjustmentInterface::AdjustDPI(HANDLE, ULONG, const DEVMODEW*, ULONG, const void*, LONG*) {
  return E_NOTIMPL;
}
