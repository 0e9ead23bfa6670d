// A module whose constructor calls the function whose address (in hex) the
// loading tests set in ORDAN_TEST_LOADER_CALLBACK: the call runs while the
// loader holds its lock for the load.
#include <cstdlib>

namespace {

struct CallsBack {
  CallsBack() {
    const char* kpsz = std::getenv("ORDAN_TEST_LOADER_CALLBACK");
    if (kpsz == nullptr) return;
    if (auto pfn = reinterpret_cast<void (*)()>(std::strtoull(kpsz, nullptr, 16))) pfn();
  }
} g_callsBack;

}  // namespace
