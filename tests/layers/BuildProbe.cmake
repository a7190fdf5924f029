# Builds one layers probe (TARGET in BUILD_DIR). With EXPECTED_ERROR empty the probe must
# compile; otherwise it must fail, and with an error matching EXPECTED_ERROR.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --config ${CONFIG} --target ${TARGET}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(EXPECTED_ERROR STREQUAL "")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TARGET} should compile but does not:\n${output}")
  endif()
  message(STATUS "${TARGET} compiles")
elseif(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} should be refused but compiles:\n${output}")
elseif(NOT output MATCHES "${EXPECTED_ERROR}")
  message(FATAL_ERROR "${TARGET} fails, but not with an error matching '${EXPECTED_ERROR}':\n${output}")
else()
  message(STATUS "${TARGET} is refused: ${CMAKE_MATCH_0}")
endif()
