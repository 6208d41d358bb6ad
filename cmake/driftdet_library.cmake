# driftdet_library(NAME SOURCE... [PUBLIC LIBRARY...] [PRIVATE LIBRARY...]): the static library
# driftdet::NAME of the folder src/NAME. Its include directory holds the folder alone, as NAME/:
# a file reaches the headers of its own library and of the libraries it links, and no others.
function(driftdet_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE")
  set(target driftdet_${name})
  add_library(${target} STATIC ${arg_UNPARSED_ARGUMENTS})
  add_library(driftdet::${name} ALIAS ${target})
  set(include_root ${CMAKE_CURRENT_BINARY_DIR}/include)
  file(MAKE_DIRECTORY ${include_root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${include_root}/${name} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${include_root})
  target_link_libraries(${target} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
endfunction()

# driftdet_check_layers(NAME...): the libraries from the bottom layer up. Stops the
# configuration when one links a library not listed before it: a link to a higher layer, and
# with it any cycle.
function(driftdet_check_layers)
  set(below)
  foreach(name IN LISTS ARGN)
    get_target_property(links driftdet_${name} LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(link MATCHES "^driftdet(::|_)(.+)$" AND NOT CMAKE_MATCH_2 IN_LIST below)
        message(FATAL_ERROR "driftdet::${name} links ${link}, which is not below it")
      endif()
    endforeach()
    list(APPEND below ${name})
  endforeach()
endfunction()
