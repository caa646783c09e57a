# Pieces of tests that run in a child process: with an ordinary user's rights,
# or as a background job of a terminal.
add_library(kqvx_test_unprivileged STATIC ${CMAKE_CURRENT_LIST_DIR}/child_process.cpp
                                          ${CMAKE_CURRENT_LIST_DIR}/unprivileged_child.cpp)
target_include_directories(kqvx_test_unprivileged PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(kqvx_test_unprivileged PUBLIC kqvx_platform)
kqvx_warnings(kqvx_test_unprivileged)
