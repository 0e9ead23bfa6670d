// A library that the plug-in test module delay-loads. Copies of it under
// several names are several libraries; each reports its unloading with the
// tag the test gave it.
namespace {
void (*g_pfnReportUnload)(const char* pszTag) = nullptr;
const char* g_pszTag = nullptr;
struct UnloadReporter {
  ~UnloadReporter() {
    if (g_pfnReportUnload != nullptr) g_pfnReportUnload(g_pszTag);
  }
} g_oUnloadReporter;
}  // namespace

extern "C" __attribute__((visibility("default"))) void ProbeReportUnloadTo(void (*pfnReport)(const char*),
                                                                          const char* pszTag) {
  g_pfnReportUnload = pfnReport;
  g_pszTag = pszTag;
}

extern "C" __attribute__((visibility("default"))) int ProbeAnswer() { return 7; }
