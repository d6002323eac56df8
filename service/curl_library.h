#pragma once

#include <curl/curl.h>

// libcurl, loaded the first time a request needs it rather than when the program
// starts: the library and the TLS, Kerberos and LDAP libraries it pulls in cost
// the first frame several milliseconds and megabytes, and the window is on
// screen before the first request is made. The functions are libcurl's own.
struct CurlLibrary {
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_perform)(CURL*);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  void (*easy_cleanup)(CURL*);
  const char* (*easy_strerror)(CURLcode);
  curl_slist* (*slist_append)(curl_slist*, const char*);
  void (*slist_free_all)(curl_slist*);
  CURLcode (*global_init)(long);
  void (*global_cleanup)();
  // The multi interface, which lets a transfer wait on the network and still be
  // woken by another thread.
  CURLM* (*multi_init)();
  CURLMcode (*multi_add_handle)(CURLM*, CURL*);
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
  CURLMcode (*multi_perform)(CURLM*, int*);
  CURLMcode (*multi_poll)(CURLM*, curl_waitfd*, unsigned int, int, int*);
  CURLMcode (*multi_wakeup)(CURLM*);
  CURLMsg* (*multi_info_read)(CURLM*, int*);
  CURLMcode (*multi_cleanup)(CURLM*);
};

// The loaded and initialised library, or null when it cannot be loaded. The first
// call loads it (once, whichever thread calls).
const CurlLibrary* Curl();

// Releases libcurl's global state if it was ever loaded; call once on the way out,
// when no request runs any more.
void ShutdownCurl();
