# The leg of a save killed between theme folders (tests/legs/65-save-killed.sh) holds the editor's
# renames with strace.
yarnloom_test_packages+=(strace)
