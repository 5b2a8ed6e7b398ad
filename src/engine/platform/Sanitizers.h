#pragma once
// Whether this build runs under the address sanitizer. Mesa leaves allocations behind when its
// EGL display is terminated or its driver unloaded, which the leak checker reports; sanitizer
// builds keep them alive until the process ends instead.
namespace tf {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

}  // namespace tf
