# A steel rafter run of tevrin-cli, shared by the install and package tests:
# run_steel_case(<tevrin-cli> <output variable>) fails unless it ends in a report.
function(run_steel_case program out)
  execute_process(
    COMMAND ${program} --rafter-type 8 --rafter-mark 20Б1 --steel 1
    WORKING_DIRECTORY /
    RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE errors)
  if(NOT status MATCHES "^[01]$")
    message(FATAL_ERROR "${program} ended with ${status}: ${errors}")
  endif()
  string(REGEX MATCHALL "\n" newlines "${report}")
  list(LENGTH newlines lines)
  if(NOT lines EQUAL 12)
    message(FATAL_ERROR "${program} wrote ${lines} lines instead of the report's 12:\n${report}")
  endif()
  set(${out} "${report}" PARENT_SCOPE)
endfunction()

function(expect_same_report program reference)
  run_steel_case(${program} report)
  run_steel_case(${reference} expected)
  if(NOT report STREQUAL expected)
    message(FATAL_ERROR "${program} reported\n${report}\nwhere the build tree's program reports\n${expected}")
  endif()
endfunction()

# A note written by the program as installed: its module is found beside the real path.
function(expect_note program work_dir)
  set(note ${work_dir}/note.html)
  file(REMOVE ${note})
  execute_process(COMMAND ${program} --rafter-type 8 --note ${note}
                  WORKING_DIRECTORY / RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
  if(NOT status MATCHES "^[01]$" OR NOT EXISTS ${note})
    message(FATAL_ERROR "${program} wrote no note (status ${status}): ${errors}")
  endif()
endfunction()

# A timber selection: the program finds the standard sizes beside its real path.
function(expect_timber_selection program)
  execute_process(COMMAND ${program} --rafter wood --select
                  WORKING_DIRECTORY / RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT output MATCHES "^Подобрано наименьшее сечение, проходящее все проверки: 50 x 250 мм\\.\n")
    message(FATAL_ERROR "${program} selected no timber size (status ${status}): ${output}${errors}")
  endif()
endfunction()
