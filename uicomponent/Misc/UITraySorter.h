#pragma once
// The display order of the device's input trays ("input-trays-col"):
// numbered trays first, then inserters, feeders, the per-tray feeds and
// inserts, manual feed last; trays of one position keep the device's order.
// The order is rebuilt only when asked.
#include <cstdint>
#include <list>

#include "DataModelIds.h"
#include "PanelkitExport.h"

class DataModelFeatureServices;

class PANELKIT_API UITraySorter {
 public:
  explicit UITraySorter(DataModelFeatureServices& roServices) : m_roServices(roServices) {}
  ~UITraySorter() = default;
  UITraySorter(const UITraySorter&) = delete;
  UITraySorter& operator=(const UITraySorter&) = delete;

  // The positions in "input-trays-col" of the trays in display order.
  const std::list<int32_t>& getSortedTrayList(bool fResort);
  // 0 to 69; an unknown tray is reported and goes last (69).
  static int32_t getSortPosition(DataModelIds::tagValueEnum eTray, DataModelIds::tagValueEnum eControllerFamily);
  // The n-th entry of the sorted list; -1 (reported) outside it.
  int getNthItemFromList(int n);
  // The index of the first entry equal to the position; -1 when none is.
  int getListPositionOfItemN(int iPosition);

 protected:
  void sortTrayList();

 private:
  DataModelFeatureServices& m_roServices;
  std::list<int32_t> m_liSorted;
};
