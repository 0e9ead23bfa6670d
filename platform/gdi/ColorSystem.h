#pragma once
// The colour system's default profiles: one profile name per device,
// profile type, subtype and id, for the machine and for each user. The
// current user's scope answers the machine's default where the user has
// none. Simulated: the defaults live in the process, set through
// WcsSetDefaultColorProfile; no profile files are involved.
#include "GdiTypes.h"

typedef enum { WCS_PROFILE_MANAGEMENT_SCOPE_SYSTEM_WIDE = 0, WCS_PROFILE_MANAGEMENT_SCOPE_CURRENT_USER = 1 }
    WCS_PROFILE_MANAGEMENT_SCOPE;
typedef enum { CPT_ICC = 0, CPT_DMP = 1, CPT_CAMP = 2, CPT_GMMP = 3 } COLORPROFILETYPE;
typedef enum {
  CPST_PERCEPTUAL = 0,
  CPST_RELATIVE_COLORIMETRIC = 1,
  CPST_SATURATION = 2,
  CPST_ABSOLUTE_COLORIMETRIC = 3,
  CPST_NONE = 4,
  CPST_RGB_WORKING_SPACE = 5,
  CPST_CUSTOM_WORKING_SPACE = 6
} COLORPROFILESUBTYPE;

// The name's size in bytes with its terminator; FALSE (ERROR_FILE_NOT_FOUND)
// without a default.
PLATGDI_API BOOL WcsGetDefaultColorProfileSize(WCS_PROFILE_MANAGEMENT_SCOPE scope, LPCWSTR pDeviceName,
                                               COLORPROFILETYPE cptColorProfileType,
                                               COLORPROFILESUBTYPE cpstColorProfileSubType, DWORD dwProfileID,
                                               PDWORD pcbProfileName);
// ERROR_INSUFFICIENT_BUFFER when cbProfileName is too small for it.
PLATGDI_API BOOL WcsGetDefaultColorProfile(WCS_PROFILE_MANAGEMENT_SCOPE scope, LPCWSTR pDeviceName,
                                           COLORPROFILETYPE cptColorProfileType,
                                           COLORPROFILESUBTYPE cpstColorProfileSubType, DWORD dwProfileID,
                                           DWORD cbProfileName, LPWSTR pProfileName);
// A null name removes the default.
PLATGDI_API BOOL WcsSetDefaultColorProfile(WCS_PROFILE_MANAGEMENT_SCOPE scope, LPCWSTR pDeviceName,
                                           COLORPROFILETYPE cptColorProfileType,
                                           COLORPROFILESUBTYPE cpstColorProfileSubType, DWORD dwProfileID,
                                           LPCWSTR pProfileName);
