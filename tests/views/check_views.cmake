# Checks that what each target of the product sees keeps the direction of the
# code: app -> the features -> ui -> service, with registration beside service;
# search may use ranges and details, details may use valuation (a plate's price
# is set against its valuation); a feature's logic sees no widgets.
#
#   cmake -DSEEN=<build>/views/seen.txt -DVIEWS=<build>/views -P check_views.cmake
#
# SEEN holds "<target> <folder> <include directories>" a line, as the build
# derives them from what each target links.

cmake_minimum_required(VERSION 3.25)

# The folders a target in each folder may see at most.
set(may_see_service service)
set(may_see_registration registration)
set(may_see_ui ui service)
foreach(feature ranges details dictionary valuation trading)
  set(may_see_${feature} ${feature} ui service registration)
endforeach()
list(APPEND may_see_details valuation)
set(may_see_search search ranges details valuation ui service registration)
set(may_see_demo_service demo_service registration service)
set(may_see_app app search dictionary valuation trading ui service demo_service registration)
# Targets without widgets: the logic of each folder and the demo service.
set(without_widgets tarnwick_service tarnwick_command_line tarnwick_registration tarnwick_ranges tarnwick_details
    tarnwick_search tarnwick_dictionary tarnwick_valuation tarnwick_trading tarnwick_demo_service)

file(STRINGS ${SEEN} lines)
set(problems "")
set(checked 0)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([^ ]+) ([^ ]+) (.*)$")
    continue()
  endif()
  set(target ${CMAKE_MATCH_1})
  set(folder ${CMAKE_MATCH_2})
  set(directories "${CMAKE_MATCH_3}")
  if(NOT DEFINED may_see_${folder})
    string(APPEND problems "  ${target}: no direction is known for the folder ${folder}\n")
    continue()
  endif()
  set(allowed ${may_see_${folder}})
  if(target IN_LIST without_widgets)
    list(REMOVE_ITEM allowed ui app)
  endif()
  set(seen "")
  foreach(directory IN LISTS directories)
    if(directory MATCHES "^${VIEWS}/([^/]+)/?$")
      list(APPEND seen ${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES seen)
  foreach(other IN LISTS seen)
    if(NOT other IN_LIST allowed)
      string(APPEND problems "  ${target} (in ${folder}/) sees ${other}/\n")
    endif()
  endforeach()
  math(EXPR checked "${checked} + 1")
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "no target found in ${SEEN}")
endif()
if(problems)
  message(FATAL_ERROR "Targets that see against the direction:\n${problems}")
endif()
message(STATUS "${checked} targets keep the direction")
