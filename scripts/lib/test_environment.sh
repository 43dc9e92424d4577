# The environment the tests run in, shared by scripts/test and scripts/ctest
# (sourced).

corvid_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# The virtual X display's server: one screen, and no reset when its last
# client leaves (a reset would pull the display from under a test program
# that connects at that moment).
xvfb_server_args="-screen 0 1280x1024x24 -noreset"

# Configures build/test: AddressSanitizer, UndefinedBehaviorSanitizer, the
# tests, and a failure on any compiler warning.
configure_test_build()
{
  cmake -S "$corvid_root" -B "$corvid_root/build/test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVID_SANITIZE=ON -DCORVID_TESTS=ON \
    -DCORVID_WERROR=ON "$@"
}

# Runs "$@" on a virtual X display of its own, with the toolkit on X11, no
# accessibility bus, a UTF-8 locale, the dummy sound driver, HOME set to
# $test_home, and the sanitizers' options (leaks reported, the toolkit's own
# suppressed).
run_with_test_environment()
{
  xvfb-run -a -s "$xvfb_server_args" env \
    GDK_BACKEND=x11 NO_AT_BRIDGE=1 LANG=C.UTF-8 LC_ALL= SDL_AUDIODRIVER=dummy HOME="$test_home" \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
    LSAN_OPTIONS="suppressions=$corvid_root/tests/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$@"
}
