# "cpack -G DEB" in the build tree: a .deb of what cmake --install puts
# under the prefix, installed under /usr, its library dependencies found by
# dpkg-shlibdeps, its binaries stripped, with the copyright file and the
# changelog Debian asks of every package. Build it from a Release tree
# configured with -DCMAKE_INSTALL_PREFIX=/usr, so the zsh completion and
# the figure module land where the system looks.
set(CPACK_PACKAGE_NAME quorin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "replay and read the run directories of the ovrana simulator")
# The long description as the package shows it: lines of under 80.
set(CPACK_PACKAGE_DESCRIPTION
"quorin replays and reads the run directories of the ovrana simulator, in
which creatures whose genomes are machine instructions are born, mutate and
die. It writes the run summaries, shows an animated size-distribution chart,
the trajectories of two size classes and of two diversity indices, the
template uses of a genome and the alignment of two, cuts fragments of a run
and saves GIF screen dumps: in the terminal, headless from a script, or as
batch commands. The numbers come out as TSV, CSV or JSON tables, and as
figures for papers in PNG, SVG or PDF.")
set(CPACK_PACKAGE_CONTACT "The quorin developers <maintainers@users.noreply.c-seed-47e69541.example>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Figures are drawn with a font the libraries do not bring.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "man-db, bash-completion")

set(debian_dir ${CMAKE_BINARY_DIR}/debian)

# The copyright file in Debian's machine-readable format: LICENSE's
# copyright line and its text as the Expat licence (Debian's name for
# this MIT licence), a line of it a line of the field, "." for a blank one.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines)
set(license_text "")
set(copyright_line "")
foreach(line IN LISTS license_lines)
  if(line MATCHES "^Copyright \\(c\\) (.*)$")
    set(copyright_line "${CMAKE_MATCH_1}")
  elseif(line STREQUAL "")
    string(APPEND license_text " .\n")
  elseif(NOT line STREQUAL "MIT License")
    string(APPEND license_text " ${line}\n")
  endif()
endforeach()
string(REGEX REPLACE "^ \\.\n" "" license_text "${license_text}")
file(WRITE ${debian_dir}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: quorin
Upstream-Contact: ${CPACK_PACKAGE_CONTACT}

Files: *
Copyright: ${copyright_line}
License: Expat
${license_text}")

# The changelog of a native package, in Debian's format: one entry for this
# version, dated by CITATION.cff's date-released, that points to
# CHANGELOG.md beside it for the changes. gzip -n keeps the time out.
file(STRINGS ${PROJECT_SOURCE_DIR}/CITATION.cff released REGEX "^date-released: ")
string(REGEX REPLACE "^date-released: *" "" released "${released}")
execute_process(COMMAND date -u -R -d "${released}" OUTPUT_VARIABLE released_rfc2822
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(WRITE ${debian_dir}/changelog
"quorin (${PROJECT_VERSION}) unstable; urgency=medium

  * Version ${PROJECT_VERSION}; the changes are in CHANGELOG.md in this
    directory.

 -- ${CPACK_PACKAGE_CONTACT}  ${released_rfc2822}
")
execute_process(COMMAND gzip -9nf ${debian_dir}/changelog COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${debian_dir}/copyright ${debian_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(CPack)
