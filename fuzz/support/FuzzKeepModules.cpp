// Linked into every fuzz target: libFuzzer clears the coverage counters of
// every module an input loaded before the next input runs, so no module may
// leave the process while the campaign goes on.
#include "CodeModules.h"

namespace {

struct ModulesKept {
  ModulesKept() { plat::KeepCodeModulesLoaded(); }
} g_oModulesKept;

}  // namespace
