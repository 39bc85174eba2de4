// Leaks the address sanitizer should not report: libdbus (opened by SDL under
// X11) keeps a buffer to the end of the process by design.

#ifdef __SANITIZE_ADDRESS__
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
