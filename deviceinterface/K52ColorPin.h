#pragma once
// The colour permission of the user on Tarvos devices of platform 3.5 to
// 3.6: the device is asked for "permissions.xml" with the login name and the
// colour-access PIN as credentials, and "kvnd-ui-display-color-access-pin"
// shows whether the user may print in colour. The first four-character PIN
// (an empty one counts as "=~=~") releases the first download; a later PIN
// downloads again at once, raises EVENT_DRIVER_INVALID_COLOR_PIN when it is
// refused and switches the colour setting to colour when it is granted.
// The PIN is held only in DataEncrypter form and decrypted for the request.
#include <atomic>

#include "ByteBuffer.h"
#include "CXString.h"
#include "ThreadedBidi.h"

class HUBMODEL_API K52ColorPin : public ThreadedBidi {
 public:
  K52ColorPin();
  ~K52ColorPin() override;

  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  bool ProceedWithBidi() override;
  HANDLE RunDownloadThread() override;
  bool UpdateDataModelWithBidiInfo() override;
  bool UpdateDataModelWithCachedBidiInfo() override;
  bool ProvideCacheDataBytes(ByteBuffer& rbufBytes) override;
  bool UnpackCachedDataBytes(ByteBuffer& rbufBytes) override;
  // Reports nothing of the PIN.
  void Dump() const override;

  // The permissions answer as the download reads it; false when the text
  // is no permissions document.
  bool ReadPermissionsAnswer(const ByteBuffer& krbufAnswer);

  HANDLE m_hPinEnteredEvent;
  CXString m_sIpAddress;
  CXString m_sLoginName;
  // The PIN's DataEncrypter form and its length in characters.
  ByteBuffer m_bufColorAccessPin;
  int m_iColorAccessPinLength;
  std::atomic<bool> m_bPermissionsValid;
  std::atomic<bool> m_bHasColorPermission;
  bool m_bCachedColorPermission;
  bool m_bCapabilitiesAdded;
  bool m_bRecheckRequested;

 private:
  static DWORD RunK52ColorPinDownload(LPVOID pvK52ColorPinObj);
  void SetColorAccessPin(const CXString& krcsPin);
  void AddCapabilityOnce();
  void ShowPermission(bool fHasPermission);
};
