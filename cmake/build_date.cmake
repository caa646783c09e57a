# The build date of a program, "yyyy-mm-dd at hh:nn:ss", is the moment it is
# linked: each link of the program first writes the date into a small C source
# and compiles it, and the program is linked with that object. Nothing else
# depends on the object, so a build with nothing changed does nothing, and every
# relink, whatever brought it about, bears a fresh date.
#
# SOURCE_DATE_EPOCH, when set where the build runs, stands for the moment of the
# link and is shown in UTC, so that two builds of one source give the same
# program; otherwise the local time of the link.

# Gives `target`, a program, its build date as the C string `kqvx_build_date`.
function(kqvx_build_date target)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_build_date)
  add_custom_command(TARGET ${target} PRE_LINK
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${stamp}.c -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMAND ${CMAKE_C_COMPILER} -c ${stamp}.c -o ${stamp}.o
    VERBATIM)
  # A link option, not a source: the object is made by the link step itself.
  target_link_options(${target} PRIVATE ${stamp}.o)
endfunction()

# Run as a script (cmake -DSOURCE=<file> -P), it writes the date into SOURCE.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    string(TIMESTAMP stamp "%Y-%m-%d at %H:%M:%S" UTC)
  else()
    string(TIMESTAMP stamp "%Y-%m-%d at %H:%M:%S")
  endif()
  file(WRITE ${SOURCE} "/* The moment this program was linked. */\n"
                       "const char kqvx_build_date[] = \"${stamp}\";\n")
endif()
