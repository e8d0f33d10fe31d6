#pragma once

// TAVRIN_SANITIZED is 1 in a build under AddressSanitizer or ThreadSanitizer (gcc or clang), whose shadow
// memory and slower code make bounds on address space, peak memory or processor time meaningless.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TAVRIN_SANITIZED 1
// clang 14 defines neither macro; it answers through __has_feature.
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TAVRIN_SANITIZED 1
#endif
#endif
#ifndef TAVRIN_SANITIZED
#define TAVRIN_SANITIZED 0
#endif

// TAVRIN_THREAD_SANITIZED is 1 under ThreadSanitizer, whose runtime brings its own operator new and delete, so a
// test cannot replace them there.
#if defined(__SANITIZE_THREAD__)
#define TAVRIN_THREAD_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TAVRIN_THREAD_SANITIZED 1
#endif
#endif
#ifndef TAVRIN_THREAD_SANITIZED
#define TAVRIN_THREAD_SANITIZED 0
#endif
