// The edit control's typing filter and number parsing, and the edit
// molecule's check of an entry, over any typed or pasted text, options word
// and range (text from a user or the clipboard is outside input). Input:
// options (4 bytes), minimum and maximum (4 bytes each), the molecule's
// option word (4 bytes), a byte choosing typing or pasting, then the text as
// UTF-16LE. Whatever the input: a parsed number lies inside the range, a
// text the filter keeps passes the filter, and nothing reads past a buffer.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "ModelFuzzRig.h"
#include "DataModelManager.h"
#include "UIColumn.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "UIEditControl.h"
#include "UIEditMolecule.h"
#include "UIEntryControlData.h"
#include "UIMolecule.h"
#include "UIServices.h"
#include "UiDialogs.h"
#include "UiWindows.h"

namespace {

// One small model for every input: the molecule needs a context; it binds
// no feature of it.
DataModelManager& Model() {
  static modelfuzz::Environment* s_pEnvironment = new modelfuzz::Environment("fuzz_entry_typing", true);
  static DataModelManager* s_pModel = s_pEnvironment->PopulatedModel().release();
  return *s_pModel;
}

uint32_t Long(fuzzsupport::Input& ro) { return ro.Word() | ro.Word() << 16; }

HWND Parent() {
  static HWND s_h = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"FuzzEntryParent";
    RegisterClassExW(&wc);
    return CreateWindowExW(0, u"FuzzEntryParent", u"", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr, nullptr, nullptr);
  }();
  return s_h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pb, size_t cb) {
  fuzzsupport::Input in{pb, cb};
  const DWORD kdwOptions = Long(in);
  int iMin = static_cast<int>(Long(in));
  int iMax = static_cast<int>(Long(in));
  if (iMin > iMax) std::swap(iMin, iMax);
  const DWORD kdwMoleculeOptions = Long(in);
  const bool kfPaste = (in.Byte() & 1) != 0;
  const std::u16string kstrText = fuzzsupport::Utf16LE(in.p, in.n);
  UIServices oServices;
  HWND hParent = Parent();
  static const CXString s_csAllowed(u"0123456789ABCabc-_.");
  UIEditControl oEdit(hParent, 700, oServices, nullptr, POINT{2, 2}, SIZE{80, 11}, 0, kdwOptions, 64, s_csAllowed, true);
  oEdit.setRange(iMin, iMax);
  _UIWindowsMessage oUpdate;
  oUpdate.hwnd = hParent;
  oUpdate.message = WM_COMMAND;
  oUpdate.wParam = MAKEWPARAM(700, EN_UPDATE);
  if (kfPaste) {
    SendMessageW(oEdit.getHwnd(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(kstrText.c_str()));
    oEdit.handleMessage(oUpdate);
  } else {
    for (char16_t c : kstrText) {
      SendMessageW(oEdit.getHwnd(), WM_CHAR, c, 1);
      oEdit.handleMessage(oUpdate);
    }
  }
  const CXString kcsKept = oEdit.getText();
  CHECK(kcsKept.IsEmpty() || oEdit.isTextAllowed(kcsKept) || kcsKept.GetLength() > 64);
  int iError = 0;
  const int kiValue = oEdit.getNumericValue(false, iError);
  CHECK(kiValue >= iMin && kiValue <= iMax);
  CHECK(iError >= 0 && iError <= 6);
  // The raw text, not filtered: as a paste into a molecule's edit reads it.
  SetWindowTextW(oEdit.getHwnd(), kstrText.c_str());
  const int kiRaw = oEdit.getNumericValue(true, iError);
  CHECK(kiRaw >= iMin && kiRaw <= iMax);

  // The molecule's check of the entry, without a model (no feature bound).
  const UIEditRecord koRecord{80, 11, 64, 0, kdwMoleculeOptions, UITextField{0}, nullptr, UITextField{0}, 0};
  const UIControlRecord koControl{9, UIFeatureReference{1}, &koRecord};
  const UIMoleculeRecord koMolecule{41, 0, 0, 1, 0, 0, 0, &koControl, 1, nullptr, 0, nullptr};
  const UIMoleculeData koData(&koMolecule);
  UIControlIdGenerator oIds;
  const _UIMoleculeInitStruct koInit{&koData, &oIds, nullptr, &oServices, nullptr, nullptr, nullptr, nullptr,
                                     Model().GetFeatures(), nullptr};
  UIEditMolecule oMolecule(koInit);
  oMolecule.setLocationAndWidth(POINT{2, 20}, 100);
  oMolecule.initialize(hParent, nullptr, nullptr, nullptr);
  if (UIEditControl* p = oMolecule.getEditControl()) {
    SetWindowTextW(p->getHwnd(), kstrText.c_str());
    (void)oMolecule.validateData();
    oMolecule.dump();
  }
  return 0;
}
