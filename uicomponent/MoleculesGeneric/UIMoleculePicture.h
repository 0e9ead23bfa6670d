#pragma once
// The picture beside a molecule, made and shown alike by the menu, pick-one
// and entry molecules: placed left of the molecule, keeping its orientation
// when its definition says so, with the hand cursor when it is clickable, a
// tooltip when named, and the definition's first picture.
#include <set>

#include "PanelkitExport.h"
#include "UiTypes.h"

class UIControlData;
class UIImageControl;
class UIImageControlData;
class UIMoleculeData;
class UIServices;
class UIToolTips;
struct UIImageRecord;

class PANELKIT_API UIMoleculePicture {
 public:
  // This library's module, whose resources hold the pictures.
  static HINSTANCE module();
  // The image definition of a control definition, null when it is none.
  static const UIImageControlData* imageData(const UIControlData* kp);
  // Null when the definition is not an image definition with its record.
  // The left edge moves by the extra offset when fOffset is set.
  static UIImageControl* create(const UIControlData* kpData, int iId, HWND hwndParent, UIServices& roServices,
                                HFONT hFont, POINT ptMolecule, bool fStretch, bool fOffset, UIToolTips* pToolTips,
                                bool fShowFirst = true);
  // Shows the definition's first picture (none named: nothing is loaded).
  static void showFirst(UIImageControl& ro, const UIImageRecord& kr);
  static void show(UIImageControl& ro, const UIImageRecord& kr, long long llImage);
  // A click (codes 0 and 1) on the picture.
  static bool isClick(UINT uMsg, WPARAM wParam, const UIImageControl* kp);
  // Enables and repaints.
  static void enable(UIImageControl* p, bool fEnable);
  // What clicks on the definition's pictures open: actions 27 and 28 the
  // dialog, 37 the property sheet named by the action parameter.
  static void collectTargets(const UIMoleculeData* kpMolecule, std::set<int>& rsiDialogs, std::set<int>& rsiSheets);
  // The edit kinds count each picture's click parameter as a dialog, whatever its action.
  static void collectParametersAsDialogs(const UIMoleculeData* kpMolecule, std::set<int>& rsiDialogs);
};
