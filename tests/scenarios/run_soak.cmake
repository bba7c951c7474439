# A short soak: the built-in bot plays SECONDS of game time headless, level after level, with the
# soak report on. It passes when the program exits 0 (its live objects, routines and resident
# memory stayed bounded; under the sanitizers, no report either, which aborts the run), when the
# bot passed at least two levels on the way (so the run really went from level to level), and
# when no sanitizer line shows in its output.
# Inputs: PROGRAM, SECONDS, INTERVAL, WORK_DIR.
file(REMOVE_RECURSE "${WORK_DIR}")
# The feed on a closed local port: nothing leaves the machine.
file(WRITE "${WORK_DIR}/config/pillstorm/config.json" "{\"feedUrl\": \"http://127.0.0.1:9/feed?output=tsv\"}\n")
set(ENV{XDG_CONFIG_HOME} "${WORK_DIR}/config")
# AddressSanitizer holds freed memory back (256 MiB by default) to catch late uses, and its
# filling reads as resident growth; a small hold keeps the curve the game's own. Other builds
# ignore the variable.
if(DEFINED ENV{ASAN_OPTIONS} AND NOT "$ENV{ASAN_OPTIONS}" STREQUAL "")
  set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:quarantine_size_mb=16")
else()
  set(ENV{ASAN_OPTIONS} "quarantine_size_mb=16")
endif()
execute_process(
  COMMAND "${PROGRAM}" --headless --seed 1 --bot --seconds ${SECONDS} --soak-report ${INTERVAL}
          --data-dir "${WORK_DIR}/data"
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
file(REMOVE_RECURSE "${WORK_DIR}")
string(REGEX MATCHALL "soak: [^\n]*" report "${output}\n${errors}")
string(REPLACE ";" "\n" report "${report}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "soak failed (status ${status}):\n${report}\n${errors}")
endif()
foreach(sanitizer "ERROR: AddressSanitizer" "ERROR: LeakSanitizer" "runtime error:")
  string(FIND "${output}${errors}" "${sanitizer}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "soak: sanitizer report (${sanitizer}):\n${errors}")
  endif()
endforeach()
foreach(needed "soak: bounded over" "bot: level 1 passed" "bot: level 2 passed")
  string(FIND "${output}" "${needed}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "soak: no '${needed}' line:\n${report}")
  endif()
endforeach()
