# driftdet_library(NAME SOURCE... [PUBLIC LIBRARY...] [PRIVATE LIBRARY...]): the static library
# driftdet::NAME of the folder src/NAME.
#
# Its include directory holds the folder alone, as NAME/: a file reaches the headers of its own
# library and of the libraries it links, and no others. A library links only libraries defined
# before it, and the folders are added from the bottom layer up, so a link to a higher layer,
# and with it any cycle, stops the configuration.
function(driftdet_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE")
  foreach(library IN LISTS arg_PUBLIC arg_PRIVATE)
    if(library MATCHES "^driftdet::" AND NOT TARGET ${library})
      message(FATAL_ERROR "driftdet::${name} links ${library}, which is not below it")
    endif()
  endforeach()
  set(target driftdet_${name})
  add_library(${target} STATIC ${arg_UNPARSED_ARGUMENTS})
  add_library(driftdet::${name} ALIAS ${target})
  set(include_root ${CMAKE_CURRENT_BINARY_DIR}/include)
  file(MAKE_DIRECTORY ${include_root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${include_root}/${name} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${include_root})
  target_link_libraries(${target} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
endfunction()
