#pragma once
// The cloud print service's client: the sign-in form the service describes,
// the values sent back, the signed-in user's token and the service's
// alerts. The service is reached over HTTPS only (certificate checked) at
// the base address the host gives; no address is built in. The user token
// is a credential: it is kept in memory, handed out only in DataEncrypter's
// user-bound form, and never logged or shown.
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "PanelkitExport.h"
#include "UtcTime.h"

class PANELKIT_API XCloudAPIMessage {
 public:
  XCloudAPIMessage() = default;
  XCloudAPIMessage(const XCloudAPIMessage&) = default;
  XCloudAPIMessage& operator=(const XCloudAPIMessage&) = default;
  void SetAlertMessage(const CXString& krcs) { m_sAlertMessage = krcs; }
  void SetAlertTitle(const CXString& krcs) { m_sAlertTitle = krcs; }
  const CXString& GetAlertTitle() const { return m_sAlertTitle; }
  void SetErrorCode(const CXString& krcs) { m_sErrorCode = krcs; }
  bool HaveAlertMessage() const { return !m_sAlertMessage.IsEmpty() && !m_sAlertTitle.IsEmpty(); }
  // The alert as shown: the message, then the service's error code in
  // brackets when it gave one.
  CXString GetFormattedAlertMessage() const;
  void Invalidate();

 private:
  const CXString& GetRawErrorMessage() const { return m_sAlertMessage; }
  const CXString& GetErrorCode() const { return m_sErrorCode; }
  CXString m_sAlertMessage;
  CXString m_sAlertTitle;
  CXString m_sErrorCode;
};

struct PANELKIT_API UIParam {
  CXString sText;
  CXString sName;
  CXString sValue;
  bool bRequired = false;
  bool bSecret = false;
  bool bVisible = false;
  int iNumber = 0;
  CXString sLabel;
  CXString sDefaultValue;
};

struct PANELKIT_API UIParamGroup {
  CXString sTitle;
  std::vector<UIParam> vParams;
};

class PANELKIT_API XCloudAPIResponse {
 public:
  XCloudAPIResponse() = default;
  XCloudAPIResponse(const XCloudAPIResponse&) = default;
  XCloudAPIResponse& operator=(const XCloudAPIResponse&) = default;
  void SetAlertMessage(const CXString& krcs) { m_oMessage.SetAlertMessage(krcs); }
  void SetAlertTitle(const CXString& krcs) { m_oMessage.SetAlertTitle(krcs); }
  void SetErrorCode(const CXString& krcs) { m_oMessage.SetErrorCode(krcs); }
  const CXString& GetAlertTitle() const { return m_oMessage.GetAlertTitle(); }
  bool HaveAlertMessage() const { return m_oMessage.HaveAlertMessage(); }
  CXString GetAlertMessage() const { return m_oMessage.GetFormattedAlertMessage(); }
  void InvalidateAlertMessage() { m_oMessage.Invalidate(); }
  const XCloudAPIMessage& GetMessage() const { return m_oMessage; }
  // Empties the whole response.
  void Invalidate() { *this = XCloudAPIResponse(); }

  CXString m_sFormTitle;
  bool m_bFlag1 = false;
  bool m_bFlag2 = false;
  CXString m_sText;
  CXString m_sResetLink;
  CXString m_sResetLinkText;
  std::vector<UIParamGroup> m_vParamGroups;

 private:
  XCloudAPIMessage m_oMessage;
};

class PANELKIT_API XCloudAPIMimeType {
 public:
  void SetFileExtension(const CXString& krcs) { m_sFileExtension = krcs; }
  const CXString& GetFileExtension() const { return m_sFileExtension; }
  void SetMimeTypeId(const CXString& krcs) { m_sMimeTypeId = krcs; }
  const CXString& GetMimeTypeId() const { return m_sMimeTypeId; }
  void SetMimeTypeValue(const CXString& krcs) { m_sMimeTypeValue = krcs; }
  const CXString& GetMimeTypeValue() const { return m_sMimeTypeValue; }
  void SetSupportedType(bool b) { m_bSupported = b; }
  bool GetSupportedType() const { return m_bSupported; }

 private:
  CXString m_sFileExtension;
  CXString m_sMimeTypeId;
  CXString m_sMimeTypeValue;
  bool m_bSupported = false;
};

class PANELKIT_API XCloudAPIJobPart {
 public:
  void SetConversionBlobId(const CXString& krcs) { m_sConversionBlobId = krcs; }
  void SetFileName(const CXString& krcs) { m_sFileName = krcs; }
  void SetIsAdvertisement(bool b) { m_bAdvertisement = b; }
  void SetJobPartId(const CXString& krcs) { m_sJobPartId = krcs; }
  void SetJobPartNumber(const CXString& krcs) { m_sJobPartNumber = krcs; }
  void SetOriginalFileSize(const CXString& krcs) { m_sOriginalFileSize = krcs; }
  void SetMimeFileExtension(const CXString& krcs) { m_oMimeType.SetFileExtension(krcs); }
  void SetMimeTypeValue(const CXString& krcs) { m_oMimeType.SetMimeTypeValue(krcs); }
  void SetMimeSupportedType(bool b) { m_oMimeType.SetSupportedType(b); }
  const CXString& GetFileExtension() const { return m_oMimeType.GetFileExtension(); }
  const CXString& GetMimeTypeValue() const { return m_oMimeType.GetMimeTypeValue(); }
  bool GetSupportedType() const { return m_oMimeType.GetSupportedType(); }

 private:
  CXString m_sConversionBlobId;
  CXString m_sFileName;
  bool m_bAdvertisement = false;
  CXString m_sJobPartId;
  CXString m_sJobPartNumber;
  CXString m_sOriginalFileSize;
  XCloudAPIMimeType m_oMimeType;
};

// The display form of the records' times, in the current time zone.
PANELKIT_API CXString FriendlyCloudTime(const UtcTime& kroTime);

class PANELKIT_API XCloudAPIJob {
 public:
  void SetConfirmationPin(const CXString& krcs) { m_sConfirmationPin = krcs; }
  const CXString& GetConfirmationPin() const { return m_sConfirmationPin; }
  void SetJobClient(const CXString& krcs) { m_sJobClient = krcs; }
  const CXString& GetJobClient() const { return m_sJobClient; }
  void SetJobId(const CXString& krcs) { m_sJobId = krcs; }
  const CXString& GetJobId() const { return m_sJobId; }
  void SetJobName(const CXString& krcs) { m_sJobName = krcs; }
  const CXString& GetJobName() const { return m_sJobName; }
  void SetFileName(const CXString& krcs) { m_sFileName = krcs; }
  void SetSubmissionDate(const CXString& krcsIso8601) { m_oSubmissionDate.SetWithIso8601String(krcsIso8601, true); }
  const UtcTime& GetSubmissionDate() const { return m_oSubmissionDate; }
  CXString GetFriendlySubmissionDate() const { return FriendlyCloudTime(m_oSubmissionDate); }

 private:
  CXString m_sConfirmationPin;
  CXString m_sJobClient;
  CXString m_sJobId;
  CXString m_sJobName;
  CXString m_sFileName;
  UtcTime m_oSubmissionDate;
};

class PANELKIT_API XCloudUserToken {
 public:
  void SetPrimaryURL(const CXString& krcs) { m_sPrimaryURL = krcs; }
  const CXString& GetPrimaryURL() const { return m_sPrimaryURL; }
  void SetSecondaryURL(const CXString& krcs) { m_sSecondaryURL = krcs; }
  const CXString& GetSecondaryURL() const { return m_sSecondaryURL; }
  void SetCreationTime(const CXString& krcsIso8601) { m_oCreation.SetWithIso8601String(krcsIso8601, true); }
  void SetExpirationTime(const CXString& krcsIso8601) { m_oExpiration.SetWithIso8601String(krcsIso8601, true); }
  const UtcTime& GetCreationTime() const { return m_oCreation; }
  const UtcTime& GetExpirationTime() const { return m_oExpiration; }
  CXString GetFriendlyCreationTime() const { return FriendlyCloudTime(m_oCreation); }
  CXString GetFriendlyExpirationTime() const { return FriendlyCloudTime(m_oExpiration); }
  void SetUserToken(const CXString& krcs) { m_sUserToken = krcs; }
  const CXString& GetUserTokenData() const { return m_sUserToken; }

 private:
  CXString m_sPrimaryURL;
  CXString m_sSecondaryURL;
  UtcTime m_oCreation;
  UtcTime m_oExpiration;
  CXString m_sUserToken;
};

class PANELKIT_API XCloudPrintAPI {
 public:
  enum E_STATE { STATE_SIGNED_OUT = 0, STATE_FORM = 1, STATE_SIGNED_IN = 2 };
  enum E_FIELD { FIELD_TEXT = 0, FIELD_VALUE = 1, FIELD_DEFAULT = 2 };

  // The printer's name, the service's base address ("https://..."; empty:
  // no service), a client name sent with each request and the time-out of
  // an exchange in milliseconds (0: 30 s). With a base address the first
  // sign-in form is asked for at once.
  XCloudPrintAPI(const CXString& krcsPrinterName, const CXString& krcsBaseAddress, const CXString& krcsClient,
                 unsigned long ulTimeoutMs);
  XCloudPrintAPI(const XCloudPrintAPI&) = default;
  XCloudPrintAPI& operator=(const XCloudPrintAPI&) = default;

  // Signed in with a token that has not expired.
  bool IsAuthenticated() const;
  CXString GetAssociatedEmailAddress() const { return m_sEmail; }
  CXString GetExpirationTime() const;
  XCloudAPIResponse& GetXCloudAPIResponse() { return m_oResponse; }
  // Stores the value (E_FIELD 1), the text (0) or the default (2) of every
  // parameter of that name in the response; with bAdd a missing one is
  // added, hidden, to the last group.
  void UpdateCloudAPIResponse(XCloudAPIResponse& roResponse, const CXString& krcsName, const CXString& krcsValue,
                              E_FIELD eField, bool bAdd);
  // Send the response's parameters as the sign-in, or as a password
  // reset; true when the service answered with a readable response.
  bool SendToServer(XCloudAPIResponse& roResponse);
  bool ResetPassword(XCloudAPIResponse& roResponse);
  bool IsResponseValid() const { return m_bResponseValid; }
  DWORD GetHttpStatus() const { return m_dwHttpStatus; }
  // The token and its account in DataEncrypter's user-bound form; empty
  // while signed out.
  ByteBuffer GetEncryptedUserTokenData() const;
  // Signs in from bytes GetEncryptedUserTokenData made (an expired token
  // stays signed out); empty bytes sign out. Bytes of another user or
  // damaged ones throw the encrypter's exception and change nothing.
  void RestoreEncryptedUserTokenData(const ByteBuffer& krbufData, bool bSignOutWhenEmpty);
  static CXString GetPersistedDataName() { return CXString(u"CloudUserTokenData"); }
  // Reads a service answer into the response and the token fields; false
  // when the text is not one.
  bool ParseServerAnswer(const std::string& krstrAnswer);

 private:
  bool Exchange(const char* pszPath, XCloudAPIResponse* pResponse);
  void SetCurrentState(E_STATE e) { m_eState = e; }
  E_STATE GetCurrentState() const { return m_eState; }

  XCloudUserToken m_oToken;
  XCloudAPIResponse m_oResponse;
  XCloudAPIJob m_oJob;
  std::vector<XCloudAPIJobPart> m_vJobParts;
  std::vector<XCloudAPIMimeType> m_vMimeTypes;
  E_STATE m_eState = STATE_SIGNED_OUT;
  bool m_bResponseValid = false;
  bool m_bHaveExpiration = false;
  bool m_bFlag3 = false;
  bool m_bFlag4 = false;
  CXString m_sPrinterName;
  CXString m_sBaseAddress;
  CXString m_sClient;
  CXString m_sEmail;
  CXString m_sText5;
  unsigned long m_ulTimeoutMs = 0;
  DWORD m_dwHttpStatus = 0;
};
