#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include "officeauto.h"

#include <cstdarg>
#include <vector>

#include "Automation.h"
#include "CodePages.h"
#include "ComInit.h"
#include "OrdanDebugMsg.h"
#include "UiDesktop.h"
#include "UiWindows.h"

namespace {

constexpr UINT kuWmActivate = 0x0006;
constexpr UINT kuWmActivateApp = 0x001C;
constexpr WPARAM kwWaInactive = 0;

// Runs the reads on the running application's object between the frame's
// deactivation and COM set-up and their undoing.
template <class Reads>
bool WithRunningApplication(LPCWSTR pszProgId, Reads reads) {
  const HWND hwndParent = GetForegroundWindow() != nullptr ? GetParent(GetForegroundWindow()) : nullptr;
  if (hwndParent != nullptr) {
    SendMessageW(hwndParent, kuWmActivate, kwWaInactive, 0);
    SendMessageW(hwndParent, kuWmActivateApp, FALSE, 0);
  }
  const bool fComInitialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  bool fResult = false;
  CLSID clsid{};
  IUnknown* pUnknown = nullptr;
  IDispatch* pApplication = nullptr;
  if (SUCCEEDED(CLSIDFromProgID(pszProgId, &clsid)) && SUCCEEDED(GetActiveObject(clsid, nullptr, &pUnknown)) &&
      SUCCEEDED(pUnknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&pApplication))))
    fResult = reads(pApplication);
  if (pApplication != nullptr) pApplication->Release();
  if (pUnknown != nullptr) pUnknown->Release();
  if (fComInitialized) CoUninitialize();
  if (hwndParent != nullptr) SendMessageW(hwndParent, kuWmActivateApp, TRUE, 0);
  return fResult;
}

// One property read; with fTrace a trace line before and after it names the
// step, so a hanging office program shows where it stopped.
HRESULT ReadProperty(IDispatch* p, const char16_t* pszName, VARIANT& rv, bool fTrace) {
  VariantInit(&rv);
  if (fTrace) X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"OfficePatch - Before reading %s", pszName);
  const HRESULT hr = AutoWrap(DISPATCH_PROPERTYGET, &rv, p, pszName, 0);
  if (fTrace)
    X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"OfficePatch - After reading %s: 0x%08lx", pszName,
                static_cast<LONG>(hr));
  return hr;
}

// Reads the property chain from the object; each object read is kept for
// release in reverse order, the last one at the back.
bool ReadChain(IDispatch* pStart, std::initializer_list<const char16_t*> names,
               std::vector<IDispatch*>& rvHeld, bool fTrace) {
  IDispatch* p = pStart;
  for (const char16_t* pszName : names) {
    VARIANT v;
    if (FAILED(ReadProperty(p, pszName, v, fTrace)) || v.vt != VT_DISPATCH || v.pdispVal == nullptr) {
      VariantClear(&v);
      return false;
    }
    rvHeld.push_back(v.pdispVal);
    p = v.pdispVal;
  }
  return true;
}

void ReleaseReverse(std::vector<IDispatch*>& rv) {
  for (auto it = rv.rbegin(); it != rv.rend(); ++it) (*it)->Release();
  rv.clear();
}

bool ReadNumber(IDispatch* p, const char16_t* pszName, VARIANT& rv, bool fTrace) {
  return SUCCEEDED(ReadProperty(p, pszName, rv, fTrace));
}

LONG AsLong(const VARIANT& kv) {
  return kv.vt == VT_I4 ? kv.lVal : kv.vt == VT_R4 ? static_cast<LONG>(kv.fltVal) : static_cast<LONG>(kv.dblVal);
}

double AsDouble(const VARIANT& kv) {
  return kv.vt == VT_R4 ? static_cast<double>(kv.fltVal) : kv.vt == VT_R8 ? kv.dblVal : static_cast<double>(kv.lVal);
}

}  // namespace

HRESULT AutoWrap(int iDispatchFlags, tagVARIANT* pvResult, IDispatch* pDispatch, LPCWSTR pszName, int cArgs, ...) {
  if (pDispatch == nullptr || pszName == nullptr) return E_FAIL;
  char achName[200] = {};
  WideCharToMultiByte(CP_ACP, 0, pszName, -1, achName, sizeof achName - 1, nullptr, nullptr);
  DISPID dispid = 0;
  HRESULT hr = pDispatch->GetIDsOfNames(IID_NULL, &pszName, 1, LOCALE_USER_DEFAULT, &dispid);
  if (FAILED(hr)) {
    X_DEBUG_MSG(DebugMessageCategories::utils, u"IDispatch::GetIDsOfNames(\"%S\") failed w/err0x%08lx", achName,
                static_cast<LONG>(hr));
    return hr;
  }
  std::vector<VARIANT> vArgs(static_cast<size_t>(cArgs > 0 ? cArgs : 0) + 1);
  va_list args;
  va_start(args, cArgs);
  for (int i = 0; i < cArgs; ++i) vArgs[static_cast<size_t>(i)] = va_arg(args, VARIANT);
  va_end(args);
  DISPID dispidNamed = DISPID_PROPERTYPUT;
  DISPPARAMS params{vArgs.data(), nullptr, static_cast<UINT>(cArgs > 0 ? cArgs : 0), 0};
  if ((iDispatchFlags & DISPATCH_PROPERTYPUT) != 0) {
    params.cNamedArgs = 1;
    params.rgdispidNamedArgs = &dispidNamed;
  }
  hr = pDispatch->Invoke(dispid, IID_NULL, LOCALE_SYSTEM_DEFAULT, static_cast<WORD>(iDispatchFlags), &params, pvResult,
                         nullptr, nullptr);
  if (FAILED(hr))
    X_DEBUG_MSG(DebugMessageCategories::utils, u"IDispatch::Invoke(\"%S\"=%08lx) failed w/err 0x%08lx", achName,
                static_cast<LONG>(dispid), static_cast<LONG>(hr));
  return hr;
}

bool GetWordPageSizeAndOrientation(int* piPaperSize, double* pdWidth, double* pdHeight, bool* pfPortrait) {
  if (piPaperSize == nullptr || pdWidth == nullptr || pdHeight == nullptr || pfPortrait == nullptr) return false;
  X_DEBUG_MSG(DebugMessageCategories::tracemsg,
              u"************ OfficePatch - Start GetWordPageSizeAndOrientation() for Word ************");
  return WithRunningApplication(u"Word.Application", [&](IDispatch* pWord) {
    std::vector<IDispatch*> vHeld;
    bool fRead = false;
    if (ReadChain(pWord, {u"ActiveDocument", u"Sections", u"First", u"PageSetup"}, vHeld, true)) {
      IDispatch* pPageSetup = vHeld.back();
      VARIANT v;
      if (ReadNumber(pPageSetup, u"PageWidth", v, true)) {
        *pdWidth = AsDouble(v);
        if (ReadNumber(pPageSetup, u"PageHeight", v, true)) {
          *pdHeight = AsDouble(v);
          if (ReadNumber(pPageSetup, u"Orientation", v, true)) {
            *pfPortrait = AsLong(v) == 0;
            if (ReadNumber(pPageSetup, u"PaperSize", v, true)) {
              *piPaperSize = static_cast<int>(AsLong(v));
              fRead = true;
            }
          }
        }
      }
    }
    ReleaseReverse(vHeld);
    return fRead;
  });
}

bool GetPowerPointOrientation(bool* pfPortrait) {
  if (pfPortrait == nullptr) return false;
  return WithRunningApplication(u"PowerPoint.Application", [&](IDispatch* pPowerPoint) {
    std::vector<IDispatch*> vHeld;
    bool fRead = false;
    VARIANT v;
    if (ReadChain(pPowerPoint, {u"ActivePresentation", u"PageSetup"}, vHeld, false) &&
        ReadNumber(vHeld.back(), u"SlideOrientation", v, false)) {
      *pfPortrait = AsLong(v) == 2;
      fRead = true;
    }
    ReleaseReverse(vHeld);
    return fRead;
  });
}

#undef ORDAN_FILE_CATEGORIES
