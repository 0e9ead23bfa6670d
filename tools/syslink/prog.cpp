// A program of another project's, built with the system's compiler and
// linker against every library of the build: it links, loads them and calls
// into one.
#include <cstdio>
#include <ctime>

extern "C" int C_ThreadSafe_gmtime(const long long* pt64Time, struct tm* ptmOut);

int main() {
  const long long kt64 = 951782400;  // 2000-02-29 00:00:00 UTC
  struct tm tm {};
  if (C_ThreadSafe_gmtime(&kt64, &tm) != 1 || tm.tm_year != 100 || tm.tm_mon != 1 || tm.tm_mday != 29) {
    std::puts("the library answered wrongly");
    return 1;
  }
  std::puts("linked and ran");
  return 0;
}
