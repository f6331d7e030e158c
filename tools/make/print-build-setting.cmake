# cmake -DNAME=<setting> -P print-build-setting.cmake: prints the value the
# C++ build would use, so a test can hold it against the pages' value.
include(${CMAKE_CURRENT_LIST_DIR}/build-settings.cmake)
tovani_build_setting(${NAME} value)
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${value}")
