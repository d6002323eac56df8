# Each folder is its own targets, and each target sees only the folders it may
# use: its sources are compiled against a view of the source tree
# (build/views/<target>/) that holds links to those folders and nothing else.
# A feature that includes another feature's header, or anything that reaches
# up, then fails to compile: "fatal error: trading/...: No such file".
#
# The direction: app -> the features -> ui -> service; registration (the rules
# of UK registrations) sits at the bottom beside service, for the features and
# the demo service; search may use ranges and details (a plate's details and
# the shortlist, shown in the Search tab); a feature's logic target (Qt Core
# only) is used by its page target, never the other way round. Tests,
# benchmarks and fuzz targets see the whole tree.
#
#   tarnwick_target(<name> LIBRARY|EXECUTABLE SEES <folders...> SOURCES <files...>
#                   [LINKS <public link items...>] [PRIVATE_LINKS <items...>])
set(TARNWICK_VIEWS_DIR ${PROJECT_BINARY_DIR}/views)

function(tarnwick_target name kind)
  cmake_parse_arguments(ARG "" "" "SEES;SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  if(kind STREQUAL "LIBRARY")
    add_library(${name} STATIC ${ARG_SOURCES})
  elseif(kind STREQUAL "EXECUTABLE")
    add_executable(${name} ${ARG_SOURCES})
    # The programs sit together at the top of the build folder, as the README
    # names them (build/tarnwick) and as the client looks for the demo service.
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  else()
    message(FATAL_ERROR "tarnwick_target(${name}): LIBRARY or EXECUTABLE, not ${kind}")
  endif()
  set(view ${TARNWICK_VIEWS_DIR}/${name})
  file(REMOVE_RECURSE ${view})
  file(MAKE_DIRECTORY ${view})
  foreach(folder IN LISTS ARG_SEES)
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
      message(FATAL_ERROR "tarnwick_target(${name}): no folder ${folder}")
    endif()
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${name} PRIVATE ${view} ${PROJECT_BINARY_DIR}/generated)
  if(kind STREQUAL "LIBRARY")
    target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS} tarnwick_options)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} ${ARG_PRIVATE_LINKS} tarnwick_options)
  endif()
endfunction()
