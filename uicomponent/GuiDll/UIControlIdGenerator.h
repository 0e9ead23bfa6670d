#pragma once
// Window ids of the controls of one molecule container: from the feature a
// control is bound to (feature x 10), from the molecule type and index for
// unbound molecules (types 16 to 19), else fallback ids (base + 50010, step
// 10); info buttons take 60000 and up, step 10; pop-up menu commands take
// menu x 10000 plus an item part.
#include <cstdint>
#include <vector>

#include "PanelkitExport.h"

class ListOfFeaturesRef;
class UIMenuItemBaseData;

class PANELKIT_API UIControlIdGenerator {
 public:
  explicit UIControlIdGenerator(int32_t iBaseId = 0) : m_iNextFallbackId(iBaseId + 50000) {}

  // Callers without an index pass -1 for index and sub-index.
  int32_t getBaseControlId(int32_t iFeature, int32_t iMoleculeType, int32_t iIndex, int32_t iSubIndex);
  // -1 when the type has no range of its own.
  int32_t getBaseControlIdNotFromFeatureEnum(int32_t iFeature, int32_t iMoleculeType, int32_t iIndex,
                                             int32_t iSubIndex);
  // A menu item command without item data (the counter range).
  int32_t getMenuItemId(int32_t iMenu);
  // By the item's kind: value items (0, 9, 10, 11) of built-in values
  // 2001 and up, kind 1 from its two numbers in 5000 to 8999, kinds 2 to 7
  // the leaf feature of its setting within the features, all else (and a
  // missing feature list or leaf) the counter range from 9001.
  int32_t getMenuItemId(int32_t iMenu, const UIMenuItemBaseData* kpItem, const ListOfFeaturesRef* kpFeatures);
  // The next free info-button id (60000, 60010, ...), registered at once.
  int32_t getInfoButtonId();
  bool isUsed(int32_t iId) const;
  void setNextFallbackId(int32_t iId) { m_iNextFallbackId = iId; }
  // A menu that drops its items starts its commands afresh, so a rebuild
  // repeats every id.
  void resetMenuItemCounter() { m_iMenuItemCounter = 0; }

 private:
  int32_t nextFallbackId();
  int32_t counterValue();

  int32_t m_iNextFallbackId;
  int32_t m_iMenuItemCounter = 0;
  std::vector<int32_t> m_viUsed;
};
