# The version header (generated/kalmo_version.h) for kalmo --version: written
# once at configure time and checked again at every build, so that a new
# commit shows without a new configure.
set(KALMO_VERSION_HEADER ${CMAKE_BINARY_DIR}/generated/kalmo_version.h)
set(KALMO_VERSION_ARGS -DQUELLE=${CMAKE_SOURCE_DIR} -DZIEL=${KALMO_VERSION_HEADER}
    -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/write_version_header.cmake)
execute_process(COMMAND ${CMAKE_COMMAND} ${KALMO_VERSION_ARGS})
add_custom_target(kalmo_version_header
  COMMAND ${CMAKE_COMMAND} ${KALMO_VERSION_ARGS}
  BYPRODUCTS ${KALMO_VERSION_HEADER}
  COMMENT "Version header"
  VERBATIM)
add_dependencies(kalmo_core kalmo_version_header)
