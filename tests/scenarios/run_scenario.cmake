# Plays scenario scripts on the real program, one run after the other on one fresh data
# directory (a second script is the same player starting the game again). It passes when every
# script runs to its end (every expectation met, every button found), when standard output holds
# EXPECT_OUTPUT if given, and when the state dumps of each run meet the checks its script states
# in comment lines:
#   #dump 2 has: "level":1         the second dump of this run holds that text
#   #dump last lacks: "Revive"     the last dump does not
#   #dump every lacks: "Revive"    no dump of this run does
# Inputs: PROGRAM, SCRIPTS (script paths separated by |), DATA_DIR, optional EXPECT_OUTPUT.

# JSON's brackets and any semicolon would bend CMake's lists: lines are compared in this form.
function(flatten text out)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "[" "<open>" text "${text}")
  string(REPLACE "]" "<close>" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(check_dumps script output)
  file(READ "${script}" text)
  flatten("${text}" scriptLines)
  flatten("${output}" outputLines)
  set(dumps "")
  foreach(line IN LISTS outputLines)
    if(line MATCHES "^{\"[A-Za-z]+\":")
      list(APPEND dumps "${line}")
    endif()
  endforeach()
  list(LENGTH dumps dumpCount)
  foreach(line IN LISTS scriptLines)
    if(NOT line MATCHES "^#dump ([0-9]+|last|every) (has|lacks): (.+)$")
      continue()
    endif()
    set(which "${CMAKE_MATCH_1}")
    set(wanted "${CMAKE_MATCH_2}")
    set(fragment "${CMAKE_MATCH_3}")
    if(which STREQUAL "every")
      set(chosen "${dumps}")
    else()
      if(which STREQUAL "last")
        math(EXPR index "${dumpCount} - 1")
      else()
        math(EXPR index "${which} - 1")
      endif()
      if(index LESS 0 OR index GREATER_EQUAL dumpCount)
        message(FATAL_ERROR "${script}: '${line}' names dump ${which}, but the run printed ${dumpCount}")
      endif()
      list(GET dumps ${index} chosen)
    endif()
    foreach(dump IN LISTS chosen)
      string(FIND "${dump}" "${fragment}" at)
      if((wanted STREQUAL "has" AND at EQUAL -1) OR (wanted STREQUAL "lacks" AND NOT at EQUAL -1))
        message(FATAL_ERROR "${script}: '${line}' does not hold for the dump\n${dump}")
      endif()
    endforeach()
  endforeach()
endfunction()

file(REMOVE_RECURSE "${DATA_DIR}")
string(REPLACE "|" ";" scripts "${SCRIPTS}")
set(allOutput "")
foreach(script IN LISTS scripts)
  execute_process(
    COMMAND "${PROGRAM}" --headless --seed 1 --data-dir "${DATA_DIR}" --script "${script}"
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(REMOVE_RECURSE "${DATA_DIR}")
    message(FATAL_ERROR "${script} stopped (status ${status}): ${errors}")
  endif()
  check_dumps("${script}" "${output}")
  string(APPEND allOutput "${output}")
endforeach()
file(REMOVE_RECURSE "${DATA_DIR}")
if(DEFINED EXPECT_OUTPUT)
  string(FIND "${allOutput}" "${EXPECT_OUTPUT}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "scenario output lacks ${EXPECT_OUTPUT}:\n${allOutput}")
  endif()
endif()
