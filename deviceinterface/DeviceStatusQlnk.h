#pragma once
// The device status of data-service products: one request asks for every
// status attribute, the answer is kept, cached and imported whole; only
// the LDAP directory data are read out of it (the LAN fax values need
// them). Two answers that differ only in their creation time are the same
// status.
#include "CXString.h"
#include "devicestatus.h"

class HUBMODEL_API DeviceStatusQlnk : public DeviceStatus {
 public:
  static const char16_t kszStatusAttributes[];
  static const char16_t kszLdapAttributes[];

  // The text resources come from the module, or without one from the first
  // thread that has them.
  DeviceStatusQlnk(HMODULE hResourceModule, unsigned long long ullFlags, bool fQuickAnswer);
  ~DeviceStatusQlnk() override;

  bool Update() override;
  bool GetLDAPServerData() override;
  // True when the document is a status answer; its LDAP elements then fill
  // the record (missing ones keep their defaults) and mark it valid.
  bool UpdateLDAPServerDataWithQlnkDataXML(ByteBuffer bufDocument);

 private:
  CXString m_sLanguage;
  bool m_fQuickAnswer;
};
