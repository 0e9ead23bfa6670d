// The job's user name, chosen among its sources in a fixed order, with a
// trace of the decisions in the LDAP trace log when that log is enabled.
#include "RenBase.h"
#include "DataModelIds.h"

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "DeviceSettingsManager.h"
#include "DriverLoadedContext.h"
#include "ExceptionClasses.h"
#include "Logger.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PrintJob.h"
#include "Printer.h"
#include "Spooler.h"
#include "User.h"
#include "XOemPdev.h"

namespace {

constexpr LONG kUnSmartCardUserItem = 45;
constexpr LONG kUnLdapUserItem = 51;
constexpr LONG kUnJobIdItem = 16;
constexpr WORD kUnDevmodeUserItem = 4;
constexpr DWORD kdwUnJobInfoLevel = 1;

// The LDAP trace log of one call: written only when its category is on.
class UserNameTrace {
 public:
  UserNameTrace() : m_fEnabled(Logger::IsLoggingEnabledW(CXString(u"LDAP"))) {
    if (m_fEnabled) m_oLogger.OpenFile(CXString(u"LDAPTraceLog.txt"), CXString(u"Generating PDL"), false);
  }
  template <class... A>
  void Write(LPCWSTR pszFormat, const A&... a) {
    if (!m_fEnabled) return;
    CXString csLine;
    csLine.Format(pszFormat, a...);
    m_oLogger.LogMessage(csLine);
  }

 private:
  bool m_fEnabled;
  Logger m_oLogger;
};

}  // namespace

CXString RenBase::GetJobUserName(HANDLE hPrinter, XOemPdev& rXOemPdev, XDevmode& rPrivateDevmode,
                                 bool& rfDeviceUsesUpnName) {
  CXString csName;
  bool fFound = false;
  const bool kfAccessAndVerification =
      rPrivateDevmode.GetBooleanValueFromAttributeBytes(
          AttributeBytesFeatureId(DataModelIds::FEAT_ACCESS_AND_VERIFICATION), &fFound) &&
      fFound;
  Printer oPrinter(hPrinter);
  DeviceSettingsManager oDeviceSettings(oPrinter);
  AttributeBytesIndexedList oInstalledOptions;
  oDeviceSettings.GetCollectionFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL), oInstalledOptions);
  bool fModuleFound = false;
  const LONG klModule = oInstalledOptions.GetOptionValue(
      AttributeBytesFeatureId(DataModelIds::FEAT_INSTALLABLE_AUTHENTICATION_MODULE_ACTUAL), &fModuleFound);
  if (kfAccessAndVerification || (fModuleFound && klModule == DataModelIds::VAL_INSTALLABLE_AUTHENTICATION_MODULE_ACTUAL_COMMON_ACCESS_CARD_PIV))
    rXOemPdev.GetStringItem(kUnSmartCardUserItem, csName);

  UserNameTrace oTrace;
  CXString csLdapName;
  const bool kfLdapItem = rXOemPdev.GetStringItem(kUnLdapUserItem, csLdapName);
  bool fUpnFound = false;
  rfDeviceUsesUpnName =
      oDeviceSettings.GetBooleanValueFromAttributeBytes(
          AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_USE_UPN_NAME), &fUpnFound) &&
      fUpnFound;
  if (!kfLdapItem && rfDeviceUsesUpnName) {
    CXString csPrincipal;
    csName = User::GetUserPrincipalName(csPrincipal) && !csPrincipal.IsEmpty() ? csPrincipal : User::GetUserNameW();
  }
  oTrace.Write(u"The Username retrieved from LDAP is (%s)", kfLdapItem ? csLdapName : CXString(u"Not Available"));

  bool fOverrideFound = kfLdapItem && !csLdapName.IsEmpty();
  CXString csOverride = csLdapName;
  if (!fOverrideFound) {
    csOverride = rPrivateDevmode.GetStringValueFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_USER_NAME_OVERRIDE), &fOverrideFound);
    oTrace.Write(u"The Username retrieved from FEAT_USER_NAME_OVERRIDE is (%s)",
                 fOverrideFound ? csOverride : CXString(u"Not Available"));
  }
  if (fOverrideFound && !csOverride.IsEmpty()) {
    csName = csOverride;
    oTrace.Write(u"Using (%s) from override features", csName);
  }

  if (csName.IsEmpty()) {
    LONG lJobId = 0;
    csName.Empty();
    if (rXOemPdev.GetLongItem(kUnJobIdItem, lJobId)) {
      try {
        PrintJob oJob;
        const auto* kpInfo =
            reinterpret_cast<const JOB_INFO_1W*>(oJob.GetJobInfo(hPrinter, static_cast<DWORD>(lJobId), kdwUnJobInfoLevel));
        if (kpInfo != nullptr && kpInfo->pUserName != nullptr) csName = kpInfo->pUserName;
        oTrace.Write(u"Using (%s) from JOB_INFO_1 because the previously obtained username is blank", csName);
      } catch (const ExceptionPrintJobFailure&) {
        X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"Unable to get username from job, using a blank name");
        csName.Empty();
        oTrace.Write(u"Not using the name from JOB_INFO_1 because the username of an error!");
      }
    } else {
      oTrace.Write(u"Not using the name from JOB_INFO_1 because the JobId is missing");
    }
  }
  if (csName.IsEmpty() && DriverLoadedContext().IsApplicationOrSplWow64Context()) {
    csName = User::GetUserNameW();
    oTrace.Write(u"Using logger.Logged in user (%s) because we are in the application context", csName);
  }
  if (csName.IsEmpty()) {
    rPrivateDevmode.InitializeMapOnFirstUse();
    rPrivateDevmode.GetStringItem(kUnDevmodeUserItem, csName);
    oTrace.Write(u"Using (%s) from devmode", csName);
  }
  X_ASSERT(!csName.IsEmpty(), u"Unable to get user name from job!");
  return csName;
}
