// The OpenGL driver (Mesa) keeps allocations for the life of the process, which the leak
// checker of the sanitizer build would report at exit; the pictures' tests leave leak checking
// to the other test programs.
extern "C" int __lsan_is_turned_off() {
    return 1;
}
