# One static library per layer of src/, linked one way only:
#   data <- filtering <- ui <- plot <- charts, tables; ui <- interaction; all <- app
# A layer may include the headers of itself and of the layers below it, and only its own forms;
# a check that runs before each layer is compiled fails the build on any other include, and, for
# a layer declared NO_WIDGETS, on any header of the toolkit's widgets.

set(VORANZEV_LAYERS data filtering ui plot charts tables interaction app)

# voranzev_layer(NAME [NO_WIDGETS] [DEPENDS layer...] [LIBS target...] [EXCLUDE file...])
function(voranzev_layer name)
  cmake_parse_arguments(L "NO_WIDGETS" "" "DEPENDS;LIBS;EXCLUDE" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/src/${name})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.ui)
  foreach(excluded IN LISTS L_EXCLUDE)
    list(REMOVE_ITEM sources ${dir}/${excluded})
  endforeach()
  set(target voranzev_${name})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src
    ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/include)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  set_target_properties(${target} PROPERTIES AUTOUIC_SEARCH_PATHS ${dir})

  set(allowed ${name})
  foreach(dep IN LISTS L_DEPENDS)
    target_link_libraries(${target} PUBLIC voranzev_${dep})
    get_property(below GLOBAL PROPERTY VORANZEV_LAYER_${dep})
    list(APPEND allowed ${below})
  endforeach()
  target_link_libraries(${target} PUBLIC ${L_LIBS})
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY VORANZEV_LAYER_${name} ${allowed})

  string(REPLACE ";" "|" allowed_arg "${allowed}")
  string(REPLACE ";" "|" layers_arg "${VORANZEV_LAYERS}")
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/layer-${name}.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/src -DLAYER=${name}
            -DALLOWED=${allowed_arg} -DLAYERS=${layers_arg} -DSTAMP=${stamp}
            -DNO_WIDGETS=${L_NO_WIDGETS}
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayer.cmake
    DEPENDS ${sources} ${CMAKE_SOURCE_DIR}/cmake/CheckLayer.cmake
    COMMENT "Checking the includes of layer ${name}"
    VERBATIM)
  add_custom_target(${target}_layers DEPENDS ${stamp})
  add_dependencies(${target} ${target}_layers)
endfunction()
