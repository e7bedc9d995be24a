// The application started in the assistants' tests lists the system's fonts;
// fontconfig keeps its configuration for the process, which the leak
// checker cannot tell from a leak (as for the web peers' tests).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
