#pragma once
// Reads and writes the platform features of a DEVMODE through the core
// driver's property-sheet items (OPTITEMs) while its document property sheet
// is up: a feature the core driver shows as an item is read from the item's
// selection and written by changing the item and telling the core driver at
// once; any other feature goes to the public DEVMODE. The items belong to
// the core driver; nothing here owns them, the block or the driver UI.
// The UI plug-in's build only.
#include "MsDevmodeBase.h"
#include "PrintOemUI.h"

class MsDevmodeUsingOptitems : public MsDevmodeBase {
 public:
  enum : LONG { CONTEXT_DOCPROP_GUI = 1 };

  // The base over the block's printer and pDm; context CONTEXT_DOCPROP_GUI.
  // The feature list is validated by CompleteConstruction, once the
  // property-sheet path has installed what it adds.
  MsDevmodeUsingOptitems(OEMCUIPPARAM* pOemCUIPParam, IPrintOemDriverUI* pDriverUI, DEVMODEW* pDm);
  ~MsDevmodeUsingOptitems() override;

  // A driver that is not PostScript-based gets its bins as the default
  // source item's table; then the feature list is validated.
  void CompleteConstruction();

  void Reinitialize(DEVMODEW* pDm) override;
  LONG GetMsFeatureValue(DataModelIds::tagFeatureEnum eFeature, bool fAsValueEnum) override;
  void SetMsFeatureValue(DataModelIds::tagFeatureEnum eFeature, LONG lValue, bool fIsValueEnum) override;
  bool IsMsFeatureAvailable(DataModelIds::tagFeatureEnum eFeature) override;

  // The driver's item for the feature; null when the feature has no item.
  // ExceptionCpsuiOptitemNotFound when the feature promises one the driver
  // does not show.
  OPTITEM* FindOptitem(DataModelIds::tagFeatureEnum eFeature);
  // The text of a name given as a resource number (loaded from modules
  // already in the process, "&" removed) or as a text.
  CXString GetOptitemNameString(const OPTITEM* kpOptItem, const MsFeatureRow& krRow);

  LONG GetContext() const { return m_lContext; }

 private:
  bool NameMatches(const OPTITEM& krItem, const MsFeatureRow& krRow);
  OPTITEM* FindByDmPub(DWORD dwDmPub);
  OPTITEM* FindByName(const MsFeatureRow& krRow);

  OEMCUIPPARAM* m_pOemCUIPParam;
  IPrintOemDriverUI* m_pDriverUI;
  LONG m_lContext;
};
