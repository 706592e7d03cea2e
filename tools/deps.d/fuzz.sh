# The libFuzzer harnesses need clang and its fuzzer runtime, which libclang-rt-14-dev holds and
# which clang does not pull in without recommends.
yarnloom_test_packages+=(clang libclang-rt-14-dev)
