# Plays one scenario script on the real program from a fresh data directory. It passes when the
# script runs to its end (every expectation met, every button found) and, when EXPECT_OUTPUT is
# given, standard output holds that text (e.g. a piece of the final state dump).
# Inputs: PROGRAM, SCRIPT, DATA_DIR, optional EXPECT_OUTPUT.
file(REMOVE_RECURSE "${DATA_DIR}")
execute_process(
  COMMAND "${PROGRAM}" --headless --seed 1 --data-dir "${DATA_DIR}" --script "${SCRIPT}"
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
file(REMOVE_RECURSE "${DATA_DIR}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "scenario stopped (status ${status}): ${errors}")
endif()
if(DEFINED EXPECT_OUTPUT)
  string(FIND "${output}" "${EXPECT_OUTPUT}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "scenario output lacks ${EXPECT_OUTPUT}:\n${output}")
  endif()
endif()
