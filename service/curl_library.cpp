#include "service/curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace {

CurlLibrary g_library{};
bool g_loaded = false;
std::once_flag g_once;

template <typename Fn>
bool resolve(void* handle, const char* name, Fn& slot) {
  slot = reinterpret_cast<Fn>(dlsym(handle, name));
  return slot != nullptr;
}

void load() {
  void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!handle) return;
  CurlLibrary l{};
  const bool all = resolve(handle, "curl_easy_init", l.easy_init) && resolve(handle, "curl_easy_setopt", l.easy_setopt) &&
                   resolve(handle, "curl_easy_perform", l.easy_perform) &&
                   resolve(handle, "curl_easy_getinfo", l.easy_getinfo) &&
                   resolve(handle, "curl_easy_cleanup", l.easy_cleanup) &&
                   resolve(handle, "curl_easy_strerror", l.easy_strerror) &&
                   resolve(handle, "curl_slist_append", l.slist_append) &&
                   resolve(handle, "curl_slist_free_all", l.slist_free_all) &&
                   resolve(handle, "curl_global_init", l.global_init) &&
                   resolve(handle, "curl_global_cleanup", l.global_cleanup) &&
                   resolve(handle, "curl_multi_init", l.multi_init) &&
                   resolve(handle, "curl_multi_add_handle", l.multi_add_handle) &&
                   resolve(handle, "curl_multi_remove_handle", l.multi_remove_handle) &&
                   resolve(handle, "curl_multi_perform", l.multi_perform) &&
                   resolve(handle, "curl_multi_poll", l.multi_poll) &&
                   resolve(handle, "curl_multi_wakeup", l.multi_wakeup) &&
                   resolve(handle, "curl_multi_info_read", l.multi_info_read) &&
                   resolve(handle, "curl_multi_cleanup", l.multi_cleanup);
  // The library stays loaded for the rest of the run.
  if (!all || l.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return;
  g_library = l;
  g_loaded = true;
}

}  // namespace

const CurlLibrary* Curl() {
  std::call_once(g_once, load);
  return g_loaded ? &g_library : nullptr;
}

void ShutdownCurl() {
  if (g_loaded) g_library.global_cleanup();
}
