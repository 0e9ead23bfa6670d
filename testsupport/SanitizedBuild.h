#pragma once
// Whether this build runs under a sanitizer: its heap is the sanitizer's, and
// its code runs several times slower, by amounts that differ from one path
// to the next.
namespace ordantest {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kfSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
inline constexpr bool kfSanitizedBuild = true;
#else
inline constexpr bool kfSanitizedBuild = false;
#endif
#else
inline constexpr bool kfSanitizedBuild = false;
#endif

}  // namespace ordantest
