#pragma once
// The job accounting feature: the accounting data a job carries for the
// printer's accounting system (device settings, print-time prompts in the
// PDEV, job settings) and the account IDs an administrator's source offers.
#include <memory>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "DataSource.h"
#include "PlatformTypes.h"

class AccountIDSourceManager;
class AttributeBytesReader;
class MsDevmodeValueMapper;
class ProductData;
class WorkflowBase;
class XOemPdev;

class JobAccountingVerticalFeature : public DataSource {
 public:
  JobAccountingVerticalFeature();
  ~JobAccountingVerticalFeature() override;
  JobAccountingVerticalFeature(const JobAccountingVerticalFeature&) = delete;
  JobAccountingVerticalFeature& operator=(const JobAccountingVerticalFeature&) = delete;

  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // None of them owned.
  void Initialize(HANDLE hPrinter, ProductData* poProductData, WorkflowBase* poWorkflow);

  // True when the job carries accounting data for the printer's system. The
  // system is the device setting of the installed options, or the default
  // when forced and the device was not updated by the settings interface.
  // False, with the system and type unspecified and the rest empty, without
  // system or prompt option, for system none or prompt never, and for the
  // standard system prompting for the job when PDEV item 29 is non-zero.
  // The IDs come from the PDEV's print-time prompt (item 13 present) or
  // from the job settings; a passcode is encoded only when its encryption
  // setting is ordan-simple-1, else its bytes stay empty.
  static bool GetJobAccountingData(HANDLE hPrinter, ProductData& roProductData, XOemPdev& roPdev,
                                   const AttributeBytesReader& kroJobSettings,
                                   DataModelIds::tagValueEnum& reAccountingSystem, CXString& rcsUserId,
                                   CXString& rcsAccountId, DataModelIds::tagValueEnum& reAccountType,
                                   CXString& rcsBillingId, ByteBuffer& rbufUserIdPasscode,
                                   ByteBuffer& rbufBillingIdPasscode,
                                   DataModelIds::tagValueEnum eDefaultSystem, bool fForceDefault);

  // The account IDs of the configured account-ID source; the list is empty
  // (false) when none is configured. The source manager is made again when
  // the printer's name changed.
  bool LoadAccountIDs(std::vector<CXString>& rvcsAccountIDs);

  // ---- the UI plug-in's build (JobAccountingVerticalFeatureUiPlugin.cpp) ----
  // At the start of a document: gathers the job's accounting ids (the
  // driver's configuration, the device settings, the last user's ids, the
  // account-id source), prompts when the device's rules ask for it and the
  // caller allows it, remembers the ids and stores them with the job. A side
  // job gets nothing. False only when the user cancelled. hDc may be -1.
  bool Handle_STARTDOCPOST(HANDLE hDc, const AttributeBytesReader& kroJobSettings, DWORD dwJobId,
                           bool fInteractive);
  // The printer's remembered ids, in this order: user id, account id, billing
  // id, user passcode, billing passcode (each assigned only when stored and
  // decrypting to a non-empty text) and the list-chosen account id (plain,
  // assigned when stored).
  void ReadAndDecryptLastUserData(CXString& rcsUserId, CXString& rcsAccountId, CXString& rcsBillingId,
                                  CXString& rcsUserPasscode, CXString& rcsBillingPasscode,
                                  CXString& rcsListAccountId);
  void EncryptAndWriteLastUserData(const CXString& krcsUserId, const CXString& krcsAccountId,
                                   const CXString& krcsBillingId, const CXString& krcsUserPasscode,
                                   const CXString& krcsBillingPasscode, const CXString& krcsListAccountId);
  // "AcctTimeStamp": seconds since 1970 as 8 bytes; fewer read as 0.
  void WriteAccountingTimeStamp(int64_t llTime);
  int64_t ReadAccountingTimeStamp();
  // Whether the prompt option (the given one when fUseGiven, else the
  // device's) asks for this job. Where black-and-white is synchronised the
  // job's colour mode is the view's (MsFeatureManager::CreateJobSettingsView);
  // without one the job counts as colour.
  static bool IsPromptRequiredForAccounting(const AttributeBytesReader& kroDevice,
                                            const AttributeBytesReader& kroJobSettings, LONG lPromptOption,
                                            bool fUseGiven, MsDevmodeValueMapper* pJobSettingsView = nullptr);

  HANDLE GetPrinterHandle() const { return m_hPrinter; }
  ProductData* GetProductData() const { return m_poProductData; }
  WorkflowBase* GetWorkflow() const { return m_poWorkflow; }
  AccountIDSourceManager* GetAccountIDSourceManager() const { return m_apoAccountIDSourceManager.get(); }

 private:
  HANDLE m_hPrinter;
  ProductData* m_poProductData;
  WorkflowBase* m_poWorkflow;
  std::unique_ptr<AccountIDSourceManager> m_apoAccountIDSourceManager;
};
