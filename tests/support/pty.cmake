# Pseudo-terminal pairs standing in for serial lines, and a bounded read for tests.
add_library(kqvx_test_pty STATIC ${CMAKE_CURRENT_LIST_DIR}/pty_pair.cpp
                                 ${CMAKE_CURRENT_LIST_DIR}/read_bytes.cpp)
target_include_directories(kqvx_test_pty PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(kqvx_test_pty PUBLIC kqvx_platform util)
kqvx_warnings(kqvx_test_pty)
