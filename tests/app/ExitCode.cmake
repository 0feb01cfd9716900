# Runs PROGRAM with ARGS (a ;-list) and checks its exit code is CODE and its error output holds
# MESSAGE.
execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL CODE)
  message(FATAL_ERROR "${PROGRAM} ${ARGS}: exit code ${rc}, expected ${CODE}\n${out}\n${err}")
endif()
string(FIND "${err}" "${MESSAGE}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PROGRAM} ${ARGS}: the error output does not say '${MESSAGE}':\n${err}")
endif()
