// Qt's D-Bus link (platform theme, accessibility) leaves allocations of
// libdbus behind at the end of the process; they are not ours to free. The
// leak checker of the sanitizer builds reads this list.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
