# Turns the site data file into a C++ source so the program carries it built in.
set(FENDREL_EMBEDDED_SITE_CPP "${CMAKE_BINARY_DIR}/generated/EmbeddedSite.cpp")
add_custom_command(
  OUTPUT "${FENDREL_EMBEDDED_SITE_CPP}"
  COMMAND ${CMAKE_COMMAND} -DIN=${FENDREL_SITE_FILE} -DOUT=${FENDREL_EMBEDDED_SITE_CPP}
          -P "${CMAKE_SOURCE_DIR}/cmake/WriteEmbeddedSite.cmake"
  DEPENDS "${FENDREL_SITE_FILE}" "${CMAKE_SOURCE_DIR}/cmake/WriteEmbeddedSite.cmake"
  COMMENT "Embedding site data")
