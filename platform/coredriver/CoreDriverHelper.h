#pragma once
// The core driver's helper of one printer: the printer description's
// features, each with its option keywords and the one selected now. Calls
// that name a DEVMODE check that its size is the one given. Seams let a test
// make every call fail, have SetOptions change the paper fields of the
// DEVMODE as a core driver resolving a conflict would, and count the calls.
#include <string>
#include <vector>

#include "ComObject.h"
#include "CoreDriverDevmode.h"
#include "PlatcoredrvExport.h"
#include "PrintCoreHelper.h"

// The public DEVMODE field a core driver feature stands for.
enum class CoreDriverPublicField { None, Orientation, Duplex, Collate, PaperSize, Resolution };

class PLATCOREDRV_API CoreDriverHelper : public ComObject<IPrintCoreHelper> {
 public:
  // Made with one reference; Release frees it.
  explicit CoreDriverHelper(const std::u16string& krstrPrinterName);

  const std::u16string& PrinterName() const { return m_strPrinterName; }

  // Adds a feature (or replaces one of that keyword) with its options; the
  // selected option is pszCurrent, or the first. No options: nothing is
  // selected, and GetOption for the feature fails with E_FAIL.
  void AddFeature(const std::string& krstrFeature, const std::vector<std::string>& krvecOptions,
                  const char* pszCurrent = nullptr);
  // The features the core driver of that kind makes of a printer
  // description, with their option keywords; the first option is selected.
  void AddCoreDriverFeatures(CoreDriverKind eKind);
  // The selected option; empty when the feature is unknown or has none.
  std::string SelectedOption(const std::string& krstrFeature) const;

  // The DEVMODE a call without one stands for (its paper fields change with
  // the paper seam); null by default.
  void SetCurrentDevmode(DEVMODEW* pDevmode) { m_pCurrentDevmode = pDevmode; }

  // Seam: every later call answers hr (S_OK ends the seam). With fStillApply
  // the call does its work all the same; without, GetOption answers no option
  // and SetOptions writes no pair.
  void FailCalls(HRESULT hr, bool fStillApply = false);
  // Seam: every later SetOptions that writes a pair also writes these paper
  // fields and dmFields paper bits into its DEVMODE.
  void ChangePaperOnSetOptions(SHORT sPaperSize, SHORT sPaperWidth, SHORT sPaperLength,
                               const std::u16string& krstrFormName, DWORD dwPaperBits);

  // The DEVMODE the last call named (null: none).
  const DEVMODEW* LastDevmode() const { return m_pLastDevmode; }
  DWORD GetOptionCalls() const { return m_cGetOption; }
  DWORD SetOptionsCalls() const { return m_cSetOptions; }
  // The pairs of every SetOptions call, "feature=option", in order.
  const std::vector<std::string>& WrittenPairs() const { return m_vecWritten; }

  HRESULT GetOption(const DEVMODEW* pDevmode, DWORD cbSize, PCSTR pszFeatureRequested, PCSTR* ppszOption) override;
  HRESULT SetOptions(DEVMODEW* pDevmode, DWORD cbSize, BOOL bResolveConflicts, const PRINT_FEATURE_OPTION* pFOPairs,
                     DWORD cPairs, DWORD* pcPairsWritten, DWORD* pdwResult) override;

 protected:
  ~CoreDriverHelper() override;

 private:
  struct Feature {
    std::string strKeyword;
    std::vector<std::string> vecOptions;
    size_t iSelected;  // == vecOptions.size(): none
    CoreDriverPublicField eField = CoreDriverPublicField::None;
    std::vector<LONG> vecValues;  // one per option with a public field
  };
  static Feature MakeFeature(const std::string& krstrFeature, const std::vector<std::string>& krvecOptions,
                             const char* pszCurrent = nullptr);
  // A feature the core driver keeps in a public DEVMODE field: option i
  // stands for krvecValues[i] (a resolution is x * 65536 + y). SetOptions
  // writes the field (and its dmFields bit) into the DEVMODE it is given, or
  // the current one; GetOption answers the option a DEVMODE's field holds.
  // Its field and values only when there is a value for each option.
  static Feature MakePublicFeature(const std::string& krstrFeature,
                                   const std::vector<std::string>& krvecOptions, CoreDriverPublicField eField,
                                   const std::vector<LONG>& krvecValues);
  // Replaces the feature of that keyword in place, or adds it last.
  static void Put(std::vector<Feature>& rvecFeatures, Feature oFeature);
  static const std::vector<Feature>& CoreDriverFeatures(CoreDriverKind eKind);
  // The option the DEVMODE's public field holds, or npos.
  static size_t OptionInDevmode(const Feature& krFeature, const DEVMODEW* kpDevmode);
  static void WriteToDevmode(const Feature& krFeature, DEVMODEW* pDevmode);
  Feature* Find(PCSTR pszFeature);
  const Feature* Find(const std::string& krstrFeature) const;

  std::u16string m_strPrinterName;
  std::vector<Feature> m_vecFeatures;
  DEVMODEW* m_pCurrentDevmode = nullptr;
  HRESULT m_hrFailure = S_OK;
  bool m_fApplyWhenFailing = false;
  bool m_fChangePaper = false;
  SHORT m_sPaperSize = 0;
  SHORT m_sPaperWidth = 0;
  SHORT m_sPaperLength = 0;
  std::u16string m_strFormName;
  DWORD m_dwPaperBits = 0;
  const DEVMODEW* m_pLastDevmode = nullptr;
  DWORD m_cGetOption = 0;
  DWORD m_cSetOptions = 0;
  std::vector<std::string> m_vecWritten;
};
