# korvan_headers(<target> <path>)
# Lets <target> and whoever links it include "<path>/..." (a folder) or "<path>" (one header),
# and nothing else of the source tree: the path is linked into an include root of its own in the
# build tree. An include of a floor that is not linked then fails to compile.
function(korvan_headers target path)
  string(MAKE_C_IDENTIFIER ${path} name)
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  get_filename_component(parent ${root}/${path} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${path})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
