#pragma once
// What one import of constraint XML may make of the model: keywords from the
// file make run-time values of their features, and a file is outside data,
// so a keyword is at most kuiMaxKeywordLength characters and one import
// makes at most kuiMaxRunTimeValues values. The readers hold one budget per
// import and give it to every condition builder.
#include <cstdint>

#include "HubmodelExport.h"

class HUBMODEL_API XmlConstraintImportBudget {
 public:
  static constexpr uint32_t kuiMaxKeywordLength = 255;
  static constexpr uint32_t kuiMaxRunTimeValues = 1000;

  XmlConstraintImportBudget() : m_uiRunTimeValues(0) {}

  // Counts one more run-time value; false (nothing counted) once the import
  // made its maximum.
  bool TakeRunTimeValue() {
    if (m_uiRunTimeValues >= kuiMaxRunTimeValues) return false;
    ++m_uiRunTimeValues;
    return true;
  }
  uint32_t GetRunTimeValuesMade() const { return m_uiRunTimeValues; }

 private:
  uint32_t m_uiRunTimeValues;
};
