# Header-only {fmt} and SimpleIni for a cross build. Only these two headers are taken from the
# build machine's include folder: adding the whole folder would mix its C library's headers into
# the target's. A folder in the build tree links to each of them.
set(FENDREL_HOST_INCLUDE_DIR "/usr/include" CACHE PATH "Where the build machine keeps the fmt and SimpleIni headers")
set(_fendrel_header_dir "${CMAKE_BINARY_DIR}/header-only")
file(MAKE_DIRECTORY "${_fendrel_header_dir}")
foreach(_entry fmt SimpleIni.h)
  if(NOT EXISTS "${FENDREL_HOST_INCLUDE_DIR}/${_entry}")
    message(FATAL_ERROR "${FENDREL_HOST_INCLUDE_DIR}/${_entry} is missing (packages libfmt-dev, libsimpleini-dev)")
  endif()
  file(CREATE_LINK "${FENDREL_HOST_INCLUDE_DIR}/${_entry}" "${_fendrel_header_dir}/${_entry}" SYMBOLIC)
endforeach()

add_library(fendrel_fmt_header_only INTERFACE)
target_include_directories(fendrel_fmt_header_only SYSTEM INTERFACE "${_fendrel_header_dir}")
target_compile_definitions(fendrel_fmt_header_only INTERFACE FMT_HEADER_ONLY=1)
add_library(fmt::fmt ALIAS fendrel_fmt_header_only)
