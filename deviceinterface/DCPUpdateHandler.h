#pragma once
// Device compatibility packs of a printer: the public DCP folder that
// low-privilege processes may use, and the printer's record of which pack
// version each product has ("XDCPVersionData", a compressed map from product
// id to version that only grows). This portion carries what the queue
// installation and the queue update need; the pack check, search and
// download come with the device interface work.
#include "CXString.h"
#include "HubmodelExport.h"
#include "PlatformTypes.h"

class Printer;
class ProductData;

class HUBMODEL_API DCPUpdateHandler {
 public:
  // The only format version of the version map that is understood.
  static constexpr LONG klVersionMapFormat = 100;

  // The product data is not owned; the repository path may be null.
  DCPUpdateHandler(const CXString& krcsSysObjectId, ProductData& roProductData, LPCWSTR pszRepositoryPath);
  ~DCPUpdateHandler();
  DCPUpdateHandler(const DCPUpdateHandler&) = delete;
  DCPUpdateHandler& operator=(const DCPUpdateHandler&) = delete;

  // Makes the public DCP folder (with version) unless it exists and grants
  // the Users group list, read, add and delete rights on it, outside the
  // spooler's client impersonation. Always true.
  bool CreateLowPermissionsDCPFolder();
  // Merges the product data's pack versions into the printer's
  // "XDCPVersionData" (a stored map of another format version is written
  // back alone); false when the stop event is signalled or the write fails.
  static bool UpdateVersionMapping(Printer& roPrinter, ProductData& roProductData, HANDLE hStopEvent);

  // The driver platform of pack file names ("5.3") and the device's
  // system object identifier.
  const CXString& GetPlatform() const { return m_sPlatform; }
  const CXString& GetSysObjectId() const { return m_sSysObjectId; }

 private:
  CXString m_sPlatform;
  CXString m_sSysObjectId;
  ProductData* m_pProductData;
  HANDLE m_hActivityStoppedEvent;
};
