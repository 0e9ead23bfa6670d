#pragma once
// The LDAP print feature: the printer, product and workflow object its
// print-time login works with. As a data source it adds nothing to a model yet.
#include <memory>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DataSource.h"
#include "PlatformTypes.h"

class ILdapLoginDirectory;
class LDAPPhonebook;
class ProductData;
class WorkflowObject;

class LDAPPrintVerticalFeature : public DataSource {
 public:
  LDAPPrintVerticalFeature();
  ~LDAPPrintVerticalFeature() override;
  LDAPPrintVerticalFeature(const LDAPPrintVerticalFeature&) = delete;
  LDAPPrintVerticalFeature& operator=(const LDAPPrintVerticalFeature&) = delete;

  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // Binds the feature to the printer, a copy of the product data and the
  // workflow plug-in object (not owned); a null workflow object is a failed
  // check and stays null.
  void Initialize(HANDLE hPrinter, const ProductData& kroProductData, WorkflowObject* pWorkflow);

  // ---- the UI plug-in's build (LDAPPrintVerticalFeatureUiPlugin.cpp) ----
  // At the start of a document: reuses the user's stored login while the
  // device's rules allow, else authenticates (the login prompt for the LDAP
  // server kind, silently otherwise) and stores the user name as item 51.
  // False in a non-interactive process, and when the configuration is
  // missing or the login failed or was cancelled. hDc may be -1.
  bool Handle_STARTDOCPOST(HANDLE hDc, DWORD dwJobId, bool fInteractive);
  // The stored login (per user, encrypted): true only for a complete record
  // with the authenticated flag 1; anything else resets. Nothing is read
  // past the record's end.
  bool LoadLDAPAuthentication(bool fLdapServerKind);
  void SaveLDAPAuthentication();
  void ResetLDAPAuthentication(int iKind);
  void TraceLDAPUserName(const CXString& krcsUserName);
  // The stored login's record from its decrypted bytes; false (members
  // untouched) for an incomplete one.
  bool ReadLoginRecord(const ByteBuffer& krbufPlain);

  // The directory logins are checked against; null: the printer's phone
  // book. For tests.
  static void SetLoginDirectoryForTesting(ILdapLoginDirectory* poDirectory);

  CXString m_csUserName;
  FILETIME m_ftSaveTime{};
  FILETIME m_ftLogonTime{};
  DWORD m_dwTickCount = 0;
  LONG m_lAuthenticated = 0;
  DWORD m_dwConfigurationChecksum = 0xFFFFFFFF;

  HANDLE m_hPrinter;
  std::unique_ptr<ProductData> m_apoProductData;  // an empty product until bound
  WorkflowObject* m_pWorkflow;
};
