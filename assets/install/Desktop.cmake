# What a desktop expects of an installed game beside its menu entry and icons: the manual page
# kabloom(6), made from the text of --help; the AppStream metainfo; the bash completion; and the
# copyright and change log of the Debian package, which scripts/package makes with CPack.

# The day this version was released: set it anew with the project's VERSION.
set(KABLOOM_RELEASE_DATE 2026-12-19)
set(KABLOOM_APP_ID org.kabloom.Kabloom)
set(KABLOOM_SCREENSHOT_URL "https://kabloom.org/docs/screenshot.png")

find_program(KABLOOM_GZIP gzip REQUIRED)
set(install_source "${CMAKE_CURRENT_SOURCE_DIR}/install")
set(install_build "${CMAKE_CURRENT_BINARY_DIR}/install")

# The page names the game folder of the prefix the build installs to.
set(man_page "${install_build}/kabloom.6")
add_custom_command(OUTPUT "${man_page}" "${man_page}.gz"
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:kabloom_manpage>
          "${man_page}" "${PROJECT_VERSION}" "${KABLOOM_RELEASE_DATE}" "${CMAKE_INSTALL_PREFIX}/${KABLOOM_GAME_FOLDER}"
  COMMAND "${KABLOOM_GZIP}" -9nkf "${man_page}"
  DEPENDS kabloom_manpage
  COMMENT "Writing the manual page kabloom(6)"
  VERBATIM)

configure_file("${install_source}/kabloom.metainfo.xml.in" "${install_build}/${KABLOOM_APP_ID}.metainfo.xml" @ONLY)

execute_process(COMMAND date -u -R -d "${KABLOOM_RELEASE_DATE}"
  OUTPUT_VARIABLE KABLOOM_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file("${install_source}/changelog.in" "${install_build}/changelog" @ONLY)
set(changelog "${install_build}/changelog.gz")
add_custom_command(OUTPUT "${changelog}"
  COMMAND "${KABLOOM_GZIP}" -9nkf "${install_build}/changelog"
  DEPENDS "${install_build}/changelog"
  VERBATIM)

add_custom_target(kabloom_desktop_files ALL DEPENDS "${man_page}.gz" "${changelog}")

# The page names the game folder, which is known only when installing: one installed into another
# prefix than the build's (cmake --install build --prefix ~/.local) is written anew for it.
install(CODE "
  set(page \"${install_build}/kabloom.6\")
  if(NOT CMAKE_INSTALL_PREFIX STREQUAL \"${CMAKE_INSTALL_PREFIX}\")
    set(page \"${install_build}/installed/kabloom.6\")
    file(MAKE_DIRECTORY \"${install_build}/installed\")
    execute_process(COMMAND \"${CMAKE_COMMAND}\" -E env ASAN_OPTIONS=detect_leaks=0 \"$<TARGET_FILE:kabloom_manpage>\"
                            \"\${page}\" \"${PROJECT_VERSION}\" \"${KABLOOM_RELEASE_DATE}\"
                            \"\${CMAKE_INSTALL_PREFIX}/${KABLOOM_GAME_FOLDER}\" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND \"${KABLOOM_GZIP}\" -9nkf \"\${page}\" COMMAND_ERROR_IS_FATAL ANY)
  endif()
  file(INSTALL \"\${page}.gz\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/man/man6\")
")
install(FILES "${install_build}/${KABLOOM_APP_ID}.metainfo.xml" DESTINATION share/metainfo)
install(FILES "${install_source}/kabloom.bash-completion" DESTINATION share/bash-completion/completions RENAME kabloom)
install(FILES "${install_source}/copyright" "${changelog}" DESTINATION share/doc/kabloom)

# The Debian package: cpack -G DEB in a build configured with the prefix /usr (scripts/package).
set(CPACK_PACKAGE_NAME kabloom)
set(CPACK_PACKAGE_VENDOR "Kabloom Developers")
set(CPACK_PACKAGE_CONTACT "Kabloom Developers <dev@kabloom.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-player bomb-laying maze game")
set(CPACK_PACKAGE_DESCRIPTION "A red and a green character walk a maze, lay timed bombs whose blasts
run along the bomb's row and column, break crates that may leave items raising
a player's bomb limit or blast reach, and try to catch each other in a blast.
Two people share one keyboard or two game pads, or one plays against the
computer, which chases them through the maze.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# the Chinese font of the result texts; the core X fonts the game's message boxes draw with (without
# them a box shows no text, and Debian does not let a package depend on an X font)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xfonts-base")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
