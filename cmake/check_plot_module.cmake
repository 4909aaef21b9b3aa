# Run at build time (cmake -P) once quorin and its figure module are both
# linked: loads the module into PROGRAM with every symbol bound at once
# (LD_BIND_NOW), which the program does lazily, so that a build whose
# program lacks a function the module calls fails here and not in the middle
# of a figure. "quorin plot" without a kind loads the module and stops.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_BIND_NOW=1 ${PROGRAM} plot
                ERROR_VARIABLE said OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT said MATCHES "^quorin plot: which kind\\?")
  message(FATAL_ERROR "the figure module does not load into ${PROGRAM}:\n${said}")
endif()
file(TOUCH ${STAMP})
