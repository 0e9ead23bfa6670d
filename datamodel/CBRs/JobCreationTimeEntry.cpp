#include "JobCreationTimeEntry.h"

#include <algorithm>
#include <set>

#include "DataModelIds.h"
#include "FeatureId.h"
#include "ListOfValuesSettingsReference.h"
#include "OrdanAssert.h"
#include "ProductStringLoader.h"
#include "SettingIdentifier.h"
#include "Settings.h"

namespace DM = DataModelIds;

namespace {

constexpr int32_t kiDaysInWeek = 7;
constexpr int32_t kiNoDayOrderIndex = 9;
constexpr UINT kuiEntryEveryDayString = 982;
constexpr UINT kuiEntryAllDayString = 2879;

CXString EntryIdentifierText(const SettingIdentifier& kroId) { return kroId.GetDumpDisplayString(true, true); }

bool IsDayOfWeekOrderIndex(int32_t iIndex) { return iIndex >= 0 && iIndex < kiDaysInWeek; }

CXString DayKeywordText(const ValueId& kroValue) {
  if (ValueId::DoesValueIdExist(kroValue.GetValueEnum())) return kroValue.GetValueName();
  return CXString::FormatString(u"%d", static_cast<int>(kroValue.GetValueEnum()));
}

}  // namespace

JobCreationTimeEntry::JobCreationTimeEntry()
    : m_fAllDaysOfWeek(true), m_fDayTimePeriodsProvided(false), m_apoDayTimePeriods(std::make_unique<DayTimePeriods>()) {}

JobCreationTimeEntry::JobCreationTimeEntry(bool fAllDaysOfWeek, DaysOfWeekVectorType vDaysOfWeek,
                                           bool fDayTimePeriodsProvided, const DayTimePeriods::PeriodVectorType& krvPeriods)
    : m_fAllDaysOfWeek(fAllDaysOfWeek),
      m_oDaysOfWeekValues(std::move(vDaysOfWeek)),
      m_fDayTimePeriodsProvided(fDayTimePeriodsProvided),
      m_apoDayTimePeriods(std::make_unique<DayTimePeriods>(krvPeriods)) {}

JobCreationTimeEntry::JobCreationTimeEntry(const JobCreationTimeEntry& kroOther)
    : m_fAllDaysOfWeek(kroOther.m_fAllDaysOfWeek),
      m_oDaysOfWeekValues(kroOther.m_oDaysOfWeekValues),
      m_fDayTimePeriodsProvided(kroOther.m_fDayTimePeriodsProvided),
      m_apoDayTimePeriods(kroOther.m_apoDayTimePeriods ? std::make_unique<DayTimePeriods>(*kroOther.m_apoDayTimePeriods)
                                                       : nullptr) {}

JobCreationTimeEntry::~JobCreationTimeEntry() = default;

bool JobCreationTimeEntry::PopulateFromSettings(const SettingIdentifier& kroEntryId, Settings& roSettings) {
  const SettingIdentifier oDaysId =
      roSettings.GetUpdatedContextForAttribute(kroEntryId, FeatureId(DM::FEAT_DAYS_OF_WEEK), false);
  Settings::SettingsStateEnum eState = Settings::SSET_NONEXISTENT;
  m_oDaysOfWeekValues.clear();
  roSettings.GetListOfOptions(oDaysId, eState).GetVectorOfValues(m_oDaysOfWeekValues);
  const bool fGotDaysOfWeekValues = eState == Settings::SSET_SPECIFIED && !m_oDaysOfWeekValues.empty();
  m_fAllDaysOfWeek = fGotDaysOfWeekValues ? IncludesEveryDayOfWeek(m_oDaysOfWeekValues) : true;

  auto apoPeriods = std::make_unique<DayTimePeriods>();
  if (apoPeriods->PopulateFromSettings(kroEntryId, roSettings)) {
    m_apoDayTimePeriods = std::move(apoPeriods);
    m_fDayTimePeriodsProvided = true;
  } else {
    m_apoDayTimePeriods = std::make_unique<DayTimePeriods>();
    m_fDayTimePeriodsProvided = false;
  }

  if (!fGotDaysOfWeekValues && !m_fDayTimePeriodsProvided) {
    X_VERIFY((fGotDaysOfWeekValues || m_fDayTimePeriodsProvided),
             u"Encountered a job-creation-times collection without any information. Expecting to find at least one of "
             u"days-of-week or day-time-periods. This collection will be ignored: %s",
             EntryIdentifierText(kroEntryId));
    return false;
  }
  return true;
}

bool JobCreationTimeEntry::IncludesEveryDayOfWeek(const DaysOfWeekVectorType& krvDaysOfWeek) {
  if (krvDaysOfWeek.size() < static_cast<size_t>(kiDaysInWeek)) return false;
  for (int32_t i = 0; i < kiDaysInWeek; ++i) {
    const ValueId oDay(static_cast<DM::tagValueEnum>(DM::VAL_DAYS_OF_WEEK_SUNDAY + i));
    if (std::find(krvDaysOfWeek.begin(), krvDaysOfWeek.end(), oDay) == krvDaysOfWeek.end()) return false;
  }
  return true;
}

bool JobCreationTimeEntry::IsDayAndTimeRestricted(const struct tm& krtmCheckTime) const {
  const bool fKnownWeekDay = IsDayOfWeekOrderIndex(krtmCheckTime.tm_wday);
  ValueId oDay(DM::VAL_UNSPECIFIED);
  if (fKnownWeekDay) {
    oDay = GetDayOfWeekValueFromOrderIndex(krtmCheckTime.tm_wday);
  } else {
    X_UNREACHABLE(
        u"The week day value, %ld, in the incoming tm structure is not in the valid range 0-6. Treating the weekday "
        u"as unspecified.",
        static_cast<LONG>(krtmCheckTime.tm_wday));
  }

  if (!m_fAllDaysOfWeek) {
    // An unknown weekday is on none of the entry's days, whatever values the document listed.
    if (!fKnownWeekDay || m_oDaysOfWeekValues.empty()) return false;
    if (std::find(m_oDaysOfWeekValues.begin(), m_oDaysOfWeekValues.end(), oDay) == m_oDaysOfWeekValues.end())
      return false;
  }
  if (!m_fDayTimePeriodsProvided) return true;
  if (m_apoDayTimePeriods == nullptr) {
    X_VERIFY(0 != m_apoDayTimePeriods.get());
    return false;
  }

  const int64_t iSeconds = static_cast<int64_t>(krtmCheckTime.tm_hour) * 3600 +
                           static_cast<int64_t>(krtmCheckTime.tm_min) * 60 + krtmCheckTime.tm_sec;
  for (const DayTimePeriods::PeriodType& krPeriod : m_apoDayTimePeriods->GetPeriods()) {
    if (krPeriod.first <= iSeconds && iSeconds <= krPeriod.second) return true;
  }
  return false;
}

int32_t JobCreationTimeEntry::GetDayOfWeekOrderIndex(const ValueId& kroDayOfWeek) {
  const int32_t iIndex = static_cast<int32_t>(kroDayOfWeek.GetValueEnum()) - DM::VAL_DAYS_OF_WEEK_SUNDAY;
  if (IsDayOfWeekOrderIndex(iIndex)) return iIndex;
  X_UNREACHABLE();
  return kiNoDayOrderIndex;
}

ValueId JobCreationTimeEntry::GetDayOfWeekValueFromOrderIndex(const int32_t& kriOrderIndex) {
  if (IsDayOfWeekOrderIndex(kriOrderIndex))
    return ValueId(static_cast<DM::tagValueEnum>(DM::VAL_DAYS_OF_WEEK_SUNDAY + kriOrderIndex));
  X_UNREACHABLE();
  return ValueId(DM::VAL_UNSPECIFIED);
}

int32_t JobCreationTimeEntry::GetNextDayOfWeekOrderIndex(const int32_t& kriOrderIndex) {
  if (IsDayOfWeekOrderIndex(kriOrderIndex)) return kriOrderIndex == kiDaysInWeek - 1 ? 0 : kriOrderIndex + 1;
  X_UNREACHABLE();
  return 0;
}

void JobCreationTimeEntry::AdjustDaysOfWeek(DaysOfWeekVectorType& rvDaysOfWeek, int32_t iAdjustment) {
  X_ASSERT((iAdjustment >= -7) && (iAdjustment <= 7));
  if (iAdjustment == -7 || iAdjustment == 0 || iAdjustment == 7) return;
  for (ValueId& roDay : rvDaysOfWeek) {
    const int32_t iOrderIndex = GetDayOfWeekOrderIndex(roDay);
    // A value that is no day stays what it was rather than becoming one.
    if (!IsDayOfWeekOrderIndex(iOrderIndex)) continue;
    int32_t i = iOrderIndex + iAdjustment;
    if (i < 0) {
      i += kiDaysInWeek;
    } else if (i > kiDaysInWeek - 1) {
      i -= kiDaysInWeek;
    }
    roDay = GetDayOfWeekValueFromOrderIndex(i);
  }
}

std::vector<uint32_t> JobCreationTimeEntry::GetSortedDayOfWeekOrderIndexes() const {
  std::vector<uint32_t> vIndexes;
  vIndexes.reserve(m_oDaysOfWeekValues.size());
  for (const ValueId& kroDay : m_oDaysOfWeekValues) vIndexes.push_back(static_cast<uint32_t>(GetDayOfWeekOrderIndex(kroDay)));
  std::sort(vIndexes.begin(), vIndexes.end());
  if (vIndexes.size() >= 2) {
    size_t cBreaks = 0;
    size_t iLastBreak = 0;
    for (size_t j = 1; j < vIndexes.size(); ++j) {
      if (static_cast<int32_t>(vIndexes[j]) != GetNextDayOfWeekOrderIndex(static_cast<int32_t>(vIndexes[j - 1]))) {
        ++cBreaks;
        iLastBreak = j;
      }
    }
    if (cBreaks == 1)
      std::rotate(vIndexes.begin(), vIndexes.begin() + static_cast<std::ptrdiff_t>(iLastBreak), vIndexes.end());
  }
  return vIndexes;
}

bool JobCreationTimeEntry::AdjacentWeekDaysAndSameTimes(const JobCreationTimeEntry& kroToCompare,
                                                        bool& rfThisFollowsOther) const {
  if (m_fAllDaysOfWeek || kroToCompare.m_fAllDaysOfWeek) return false;
  const std::vector<uint32_t> vuiThisOrderIndex = GetSortedDayOfWeekOrderIndexes();
  const std::vector<uint32_t> vuiOrderIndexToCompare = kroToCompare.GetSortedDayOfWeekOrderIndexes();
  if (vuiThisOrderIndex.empty() || vuiOrderIndexToCompare.empty()) {
    X_VERIFY((!vuiThisOrderIndex.empty() && !vuiOrderIndexToCompare.empty()),
             u"We should never get here with empty index vectors!");
    return false;
  }
  if (GetNextDayOfWeekOrderIndex(static_cast<int32_t>(vuiOrderIndexToCompare.back())) ==
      static_cast<int32_t>(vuiThisOrderIndex.front())) {
    rfThisFollowsOther = true;
  } else if (GetNextDayOfWeekOrderIndex(static_cast<int32_t>(vuiThisOrderIndex.back())) ==
             static_cast<int32_t>(vuiOrderIndexToCompare.front())) {
    rfThisFollowsOther = false;
  } else {
    return false;
  }

  if (!m_fDayTimePeriodsProvided) return !kroToCompare.m_fDayTimePeriodsProvided;
  if (!kroToCompare.m_fDayTimePeriodsProvided) return false;
  if (m_apoDayTimePeriods == nullptr || kroToCompare.m_apoDayTimePeriods == nullptr) {
    X_VERIFY((0 != m_apoDayTimePeriods.get()) && (0 != kroToCompare.m_apoDayTimePeriods.get()));
    return true;
  }
  return m_apoDayTimePeriods->HasSamePeriods(*kroToCompare.m_apoDayTimePeriods);
}

bool JobCreationTimeEntry::HasSameDaysAndPeriods(const JobCreationTimeEntry& kroOther) const {
  if (m_fAllDaysOfWeek != kroOther.m_fAllDaysOfWeek) return false;
  const std::set<ValueId> setThis(m_oDaysOfWeekValues.begin(), m_oDaysOfWeekValues.end());
  const std::set<ValueId> setOther(kroOther.m_oDaysOfWeekValues.begin(), kroOther.m_oDaysOfWeekValues.end());
  if (setThis != setOther) return false;
  if (m_fDayTimePeriodsProvided != kroOther.m_fDayTimePeriodsProvided) return false;
  if (!m_fDayTimePeriodsProvided) return true;
  if (m_apoDayTimePeriods == nullptr || kroOther.m_apoDayTimePeriods == nullptr)
    return m_apoDayTimePeriods == nullptr && kroOther.m_apoDayTimePeriods == nullptr;
  return m_apoDayTimePeriods->HasSamePeriods(*kroOther.m_apoDayTimePeriods);
}

void JobCreationTimeEntry::MergeDayTimePeriods(const JobCreationTimeEntry& kroOther) {
  if (&kroOther == this || !kroOther.m_fDayTimePeriodsProvided) return;
  const DayTimePeriods* kpoOther = kroOther.m_apoDayTimePeriods.get();
  if (!m_fDayTimePeriodsProvided || m_apoDayTimePeriods == nullptr) {
    m_apoDayTimePeriods = kpoOther != nullptr ? std::make_unique<DayTimePeriods>(*kpoOther) : std::make_unique<DayTimePeriods>();
    m_fDayTimePeriodsProvided = true;
    return;
  }
  if (kpoOther == nullptr || kpoOther == m_apoDayTimePeriods.get() || kpoOther->IsEmpty()) return;
  DayTimePeriods::PeriodVectorType& rvThis = m_apoDayTimePeriods->GetPeriods();
  if (rvThis.empty()) {
    rvThis = kpoOther->GetPeriods();
    return;
  }
  if (rvThis == kpoOther->GetPeriods()) return;
  rvThis.insert(rvThis.end(), kpoOther->GetPeriods().begin(), kpoOther->GetPeriods().end());
  std::sort(rvThis.begin(), rvThis.end());
  m_apoDayTimePeriods->MergeAdjacentPeriods();
}

void JobCreationTimeEntry::AdjustForDeviceClock(const int32_t& kriDeviceTimeDelta, EntryVectorType& rvNewEntries) {
  if (kriDeviceTimeDelta == 0) return;
  if (!m_fAllDaysOfWeek && !m_fDayTimePeriodsProvided) {
    m_apoDayTimePeriods =
        std::make_unique<DayTimePeriods>(DayTimePeriods::PeriodVectorType{{gkiMinimumDayTimePeriod, gkiMaximumDayTimePeriod}});
    m_fDayTimePeriodsProvided = true;
  }
  if (!m_fDayTimePeriodsProvided || m_apoDayTimePeriods == nullptr) {
    X_VERIFY((m_fDayTimePeriodsProvided && (m_apoDayTimePeriods.get() != 0)),
             u"We should never get to this point in the method without a DayTimePeriods object! %s",
             GetDumpDisplayString());
    return;
  }

  OdqSharedPtr<DayTimePeriods> shpoNewDayTimePeriodsForOverlappingDays;
  bool fEntirelyNewDay = false;
  m_apoDayTimePeriods->AdjustForDeviceClock(kriDeviceTimeDelta, shpoNewDayTimePeriodsForOverlappingDays, fEntirelyNewDay);
  const int32_t iDayShift = kriDeviceTimeDelta < 0 ? -1 : 1;

  if (fEntirelyNewDay) {
    X_ASSERT(!fEntirelyNewDay || (0 == shpoNewDayTimePeriodsForOverlappingDays.get()));
    if (!m_fAllDaysOfWeek) {
      X_ASSERT(!m_oDaysOfWeekValues.empty());
      AdjustDaysOfWeek(m_oDaysOfWeekValues, iDayShift);
    }
  } else if (shpoNewDayTimePeriodsForOverlappingDays) {
    DaysOfWeekVectorType vNewDays = m_oDaysOfWeekValues;
    AdjustDaysOfWeek(vNewDays, iDayShift);
    const bool fAllDays = vNewDays.empty() || IncludesEveryDayOfWeek(vNewDays);
    rvNewEntries.push_back(OdqSharedPtr<JobCreationTimeEntry>::Make(
        fAllDays, std::move(vNewDays), true, shpoNewDayTimePeriodsForOverlappingDays->GetPeriods()));
  }
}

CXString JobCreationTimeEntry::GetDescription(ProductStringLoader& roLoader) const {
  CXString csDays;
  bool fEveryDay = true;
  if (!m_fAllDaysOfWeek && !m_oDaysOfWeekValues.empty()) {
    fEveryDay = false;
    const std::vector<uint32_t> vIndexes = GetSortedDayOfWeekOrderIndexes();
    size_t iFirst = 0;
    while (iFirst < vIndexes.size()) {
      size_t iLast = iFirst;
      while (iLast + 1 < vIndexes.size() &&
             static_cast<int32_t>(vIndexes[iLast + 1]) == GetNextDayOfWeekOrderIndex(static_cast<int32_t>(vIndexes[iLast])))
        ++iLast;
      if (!csDays.IsEmpty()) csDays += u", ";
      csDays += roLoader.GetStringForValue(GetDayOfWeekValueFromOrderIndex(static_cast<int32_t>(vIndexes[iFirst])).GetValueEnum());
      if (vIndexes[iLast] != vIndexes[iFirst]) {
        csDays += u"-";
        csDays += roLoader.GetStringForValue(GetDayOfWeekValueFromOrderIndex(static_cast<int32_t>(vIndexes[iLast])).GetValueEnum());
      }
      iFirst = iLast + 1;
    }
  } else {
    csDays = roLoader.LoadStringW(kuiEntryEveryDayString);
  }

  const bool fAllDay = !m_fDayTimePeriodsProvided || m_apoDayTimePeriods == nullptr;
  if (fEveryDay && fAllDay) return CXString();
  CXString csText = csDays;
  csText += u"/";
  csText += fAllDay ? roLoader.LoadStringW(kuiEntryAllDayString) : m_apoDayTimePeriods->GetDescription(roLoader);
  return csText;
}

CXString JobCreationTimeEntry::GetDumpDisplayString() const {
  CXString csText;
  if (!m_fAllDaysOfWeek) {
    for (const ValueId& kroDay : m_oDaysOfWeekValues) {
      if (!csText.IsEmpty()) csText += u", ";
      csText += DayKeywordText(kroDay);
    }
  }
  if (m_apoDayTimePeriods == nullptr) {
    X_ASSERT(0 != m_apoDayTimePeriods.get());
  } else if (m_fDayTimePeriodsProvided) {
    const DayTimePeriods::PeriodVectorType& krvPeriods = m_apoDayTimePeriods->GetPeriods();
    const bool fWholeDay = krvPeriods.size() == 1 && krvPeriods.front().first == gkiMinimumDayTimePeriod &&
                           krvPeriods.front().second == gkiMaximumDayTimePeriod;
    if (!fWholeDay) {
      if (!csText.IsEmpty()) csText += u"; ";
      csText += m_apoDayTimePeriods->GetDumpDisplayString();
    }
  }
  if (csText.IsEmpty()) csText = u"<all day, every day>";
  return csText;
}
