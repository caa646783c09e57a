# The program's own version information and the texts fixed by its build, both
# generated as sources of the shell library. Configuring again leaves them as
# they are unless their content changes, so it rebuilds nothing; the build date
# is the program's own (build_date.cmake).

# The company's texts of the version information.
set(KQVX_COMPANY_NAME "Wenk Daltrex Service")
set(KQVX_FILE_DESCRIPTION "KQVx Logger: KQV3 and KQV1 energy meters over Modbus TCP and RTU")
set(KQVX_LEGAL_COPYRIGHT "Copyright (C) 2026 Wenk Daltrex Service")
set(KQVX_LEGAL_TRADEMARKS "")
set(KQVX_PRODUCT_NAME "KQVx Logger")
set(KQVX_INTERNAL_NAME "kqvx-logger")
set(KQVX_COMMENTS "Reads, shows and logs the measurements of one KQV energy meter")

# Adds the generated sources to `target`.
function(kqvx_version_sources target)
  # The file version: the project's version, a missing part counting as 0.
  foreach(part MAJOR MINOR PATCH TWEAK)
    set(KQVX_VERSION_${part} "${PROJECT_VERSION_${part}}")
    if(KQVX_VERSION_${part} STREQUAL "")
      set(KQVX_VERSION_${part} 0)
    endif()
  endforeach()
  set(KQVX_FILE_VERSION
      "${KQVX_VERSION_MAJOR}.${KQVX_VERSION_MINOR}.${KQVX_VERSION_PATCH}.${KQVX_VERSION_TWEAK}")
  # For the tests of what the program carries.
  set_target_properties(${target} PROPERTIES KQVX_FILE_VERSION "${KQVX_FILE_VERSION}")

  set(KQVX_COMPILER "${CMAKE_CXX_COMPILER_ID} C++ ${CMAKE_CXX_COMPILER_VERSION}")
  set(KQVX_TARGET "${CMAKE_SYSTEM_PROCESSOR} - ${CMAKE_SYSTEM_NAME}")
  set(KQVX_GUI_LAYER "KQVx GUI layer ${PROJECT_VERSION} on GTK ${GTK2_VERSION}")

  set(generated ${CMAKE_CURRENT_BINARY_DIR}/generated/shell)
  foreach(name version_resource build_texts_generated)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/${name}.cpp.in ${generated}/${name}.cpp @ONLY)
    target_sources(${target} PRIVATE ${generated}/${name}.cpp)
  endforeach()
endfunction()
