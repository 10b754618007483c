#pragma once

// Calls go through the table below; the checking macros of curl.h would name the functions.
#ifndef CURL_DISABLE_TYPECHECK
#define CURL_DISABLE_TYPECHECK
#endif
#include <curl/curl.h>

namespace engine::net {

#define KELVRA_CURL_FUNCTIONS(X)                                                                                       \
  X(curl_global_init)                                                                                                  \
  X(curl_easy_init)                                                                                                    \
  X(curl_easy_cleanup)                                                                                                 \
  X(curl_easy_setopt)                                                                                                  \
  X(curl_easy_getinfo)                                                                                                 \
  X(curl_easy_strerror)                                                                                                \
  X(curl_multi_init)                                                                                                   \
  X(curl_multi_cleanup)                                                                                                \
  X(curl_multi_add_handle)                                                                                             \
  X(curl_multi_remove_handle)                                                                                          \
  X(curl_multi_perform)                                                                                                \
  X(curl_multi_info_read)                                                                                              \
  X(curl_multi_strerror)

// The libcurl functions the HTTP client calls, by their own names.
struct CurlApi {
#define KELVRA_CURL_FIELD(name) decltype(&::name) name = nullptr;
  KELVRA_CURL_FUNCTIONS(KELVRA_CURL_FIELD)
#undef KELVRA_CURL_FIELD
};

// libcurl, loaded and globally initialised at the first call (the first request), so a run
// that sends none never maps it nor the TLS, Kerberos, LDAP and SSH libraries behind it.
// Null, with one error logged, when it cannot be loaded or initialised.
const CurlApi* Curl();

} // namespace engine::net
