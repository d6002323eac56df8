# Each folder is its own targets, and what a target sees follows from what it
# links, from one declaration: a target's sources are compiled against a view of
# the source tree that holds its own folder, the folder of every target it
# links, and, through those, what each of them shows in its own headers (its
# public links). A private link is seen by the target alone and passes on to no
# one. A feature that includes another feature's header, or anything that
# reaches up, then fails to compile: "fatal error: trading/...: No such file".
#
# The direction: app -> the features -> ui -> service; registration (the rules
# of UK registrations) sits at the bottom beside service, for the features and
# the demo service; search may use ranges and details (a plate's details and
# the shortlist, shown in the Search tab); a feature's logic target (Qt Core
# only) is used by its page target, never the other way round. Tests,
# benchmarks and fuzz targets see the whole tree.
#
#   tarnwick_target(<name> LIBRARY|EXECUTABLE [FOR_SIZE] SOURCES <files...>
#                   [LINKS <items its headers need, passed on>] [PRIVATE_LINKS <items only its sources need>])
#
# FOR_SIZE: the target is window code (building widgets, laying them out,
# answering clicks), whose time is spent in Qt; in an optimised build it is
# compiled for size. The program's whole code is paged in at start, so every
# kilobyte saved there is a kilobyte the first frame does not pay for. Parsing,
# filtering and the other logic stay compiled for speed.
#
# An executable's links are its own: nothing links an executable.
set(TARNWICK_VIEWS_DIR ${PROJECT_BINARY_DIR}/views)
file(REMOVE_RECURSE ${TARNWICK_VIEWS_DIR})

function(tarnwick_target name kind)
  cmake_parse_arguments(ARG "FOR_SIZE" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tarnwick_target(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(kind STREQUAL "LIBRARY")
    add_library(${name} STATIC ${ARG_SOURCES})
    set(scope PUBLIC)
  elseif(kind STREQUAL "EXECUTABLE")
    add_executable(${name} ${ARG_SOURCES})
    # The programs sit together at the top of the build folder, as the README
    # names them (build/tarnwick) and as the client looks for the demo service.
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
    set(scope PRIVATE)
  else()
    message(FATAL_ERROR "tarnwick_target(${name}): LIBRARY or EXECUTABLE, not ${kind}")
  endif()
  # The view of the folder the target is declared in: one link to that folder.
  # Whoever links the target publicly sees it too.
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(view ${TARNWICK_VIEWS_DIR}/${folder})
  if(NOT EXISTS ${view}/${folder})
    file(MAKE_DIRECTORY ${view})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${name} ${scope} ${view})
  target_include_directories(${name} PRIVATE ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} ${scope} ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS} tarnwick_options)
  set_target_properties(${name} PROPERTIES TARNWICK_FOLDER ${folder})
  if(ARG_FOR_SIZE)
    target_compile_options(${name} PRIVATE $<$<CONFIG:Release,RelWithDebInfo>:-Os>)
  endif()
  set_property(GLOBAL APPEND PROPERTY TARNWICK_TARGETS ${name})
endfunction()

# "<target> <its folder> <its include directories, those of what it links
# included>" a line, for the check that every target's view keeps the direction
# (tests/views/).
function(tarnwick_write_views)
  get_property(targets GLOBAL PROPERTY TARNWICK_TARGETS)
  set(lines "")
  foreach(target IN LISTS targets)
    string(APPEND lines "${target} $<TARGET_PROPERTY:${target},TARNWICK_FOLDER> "
                        "$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,;>\n")
  endforeach()
  file(GENERATE OUTPUT ${TARNWICK_VIEWS_DIR}/seen.txt CONTENT "${lines}")
endfunction()
cmake_language(DEFER CALL tarnwick_write_views)
