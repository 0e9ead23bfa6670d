#pragma once
// One collection of a CBR context's "job-creation-times": the days of the
// week ("days-of-week", none or all seven meaning every day) and the time
// windows of those days ("day-time-periods", none meaning the whole day) in
// which the restriction applies. A device clock difference moves the
// windows and, where they cross midnight, the days; days are "sunday" to
// "saturday" with order indexes 0 to 6, Saturday followed by Sunday.
// Weekdays and indexes out of range (the document and the clock are outside
// input) are reported and read as "unspecified", never used as indexes.
#include <ctime>
#include <cstdint>
#include <memory>
#include <vector>

#include "CXString.h"
#include "DayTimePeriods.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "ValueId.h"

class ProductStringLoader;
class SettingIdentifier;
class Settings;

class HUBMODEL_API JobCreationTimeEntry {
 public:
  typedef std::vector<ValueId> DaysOfWeekVectorType;
  typedef std::vector<OdqSharedPtr<JobCreationTimeEntry>> EntryVectorType;

  // Every day, no days, no periods, an empty DayTimePeriods.
  JobCreationTimeEntry();
  // An entry made in code (a moved or gathered entry); the windows are copied.
  JobCreationTimeEntry(bool fAllDaysOfWeek, DaysOfWeekVectorType vDaysOfWeek, bool fDayTimePeriodsProvided,
                       const DayTimePeriods::PeriodVectorType& krvPeriods);
  // Owns a copy of the other's windows.
  JobCreationTimeEntry(const JobCreationTimeEntry& kroOther);
  JobCreationTimeEntry& operator=(const JobCreationTimeEntry& kroOther) = delete;
  ~JobCreationTimeEntry();

  // False (reported) when the collection has neither days nor periods.
  bool PopulateFromSettings(const SettingIdentifier& kroEntryId, Settings& roSettings);

  // True when the local time falls on one of the days and inside a window
  // (both ends included).
  bool IsDayAndTimeRestricted(const struct tm& krtmCheckTime) const;

  // True when the two entries cover neighbouring runs of days with the same
  // windows; rfThisFollowsOther tells which run comes first.
  bool AdjacentWeekDaysAndSameTimes(const JobCreationTimeEntry& kroToCompare, bool& rfThisFollowsOther) const;

  // Moves the entry by the delta; an entry for the neighbouring days, made
  // from the windows that crossed midnight, is appended to rvNewEntries.
  void AdjustForDeviceClock(const int32_t& kriDeviceTimeDelta, EntryVectorType& rvNewEntries);

  // Shifts each day by -7 to 7 days in place; order is kept.
  static void AdjustDaysOfWeek(DaysOfWeekVectorType& rvDaysOfWeek, int32_t iAdjustment);
  // 9 (reported) for a value that is no day.
  static int32_t GetDayOfWeekOrderIndex(const ValueId& kroDayOfWeek);
  // "unspecified" (reported) for an index outside 0-6.
  static ValueId GetDayOfWeekValueFromOrderIndex(const int32_t& kriOrderIndex);
  // 0 (reported) for an index outside 0-6.
  static int32_t GetNextDayOfWeekOrderIndex(const int32_t& kriOrderIndex);
  // Sorted; one run that wraps over the week's end starts at its first day.
  std::vector<uint32_t> GetSortedDayOfWeekOrderIndexes() const;
  static bool IncludesEveryDayOfWeek(const DaysOfWeekVectorType& krvDaysOfWeek);

  bool HasSameDaysAndPeriods(const JobCreationTimeEntry& kroOther) const;
  // Adds the other's windows to this entry's, sorted and merged.
  void MergeDayTimePeriods(const JobCreationTimeEntry& kroOther);

  // "Friday, Monday-Wednesday/9AM-5PM"; empty for every day, all day.
  CXString GetDescription(ProductStringLoader& roLoader) const;
  CXString GetDumpDisplayString() const;

  bool GetAllDaysOfWeek() const { return m_fAllDaysOfWeek; }
  void SetAllDaysOfWeek(bool fAllDaysOfWeek) { m_fAllDaysOfWeek = fAllDaysOfWeek; }
  const DaysOfWeekVectorType& GetDaysOfWeekValues() const { return m_oDaysOfWeekValues; }
  DaysOfWeekVectorType& GetDaysOfWeekValues() { return m_oDaysOfWeekValues; }
  bool GetDayTimePeriodsProvided() const { return m_fDayTimePeriodsProvided; }
  // Null only in an entry whose periods were taken away; never after population.
  const DayTimePeriods* GetDayTimePeriods() const { return m_apoDayTimePeriods.get(); }

 private:
  bool m_fAllDaysOfWeek;
  DaysOfWeekVectorType m_oDaysOfWeekValues;
  bool m_fDayTimePeriodsProvided;
  std::unique_ptr<DayTimePeriods> m_apoDayTimePeriods;
};
