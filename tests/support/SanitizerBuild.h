#pragma once
// Whether this build's allocator is a sanitizer's, which keeps its blocks apart from the C
// library's heap (the program's is built alike): what a heap's own figures say then is not
// the program's.

namespace qv::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizerHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizerHeap = true;
#else
inline constexpr bool kSanitizerHeap = false;
#endif
#else
inline constexpr bool kSanitizerHeap = false;
#endif

} // namespace qv::test
