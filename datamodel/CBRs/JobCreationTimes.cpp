/*
 * Reads a context's job-creation-times into a list of entries, moves them by the device clock
 * delta, and brings the list to a normal form. MergeFrom does that last step: it spreads the
 * windows of both lists over one slot per weekday plus one for every day, then joins neighbours
 * with equal windows. AdjustForDeviceClock reuses it by merging the list into a copy of itself.
 * Entries are held by shared pointer, so a copied list refers to the same objects until a merge
 * builds new ones.
 */
#include "JobCreationTimes.h"

#include <algorithm>
#include <array>

#include "DataModelIds.h"
#include "FeatureId.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "Settings.h"

namespace DM = DataModelIds;

namespace {

// Gathering slots: every day first, then Saturday, Sunday, Monday ... Friday
// (order indexes 6, 0, 1, ... 5).
constexpr size_t kcSlots = 8;
// Slot 0 stands for every day and has no order index; its -1 is not looked up because the day loop
// starts at slot 1. Saturday comes before Sunday so that a weekend run sits in adjacent slots.
constexpr int32_t kaiSlotOrderIndex[kcSlots] = {-1, 6, 0, 1, 2, 3, 4, 5};

CXString TimesIdentifierText(const SettingIdentifier& kroId) { return kroId.GetDumpDisplayString(true, true); }

// Adds the windows of one entry to the slot of each day it covers; an entry for Monday and Tuesday
// feeds slots 3 and 4. Slots are created on first use, so a null slot means that no entry named
// that day.
void GatherEntryByDay(const JobCreationTimeEntry& kroEntry, std::array<OdqSharedPtr<JobCreationTimeEntry>, kcSlots>& raAccumulators) {
  if (kroEntry.GetAllDaysOfWeek()) {
    if (!raAccumulators[0]) raAccumulators[0] = OdqSharedPtr<JobCreationTimeEntry>::Make();
    raAccumulators[0]->MergeDayTimePeriods(kroEntry);
    return;
  }
  const JobCreationTimeEntry::DaysOfWeekVectorType& krvDays = kroEntry.GetDaysOfWeekValues();
  for (size_t iSlot = 1; iSlot < kcSlots; ++iSlot) {
    const ValueId oDay = JobCreationTimeEntry::GetDayOfWeekValueFromOrderIndex(kaiSlotOrderIndex[iSlot]);
    if (std::find(krvDays.begin(), krvDays.end(), oDay) == krvDays.end()) continue;
    // The new accumulator carries its single day and no windows; the merge below brings in the
    // entry's windows.
    if (!raAccumulators[iSlot])
      raAccumulators[iSlot] = OdqSharedPtr<JobCreationTimeEntry>::Make(
          false, JobCreationTimeEntry::DaysOfWeekVectorType{oDay}, false, DayTimePeriods::PeriodVectorType());
    raAccumulators[iSlot]->MergeDayTimePeriods(kroEntry);
  }
}

}  // namespace

bool JobCreationTimes::PopulateFromSettings(const SettingIdentifier& kroContextId, Settings& roSettings,
                                            int32_t& riDeviceTimeDelta) {
  const SettingIdentifier oListId =
      roSettings.GetUpdatedContextForAttribute(kroContextId, FeatureId(DM::FEAT_JOB_CREATION_TIMES), false);
  const unsigned int uiChildren = roSettings.GetNumberOfChildren(oListId);
  // Cleared before reading, so populating twice does not pile up entries.
  m_vshpoJobCreationTimeList.clear();
  for (unsigned int i = 0; i < uiChildren; ++i) {
    SettingIdentifier oItemId(oListId);
    oItemId.PushListOfValuesItemId(i);
    OdqSharedPtr<JobCreationTimeEntry> shpoEntry = OdqSharedPtr<JobCreationTimeEntry>::Make();
    // An entry that fails to populate is dropped and the rest of the list is still read.
    if (shpoEntry->PopulateFromSettings(oItemId, roSettings)) m_vshpoJobCreationTimeList.push_back(shpoEntry);
  }
  if (uiChildren != 0) {
    // Runs only when the document has children; with a delta of 0 it returns at once and the
    // entries stay as read, not normalised.
    AdjustForDeviceClock(riDeviceTimeDelta);
    const bool fGotJobCreationTimeEntries = true;
    X_ASSERT((!fGotJobCreationTimeEntries || (m_vshpoJobCreationTimeList.size() > 0)),
             u"There are no valid job-creation-times collections in this list. We'll assume that time is NOT part of "
             u"the restriction: %s",
             TimesIdentifierText(oListId));
  }
  return !m_vshpoJobCreationTimeList.empty();
}

void JobCreationTimes::AdjustForDeviceClock(const int32_t& kriDeviceTimeDelta) {
  if (kriDeviceTimeDelta == 0 || m_vshpoJobCreationTimeList.empty()) return;
  // New entries are collected apart, because appending to the list during the range loop could
  // invalidate its iterators.
  EntryVectorType vNewEntries;
  for (const OdqSharedPtr<JobCreationTimeEntry>& krshpoEntry : m_vshpoJobCreationTimeList)
    krshpoEntry->AdjustForDeviceClock(kriDeviceTimeDelta, vNewEntries);
  m_vshpoJobCreationTimeList.insert(m_vshpoJobCreationTimeList.end(), vNewEntries.begin(), vNewEntries.end());

  // MergeFrom does nothing when given its own object, so a separate copy is needed to get the list
  // normalised. Each entry is then gathered twice, from the copy and from this list.
  JobCreationTimes oNormalised(*this);
  oNormalised.MergeFrom(*this);
  m_vshpoJobCreationTimeList = std::move(oNormalised.m_vshpoJobCreationTimeList);
}

void JobCreationTimes::MergeFrom(const JobCreationTimes& kroOther) {
  if (&kroOther == this || kroOther.m_vshpoJobCreationTimeList.empty()) return;
  if (m_vshpoJobCreationTimeList.empty()) {
    // With nothing to merge, the other's entries are shared as they stand, without gathering or
    // joining.
    m_vshpoJobCreationTimeList = kroOther.m_vshpoJobCreationTimeList;
    return;
  }

  std::array<OdqSharedPtr<JobCreationTimeEntry>, kcSlots> aAccumulators;
  for (const OdqSharedPtr<JobCreationTimeEntry>& krshpoEntry : m_vshpoJobCreationTimeList) GatherEntryByDay(*krshpoEntry, aAccumulators);
  for (const OdqSharedPtr<JobCreationTimeEntry>& krshpoEntry : kroOther.m_vshpoJobCreationTimeList)
    GatherEntryByDay(*krshpoEntry, aAccumulators);

  m_vshpoJobCreationTimeList.clear();
  for (const OdqSharedPtr<JobCreationTimeEntry>& krshpoAccumulator : aAccumulators) {
    if (krshpoAccumulator) m_vshpoJobCreationTimeList.push_back(krshpoAccumulator);
  }

  // Each join removes an entry, so the walk ends.
  size_t i = 0;
  // Only list neighbours are compared, so the slot order decides which runs can meet. Saturday,
  // Sunday and Monday with equal windows shrink from three entries to one in two joins.
  while (i + 1 < m_vshpoJobCreationTimeList.size()) {
    JobCreationTimeEntry& roFirst = *m_vshpoJobCreationTimeList[i];
    const JobCreationTimeEntry& kroSecond = *m_vshpoJobCreationTimeList[i + 1];
    bool fFollows = false;
    if (!roFirst.AdjacentWeekDaysAndSameTimes(kroSecond, fFollows)) {
      ++i;
      continue;
    }
    JobCreationTimeEntry::DaysOfWeekVectorType& rvDays = roFirst.GetDaysOfWeekValues();
    JobCreationTimeEntry::DaysOfWeekVectorType vAdded;
    for (const ValueId& kroDay : kroSecond.GetDaysOfWeekValues()) {
      if (std::find(rvDays.begin(), rvDays.end(), kroDay) == rvDays.end()) vAdded.push_back(kroDay);
    }
    // The run that comes first must stay first: with Saturday at i and Friday at i + 1, Saturday
    // follows, so Friday goes in front.
    rvDays.insert(fFollows ? rvDays.begin() : rvDays.end(), vAdded.begin(), vAdded.end());
    roFirst.SetAllDaysOfWeek(JobCreationTimeEntry::IncludesEveryDayOfWeek(rvDays));
    m_vshpoJobCreationTimeList.erase(m_vshpoJobCreationTimeList.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    // Starts over, because the longer run may now be adjacent to an entry already passed.
    i = 0;
  }
}
