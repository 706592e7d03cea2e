# The story checker: its library in-process, and the built yarnloom-check program spawned by the
# same suite for exit status and output.
yarnloom_test(check_test check/check_test.cpp LIBS yarnloom_checker)
add_dependencies(check_test yarnloom-check)
target_compile_definitions(check_test PRIVATE
    YARNLOOM_CHECK_PROGRAM="${YARNLOOM_TEST_DRIVE}$<TARGET_FILE:yarnloom-check>"
    YARNLOOM_VERSION="${PROJECT_VERSION}")

# The program on hostile trees, names and huge files.
yarnloom_test(check_hardening_test check/check_hardening_test.cpp LIBS yarnloom_checker)
add_dependencies(check_hardening_test yarnloom-check)
target_compile_definitions(check_hardening_test PRIVATE
    YARNLOOM_CHECK_PROGRAM="$<TARGET_FILE:yarnloom-check>")

# The sample stories must all open.
add_test(NAME check_examples COMMAND yarnloom-check ${YARNLOOM_TEST_DRIVE}${PROJECT_SOURCE_DIR}/examples)

# The lint rules of the story core, and the checker's --lint in-process and as a program.
yarnloom_test(lint_test check/lint_test.cpp LIBS yarnloom_story)
yarnloom_test(check_lint_test check/check_lint_test.cpp LIBS yarnloom_checker)
add_dependencies(check_lint_test yarnloom-check)
target_compile_definitions(check_lint_test PRIVATE
    YARNLOOM_CHECK_PROGRAM="${YARNLOOM_TEST_DRIVE}$<TARGET_FILE:yarnloom-check>")

if(TARGET yarnloom_check_spelling)
    yarnloom_test(check_spell_test check/check_spell_test.cpp LIBS yarnloom_check_spelling)
    target_compile_definitions(check_test PRIVATE YARNLOOM_CHECK_SPELL)
    target_link_libraries(check_lint_test PRIVATE yarnloom_check_spelling)
    target_compile_definitions(check_lint_test PRIVATE YARNLOOM_CHECK_SPELL)
    # The program on FIFOs, devices and huge files given as its dictionary and word list.
    if(UNIX)
        yarnloom_test(check_spell_files_test check/check_spell_files_test.cpp LIBS yarnloom_story)
        add_dependencies(check_spell_files_test yarnloom-check)
        target_compile_definitions(check_spell_files_test PRIVATE
            YARNLOOM_CHECK_PROGRAM="$<TARGET_FILE:yarnloom-check>")
    endif()
endif()
