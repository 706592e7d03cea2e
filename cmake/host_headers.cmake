# Header-only libraries for a cross build: the host's copies of just their include folders, as
# imported targets named like the ones their CMake packages give. The host's /usr/include itself
# never reaches the cross compiler, so no Linux system header can be picked up by mistake.
set(YARNLOOM_HOST_INCLUDE_DIR /usr/include CACHE PATH
    "Where the host keeps the CLI11 and nlohmann-json headers")
set(_yarnloom_headers ${CMAKE_BINARY_DIR}/host-headers)

function(yarnloom_host_header_target target folder)
    if(TARGET ${target})
        return()
    endif()
    if(NOT IS_DIRECTORY ${YARNLOOM_HOST_INCLUDE_DIR}/${folder})
        message(FATAL_ERROR "${YARNLOOM_HOST_INCLUDE_DIR}/${folder} is missing: install the "
                            "library's Debian -dev package")
    endif()
    file(COPY ${YARNLOOM_HOST_INCLUDE_DIR}/${folder} DESTINATION ${_yarnloom_headers})
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    # An imported target's headers count as system headers: their warnings are not ours.
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_yarnloom_headers})
endfunction()

yarnloom_host_header_target(CLI11::CLI11 CLI)
yarnloom_host_header_target(nlohmann_json::nlohmann_json nlohmann)
