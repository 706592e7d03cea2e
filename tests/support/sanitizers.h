#pragma once

// YARNLOOM_UNDER_SANITIZER is defined in a build with AddressSanitizer (gcc or clang), where tests
// that only measure how little a huge input costs are skipped.
#if defined(__SANITIZE_ADDRESS__)
#define YARNLOOM_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define YARNLOOM_UNDER_SANITIZER 1
#endif
#endif
