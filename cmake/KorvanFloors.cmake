# The floors of clinic/, from the ground up. A folder's code includes its own folder and the
# floors below it, nothing beside or above; folders joined by "|" share a floor (the desk and the
# record windows know nothing of each other). cmake/check_floors.cmake fails the build on any
# other include.
set(KORVAN_FLOORS util data platform billing ui "desk|records" main)
# Headers of the updater that the clinic may include: what the two programs agree on.
set(KORVAN_SHARED_HEADERS updater/update_channel.h updater/update_journal.h)

# korvan_headers(<target> <path>)
# Lets <target> and whoever links it include "<path>/..." (a folder) or "<path>" (one header),
# and nothing else of the source tree: the path is linked into an include root of its own in the
# build tree. An include of a floor that is not linked then fails to compile.
function(korvan_headers target path)
  string(MAKE_C_IDENTIFIER ${path} name)
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  get_filename_component(parent ${root}/${path} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
    if(TARGET korvan_floor_check)
      add_dependencies(${target} korvan_floor_check)
    endif()
  endif()
endfunction()

# korvan_add_floor_check()
# The target korvan_floor_check, which every library of the clinic and the updater depends on:
# it runs check_floors.cmake over the tree whenever a file of clinic/ or updater/ changes.
function(korvan_add_floor_check)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/clinic/*.h ${PROJECT_SOURCE_DIR}/clinic/*.cpp
       ${PROJECT_SOURCE_DIR}/updater/*.h ${PROJECT_SOURCE_DIR}/updater/*.cpp)
  set(stamp ${PROJECT_BINARY_DIR}/floors.checked)
  add_custom_command(
      OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR}
              -P ${PROJECT_SOURCE_DIR}/cmake/check_floors.cmake
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${sources} ${PROJECT_SOURCE_DIR}/cmake/check_floors.cmake
              ${PROJECT_SOURCE_DIR}/cmake/KorvanFloors.cmake
      COMMENT "Checking that includes run only down the floors"
      VERBATIM)
  add_custom_target(korvan_floor_check DEPENDS ${stamp})
endfunction()

# korvan_check_widget_free(<target>...)
# Fails the configuration when one of the targets reaches Qt Widgets through its link lines.
function(korvan_check_widget_free)
  foreach(target IN LISTS ARGN)
    set(seen "")
    set(queue ${target})
    while(queue)
      list(POP_FRONT queue item)
      if(item MATCHES "^\\$<LINK_ONLY:(.+)>$")
        set(item ${CMAKE_MATCH_1})
      endif()
      if(item IN_LIST seen OR NOT TARGET ${item})
        continue()
      endif()
      list(APPEND seen ${item})
      if(item MATCHES "^Qt6?::Widgets$")
        message(FATAL_ERROR "${target} links no widgets, yet reaches ${item}")
      endif()
      get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
      get_target_property(imported ${item} IMPORTED)
      get_target_property(type ${item} TYPE)
      if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(own ${item} LINK_LIBRARIES)
        list(APPEND links ${own})
      endif()
      list(FILTER links EXCLUDE REGEX "-NOTFOUND$")
      list(APPEND queue ${links})
    endwhile()
  endforeach()
endfunction()
