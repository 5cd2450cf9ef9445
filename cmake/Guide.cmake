# The user's guide, installed with the application: its text (docs/guia/guia.md) and its
# pictures, taken at build time from the application itself on the example database by
# render-guide-pictures, so that no picture can show a window that is no longer so.
set(VORANZEV_GUIDE_DIR ${CMAKE_BINARY_DIR}/${VORANZEV_DATA_SUBDIR}/guia)
set(VORANZEV_GUIDE_PICTURES bienvenida ventana-principal lista-paises ficha concordancia
  panel-analisis)

add_executable(render-guide-pictures tools/renderguidepictures.cpp)
target_compile_options(render-guide-pictures PRIVATE -Wall -Wextra)
# The main window's form comes from the app layer's own generated header.
set_target_properties(render-guide-pictures PROPERTIES AUTOUIC OFF)
target_link_libraries(render-guide-pictures PRIVATE voranzev_app)

set(guide_files ${VORANZEV_GUIDE_DIR}/guia.md)
add_custom_command(OUTPUT ${VORANZEV_GUIDE_DIR}/guia.md
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VORANZEV_GUIDE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/docs/guia/guia.md ${VORANZEV_GUIDE_DIR}/guia.md
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/guia/guia.md
  COMMENT "Copying the user's guide"
  VERBATIM)
set(pictures "")
foreach(name IN LISTS VORANZEV_GUIDE_PICTURES)
  list(APPEND pictures ${VORANZEV_GUIDE_DIR}/${name}.png)
endforeach()
# Offscreen, and without the leak report of a sanitizer build: the pictures are all it is for.
add_custom_command(OUTPUT ${pictures}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
    $<TARGET_FILE:render-guide-pictures> --db ${VORANZEV_EXAMPLE_DB}
    --resources ${CMAKE_BINARY_DIR}/${VORANZEV_DATA_SUBDIR} --out ${VORANZEV_GUIDE_DIR}
  DEPENDS render-guide-pictures ${VORANZEV_EXAMPLE_DB} ${RESOURCE_FILES}
  COMMENT "Taking the pictures of the user's guide"
  VERBATIM)
add_custom_target(guide ALL DEPENDS ${guide_files} ${pictures})
add_dependencies(guide resources example-database)
install(FILES ${guide_files} ${pictures} DESTINATION ${VORANZEV_DATA_SUBDIR}/guia)
