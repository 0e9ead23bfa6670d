/*
 * Writes single settings into the data model and then announces the change with
 * EVENT_USER_CHANGED_DATA_MODEL. The methods share one path: a wildcard setting or missing feature
 * services end the call quietly, the typed feature is fetched, and after the write
 * userChangedDataModel sends the event. Several of them first compare with the current value, so
 * that an unchanged value causes neither a write nor an event. Only updateOptionValue wraps its
 * work in a transaction, because it may write two features.
 */
#include "IDataUpdater.h"

#include "BooleanFeatureRef.h"
#include "ByteBuffer.h"
#include "BytesFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "EventNotification.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "RangeFeatureRef.h"
#include "SettingIdentifier.h"
#include "StringFeatureRef.h"
#include "TransactionRef.h"
#include "ValueId.h"

namespace {

constexpr DataModelIds::UnsupportedFeatureAssertEnum kPolicy = DataModelIds::E_ASSERT_IF_UNSUPPORTED;

// A wildcard leaf names no single feature, so there is nothing definite to read or write.
bool IsWildcard(const SettingIdentifier& kro) { return kro.GetLeafFeatureEnum() == DataModelIds::FEAT_ANY; }

}  // namespace

namespace {

// Ends the mass set and closes the transaction on every way out; the signal
// runs while both are still open.
class UpdaterTransaction {
 public:
  explicit UpdaterTransaction(DataModelFeatureServices& ro) : m_ro(ro), m_apo(ro.GetOpenTransactionRef()) {
    m_ro.BeginMassSet();
    // Set only after BeginMassSet has returned, so EndMassSet is not called for a mass set that
    // never began.
    m_fMassSet = true;
  }
  ~UpdaterTransaction() {
    // An exception leaving a destructor would end the program, so failures stop here.
    try {
      endMassSet();
      if (m_apo && !m_apo->IsClosed()) m_apo->Close(true);
    } catch (...) {
      // Already on the way out with the model's exception.
    }
  }
  UpdaterTransaction(const UpdaterTransaction&) = delete;
  UpdaterTransaction& operator=(const UpdaterTransaction&) = delete;
  void endMassSet() {
    if (!m_fMassSet) return;
    // Cleared before the call, so that if EndMassSet throws, the destructor does not end the mass
    // set a second time.
    m_fMassSet = false;
    m_ro.EndMassSet();
  }
  // Closing explicitly lets a failure reach the caller, whereas the destructor would swallow it.
  void close() {
    if (m_apo && !m_apo->IsClosed()) m_apo->Close(true);
  }

 private:
  DataModelFeatureServices& m_ro;
  OdqUniquePtr<TransactionRef> m_apo;
  bool m_fMassSet = false;
};

}  // namespace

void IDataUpdater::updateOptionValue(SettingIdentifier oSetting, DataModelIds::tagValueEnum eValue) {
  if (IsWildcard(oSetting) || m_pFeatureServices == nullptr) return;
  OptionFeatureRef oOption = m_pFeatureServices->GetOptionFeature(oSetting);
  ValueId oCurrent;
  // Equality alone is not enough to skip: a value that is current but not specified is still
  // written, which makes it specified.
  if (oOption.GetValue(oCurrent, kPolicy) && oCurrent.GetValueEnum() == eValue) return;
  UpdaterTransaction oTransaction(*m_pFeatureServices);
  // A member of a media collection: the plain media collection at the same
  // level (also for a change inside the effective one) becomes specified.
  if (oSetting.GetContextFeatureEnum() == DataModelIds::FEAT_MEDIA_COL) {
    // Dropping the leaf and the media collection gives the level above: a/media/leaf becomes a.
    // For a/effective/media/leaf the result is a/effective, so one more step is needed to reach a
    // before the media collection is pushed again.
    SettingIdentifier oCollection = oSetting.GetContextCopy().GetContextCopy();
    if (oCollection.GetLeafFeatureEnum() == DataModelIds::FEAT_EFFECTIVE_COL)
      oCollection = oCollection.GetContextCopy();
    oCollection.PushFeature(DataModelIds::FEAT_MEDIA_COL);
    m_pFeatureServices->GetListOfFeatures(oCollection).SetIsSpecified(true, false);
  }
  oOption.SetValue(ValueId(eValue), true, false);
  // The mass set ends before the event goes out, but the transaction stays open until afterwards,
  // so changes made in response to the event still fall inside it.
  oTransaction.endMassSet();
  userChangedDataModel();
  oTransaction.close();
}

void IDataUpdater::updateOptionValueByKeyword(SettingIdentifier oSetting, const CXString& krcsKeyword) {
  if (IsWildcard(oSetting) || m_pFeatureServices == nullptr) return;
  // There is no comparison with the current value here, so repeating the same keyword writes and
  // notifies again.
  m_pFeatureServices->GetOptionFeature(oSetting).SetValue(krcsKeyword, true);
  userChangedDataModel();
}

void IDataUpdater::setOptionValueByText(SettingIdentifier oSetting, const CXString& krcsText) {
  if (IsWildcard(oSetting) || m_pFeatureServices == nullptr) return;
  OptionFeatureRef oOption = m_pFeatureServices->GetOptionFeature(oSetting);
  // The loop uses references into this object, so it has to stay alive until the value has been
  // set.
  const OdqUniquePtr<const OptionCapability> kapoOptions = oOption.GetOptionCapabilities();
  if (!kapoOptions) return;
  for (int i = 0; i < kapoOptions->GetNumberOfValues(); ++i) {
    const OptionWithState& kroOption = kapoOptions->GetOptionWithState(static_cast<unsigned int>(i));
    // The text must match the display string exactly. The first match wins, and without a match
    // nothing is written and no event is sent.
    if (kroOption.GetValueId().GetDisplayString().Compare(krcsText) != 0) continue;
    oOption.SetValue(kroOption.GetValueId(), true, false);
    notifyDataChanged();
    return;
  }
}

void IDataUpdater::updateStringValue(SettingIdentifier oSetting, const CXString& krcsText, bool fNotify) {
  if (IsWildcard(oSetting) || m_pFeatureServices == nullptr) return;
  StringFeatureRef oString = m_pFeatureServices->GetStringFeature(oSetting);
  CXString csCurrent;
  if (oString.GetValue(csCurrent, kPolicy) && csCurrent.Compare(krcsText) == 0) return;
  oString.SetValue(krcsText);
  // With fNotify false the caller can write several strings and send a single event afterwards
  // through notifyDataChanged.
  if (fNotify) userChangedDataModel();
}

void IDataUpdater::updateIntegerValue(SettingIdentifier oSetting, int iValue) {
  if (IsWildcard(oSetting) || m_pFeatureServices == nullptr) return;
  IntegerFeatureRef oInteger = m_pFeatureServices->GetIntegerFeature(oSetting);
  int iCurrent = 0;
  if (oInteger.GetValue(iCurrent, kPolicy) && iCurrent == iValue) return;
  oInteger.SetValue(iValue);
  userChangedDataModel();
}

void IDataUpdater::updateBytesValue(SettingIdentifier oSetting, const ByteBuffer& krbufValue) {
  if (IsWildcard(oSetting) || m_pFeatureServices == nullptr) return;
  // Bytes are written and announced on each call, even when they equal the stored ones.
  m_pFeatureServices->GetBytesFeature(oSetting).SetValue(krbufValue);
  userChangedDataModel();
}

// Writes nothing: it only announces a change to a setting, and the fetched reference is discarded.
void IDataUpdater::integerValueChanged(SettingIdentifier oSetting) {
  if (IsWildcard(oSetting) || m_pFeatureServices == nullptr) return;
  (void)m_pFeatureServices->GetIntegerFeature(oSetting);
  userChangedDataModel();
}

void IDataUpdater::updateDimensionValue(SettingIdentifier oSetting, const Dimension& kroValue) {
  if (IsWildcard(oSetting) || m_pFeatureServices == nullptr) return;
  DimensionFeatureRef oDimension = m_pFeatureServices->GetDimensionFeature(oSetting);
  Dimension oCurrent;
  oDimension.GetValue(oCurrent, kPolicy);
  // Written as a negated != so that the comparison needs no other operator from Dimension.
  if (!(oCurrent != kroValue)) return;
  oDimension.SetValue(kroValue);
  userChangedDataModel();
}

void IDataUpdater::updateRangeValue(SettingIdentifier oSetting, int iLow, int iHigh) {
  if (IsWildcard(oSetting) || m_pFeatureServices == nullptr) return;
  RangeFeatureRef oRange = m_pFeatureServices->GetRangeFeature(oSetting);
  int iCurrentLow = 0, iCurrentHigh = 0;
  oRange.GetValue(iCurrentLow, iCurrentHigh, kPolicy);
  // Both ends must match to skip the write; going from 1-5 to 1-6 writes the whole range again.
  if (iCurrentLow == iLow && iCurrentHigh == iHigh) return;
  oRange.SetValue(iLow, iHigh);
  userChangedDataModel();
}

void IDataUpdater::updateBooleanValue(SettingIdentifier oSetting, bool fValue) {
  if (IsWildcard(oSetting) || m_pFeatureServices == nullptr) return;
  BooleanFeatureRef oBoolean = m_pFeatureServices->GetBooleanFeature(oSetting);
  bool fCurrent = false;
  const bool fSpecified = oBoolean.GetValue(fCurrent, kPolicy);
  // A differing value is always written. For equal values, true is still written when it was not
  // specified, to make it explicit, while an unspecified false is left as it is.
  if (fValue == fCurrent && !(fValue && !fSpecified)) return;
  oBoolean.SetValue(fValue);
  userChangedDataModel();
}

void IDataUpdater::booleanValueChanged(SettingIdentifier oSetting) {
  if (IsWildcard(oSetting) || m_pFeatureServices == nullptr) return;
  (void)m_pFeatureServices->GetBooleanFeature(oSetting);
  userChangedDataModel();
}

void IDataUpdater::notifyDataChanged() { userChangedDataModel(); }

void IDataUpdater::userChangedDataModel() {
  // Checked again because notifyDataChanged gets here without a check of its own.
  if (m_pFeatureServices == nullptr) return;
  m_pFeatureServices->ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_USER_CHANGED_DATA_MODEL)));
}
