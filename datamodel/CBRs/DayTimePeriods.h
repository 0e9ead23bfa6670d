#pragma once
// The time windows of one day that a job-creation-times entry limits a
// restriction to: seconds since midnight, both bounds inclusive, 0 to 86400
// (86400 is the end of the day). Population drops windows out of that range
// (each reported) and sorts the rest; a device clock difference moves the
// windows, splitting those that cross midnight and handing the part that
// falls on the neighbouring day back to the caller.
#include <cstdint>
#include <utility>
#include <vector>

#include "CXString.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"

class ProductStringLoader;
class SettingIdentifier;
class Settings;

inline constexpr int32_t gkiMinimumDayTimePeriod = 0;
inline constexpr int32_t gkiMaximumDayTimePeriod = 86400;

class HUBMODEL_API DayTimePeriods {
 public:
  typedef std::pair<int32_t, int32_t> PeriodType;  // (lower bound, upper bound)
  typedef std::vector<PeriodType> PeriodVectorType;

  DayTimePeriods() = default;
  explicit DayTimePeriods(PeriodVectorType vPeriods) : m_vDayTimePeriods(std::move(vPeriods)) {}

  // Reads the entry's "day-time-periods"; true when at least one valid
  // window is left.
  bool PopulateFromSettings(const SettingIdentifier& kroEntryId, Settings& roSettings);

  // The windows for the user, e.g. "9AM-5PM, 6PM-8PM"; a window of the whole
  // day is product string 2879, a window with equal bounds is left out.
  CXString GetDescription(ProductStringLoader& roLoader) const;

  // Out of 0-86400 is reported; the parts are computed anyway.
  static void GetTimeComponentsFromSeconds(const int32_t& kriSecondsSinceMidnight, int32_t& riHours,
                                           int32_t& riMinutes, int32_t& riSeconds);

  // Moves the windows by the delta (beyond one day it is reported and
  // reduced). Windows moving into the neighbouring day go to
  // rshpoNewDayTimePeriods, unless every window moved: then this list holds
  // them and rfEntirelyNewDay is true. Outputs stay untouched for delta 0.
  void AdjustForDeviceClock(const int32_t& kriDeviceTimeDelta, OdqSharedPtr<DayTimePeriods>& rshpoNewDayTimePeriods,
                            bool& rfEntirelyNewDay);

  // Equal once both are sorted and merged.
  bool HasSamePeriods(const DayTimePeriods& kroOther) const;
  // On a sorted list: overlapping, touching and one-second-apart windows become one.
  void MergeAdjacentPeriods();

  // The time in the user's locale: "9:30AM", "5PM"; 86400 reads as midnight.
  static CXString GetTimeOfDayText(uint32_t uiSecondsSinceMidnight);

  CXString GetDumpDisplayString() const;
  static CXString GetTimeDumpString(int32_t iSecondsSinceMidnight);

  const PeriodVectorType& GetPeriods() const { return m_vDayTimePeriods; }
  PeriodVectorType& GetPeriods() { return m_vDayTimePeriods; }
  bool IsEmpty() const { return m_vDayTimePeriods.empty(); }

 private:
  PeriodVectorType m_vDayTimePeriods;
};
