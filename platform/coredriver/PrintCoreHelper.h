#pragma once
// The core driver's helper interface, as it hands it to a UI plug-in: the
// options of the core driver's features, by keyword, for a DEVMODE (or, for
// a null DEVMODE, the core driver's own current one). Keywords are narrow
// text, as the printer description writes them.
#include "ComBase.h"
#include "Devmode.h"
#include "PlatformTypes.h"

typedef const char* PCSTR;

// One feature keyword with the option keyword to select.
typedef struct _PRINT_FEATURE_OPTION {
  PCSTR pszFeature;
  PCSTR pszOption;
} PRINT_FEATURE_OPTION, *PPRINT_FEATURE_OPTION;

// What a SetOptions call did about conflicts between options.
#define SETOPTIONS_RESULT_NO_CONFLICT 0
#define SETOPTIONS_RESULT_CONFLICT_RESOLVED 1
#define SETOPTIONS_RESULT_CONFLICT_REMAINED 2

class IPrintCoreHelper : public IUnknown {
 public:
  // The option selected for the feature. cbSize is dmSize plus dmDriverExtra
  // of pDevmode (0 without one). The answer stays valid until the feature's
  // option changes.
  virtual HRESULT GetOption(const DEVMODEW* pDevmode, DWORD cbSize, PCSTR pszFeatureRequested,
                            PCSTR* ppszOption) = 0;
  // Selects the pairs' options in order, stopping at the first it cannot
  // select; *pcPairsWritten counts those selected.
  virtual HRESULT SetOptions(DEVMODEW* pDevmode, DWORD cbSize, BOOL bResolveConflicts,
                             const PRINT_FEATURE_OPTION* pFOPairs, DWORD cPairs, DWORD* pcPairsWritten,
                             DWORD* pdwResult) = 0;
};
