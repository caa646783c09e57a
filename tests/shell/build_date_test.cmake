# cmake -DKQVX_SOURCE_DIR=<source> -DWORK=<dir> -DCOMPILER=<C compiler> -P build_date_test.cmake
# Builds a copy of the program in build_date/ in WORK, each build at another
# SOURCE_DATE_EPOCH, and checks that its build date is the moment of its last
# link: a build with nothing changed, also after configuring again, does nothing
# and keeps the date; a touched source relinks it with a fresh one.

set(project ${WORK}/source)
set(binary ${WORK}/build)
file(REMOVE_RECURSE ${WORK})
file(COPY ${CMAKE_CURRENT_LIST_DIR}/build_date/ DESTINATION ${project})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(failed)
    message(FATAL_ERROR "${ARGN} failed:\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

function(configure)
  run(${CMAKE_COMMAND} -S ${project} -B ${binary} -G Ninja -DCMAKE_C_COMPILER=${COMPILER}
      -DKQVX_SOURCE_DIR=${KQVX_SOURCE_DIR})
endfunction()

# Builds at the moment `epoch`; `work` is "work" when something must be built,
# "none" when nothing may be; then the program must say `date`.
function(build_at epoch work date)
  run(${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch} ${CMAKE_COMMAND} --build ${binary})
  string(FIND "${output}" "ninja: no work to do." idle)
  set(done work)
  if(idle GREATER -1)
    set(done none)
  endif()
  if(NOT done STREQUAL work)
    message(FATAL_ERROR "build at ${epoch}: expected ${work} to do, ninja said:\n${output}")
  endif()
  run(${binary}/dated)
  if(NOT output STREQUAL "${date}\n")
    message(FATAL_ERROR "build at ${epoch}: the program says ${output}, expected ${date}")
  endif()
endfunction()

configure()
build_at(1700000000 work "2023-11-14 at 22:13:20")
build_at(1700000100 none "2023-11-14 at 22:13:20")
configure()
build_at(1700000200 none "2023-11-14 at 22:13:20")
file(TOUCH ${project}/dated.c)
build_at(1700000300 work "2023-11-14 at 22:18:20")
