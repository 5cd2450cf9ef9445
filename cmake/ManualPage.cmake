# The manual page voranzev(1), in Spanish: written at build time by make-manpage from the table of
# options that --help says, and installed as the Spanish page and as the default one (compressed,
# as Debian's manual pages are, where gzip is at hand).
add_executable(make-manpage tools/makemanpage.cpp)
target_compile_options(make-manpage PRIVATE -Wall -Wextra)
target_compile_definitions(make-manpage PRIVATE VORANZEV_VERSION="${VORANZEV_VERSION_TEXT}"
  VORANZEV_RELEASE_DATE="${VORANZEV_RELEASE_DATE}")
target_link_libraries(make-manpage PRIVATE voranzev_app)

set(VORANZEV_MANUAL_PAGE ${CMAKE_BINARY_DIR}/man/voranzev.1)
add_custom_command(OUTPUT ${VORANZEV_MANUAL_PAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  # Without the leak report of a sanitizer build: the page is all it is for.
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:make-manpage>
    ${VORANZEV_MANUAL_PAGE}
  DEPENDS make-manpage
  COMMENT "Writing the manual page"
  VERBATIM)
set(installed_page ${VORANZEV_MANUAL_PAGE})
find_program(VORANZEV_GZIP gzip)
if(VORANZEV_GZIP)
  set(installed_page ${VORANZEV_MANUAL_PAGE}.gz)
  # -n: no name or time stamp inside, so that the same page compresses to the same bytes.
  add_custom_command(OUTPUT ${installed_page}
    COMMAND ${VORANZEV_GZIP} -9 -n -f -k ${VORANZEV_MANUAL_PAGE}
    DEPENDS ${VORANZEV_MANUAL_PAGE}
    COMMENT "Compressing the manual page"
    VERBATIM)
endif()
add_custom_target(manual-page ALL DEPENDS ${VORANZEV_MANUAL_PAGE} ${installed_page})
install(FILES ${installed_page} DESTINATION share/man/es/man1)
install(FILES ${installed_page} DESTINATION share/man/man1)
