# setup_debian_source(PACKAGE VAR): the unpacked source of a Debian source package in VAR,
# fetched once into the build tree (scripts/fetch-debian-source.sh).
set(SETUP_DEB_SRC_DIR ${CMAKE_BINARY_DIR}/deb-src CACHE PATH "Where Debian source packages are fetched")
function(setup_debian_source package var)
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/fetch-debian-source.sh ${package} ${SETUP_DEB_SRC_DIR}
                  OUTPUT_VARIABLE _source OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _fetched)
  if(NOT _fetched EQUAL 0)
    message(FATAL_ERROR "Could not fetch Debian's ${package} source into ${SETUP_DEB_SRC_DIR}")
  endif()
  message(STATUS "${package} from ${_source}")
  set(${var} ${_source} PARENT_SCOPE)
endfunction()
