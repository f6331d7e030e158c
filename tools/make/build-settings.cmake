# Reads one build setting the way build-settings.ts does for the pages: the
# environment variable of that name when it is set and not empty, otherwise
# the default in build-settings.json.
function(tovani_build_setting name out)
  if(DEFINED ENV{${name}} AND NOT "$ENV{${name}}" STREQUAL "")
    set(${out} "$ENV{${name}}" PARENT_SCOPE)
  else()
    file(READ "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../../build-settings.json" settings)
    string(JSON value GET "${settings}" ${name})
    set(${out} "${value}" PARENT_SCOPE)
  endif()
endfunction()
