// Opening an audio device under a desktop session makes SDL ask D-Bus, whose library keeps a
// buffer for the life of the process; the leak checker of the sanitizer build ignores that one
// library and still reports everything else.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
