# The build's date and time as the About box shows it, "yyyy-mm-dd at hh:nn:ss".
# SOURCE_DATE_EPOCH, when set, stands for the moment of the build and is shown in
# UTC, so that two builds of one source give the same program; otherwise the
# local time of the build.
function(kqvx_build_date out)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    string(TIMESTAMP stamp "%Y-%m-%d at %H:%M:%S" UTC)
  else()
    string(TIMESTAMP stamp "%Y-%m-%d at %H:%M:%S")
  endif()
  set(${out} "${stamp}" PARENT_SCOPE)
endfunction()

# Run as a script (cmake -P), it prints the date, for the test of the above.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  kqvx_build_date(stamp)
  message(STATUS "${stamp}")
endif()
