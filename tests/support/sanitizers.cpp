#ifdef __SANITIZE_ADDRESS__

// Mesa is unloaded with the last window, after which all that it still holds would read as leaked.
extern "C" int dlclose(void*) { return 0; }

// GCC 12's guess at the size of a loaded library's thread-local storage is now and then wrong, and
// the leak check then crashes on Mesa's threads.
extern "C" const char* __asan_default_options() {
  return "handle_abort=1:intercept_tls_get_addr=0";
}
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

#endif
