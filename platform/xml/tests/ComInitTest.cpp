/*
 * Checks that COM initialisation is counted per thread: repeated calls nest, a change of apartment
 * is refused without counting, and once each counted call is matched the thread may choose again.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ComInit.h"

namespace {

TEST(ComInit, CountsPerThreadAndRefusesAChangeOfApartment) {
  // A new thread starts uninitialised, whatever the runner's thread has done.
  std::thread([] {
    EXPECT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    EXPECT_EQ(S_FALSE, CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    EXPECT_EQ(RPC_E_CHANGED_MODE, CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    // Two, not three: the refused change left the count alone.
    EXPECT_EQ(2u, platxml::ComInitCount());
    // Another thread has an apartment of its own.
    std::thread([] {
      EXPECT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_MULTITHREADED));
      EXPECT_EQ(RPC_E_CHANGED_MODE, CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
      EXPECT_TRUE(platxml::ComIsMultithreaded());
      CoUninitialize();
    }).join();
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(0u, platxml::ComInitCount());
    EXPECT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_MULTITHREADED));  // free to choose again
    CoUninitialize();
    CoUninitialize();  // one too many does no harm
    EXPECT_EQ(0u, platxml::ComInitCount());
    platxml::ComFailNextInitialize(E_OUTOFMEMORY);
    // The forced failure is used up here; the same call works two lines on.
    EXPECT_EQ(E_OUTOFMEMORY, CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    EXPECT_EQ(0u, platxml::ComInitCount());
    EXPECT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    CoUninitialize();
    int reserved = 0;
    EXPECT_EQ(E_INVALIDARG, CoInitializeEx(&reserved, COINIT_APARTMENTTHREADED));
  }).join();
}

}  // namespace
