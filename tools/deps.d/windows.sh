# The Windows leg (tests/legs/40-windows.sh): the MinGW-w64 cross compiler, Wine to run what it
# builds, and GoogleTest's sources to build the suites with it.
yarnloom_test_packages+=(g++-mingw-w64-x86-64-posix wine wine64 googletest)
