# What a Linux desktop needs to offer the application: its menu entry (with the file types it
# opens), its icon in the hicolor theme, and its AppStream metadata. All three are named by the
# application's identifier, VORANZEV_APP_ID.
set(VORANZEV_APP_ID edu.example.repositorio.voranzev)
set(desktop_dir ${CMAKE_SOURCE_DIR}/resources/desktop)
set(desktop_out ${CMAKE_BINARY_DIR}/desktop)

# The PNG sizes of the icon, rendered at build time from the one SVG drawing.
set(VORANZEV_ICON_SIZES 48 128 256)
add_executable(render-icon tools/rendericon.cpp)
target_compile_options(render-icon PRIVATE -Wall -Wextra)
target_link_libraries(render-icon PRIVATE ${QT}::Gui ${QT}::Svg)
set(icon_pngs "")
foreach(size IN LISTS VORANZEV_ICON_SIZES)
  set(png ${desktop_out}/icons/${size}/${VORANZEV_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${desktop_out}/icons/${size}
    COMMAND render-icon ${desktop_dir}/${VORANZEV_APP_ID}.svg ${size} ${png}
    DEPENDS render-icon ${desktop_dir}/${VORANZEV_APP_ID}.svg
    COMMENT "Rendering the ${size} px icon"
    VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(desktop-icons ALL DEPENDS ${icon_pngs})

# The release of the metadata is the project's version; the date is that release's.
set(VORANZEV_RELEASE_DATE 2026-12-17)
configure_file(${desktop_dir}/${VORANZEV_APP_ID}.metainfo.xml.in
  ${desktop_out}/${VORANZEV_APP_ID}.metainfo.xml @ONLY)

install(FILES ${desktop_dir}/${VORANZEV_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${desktop_dir}/${VORANZEV_APP_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${desktop_out}/${VORANZEV_APP_ID}.metainfo.xml DESTINATION share/metainfo)
