# Tests of the TCP client socket and the serial port.
kqvx_test(platform_io_tests LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/io_device_path_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/io_line_settings_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/io_serial_port_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/io_tcp_socket_test.cpp
  LIBS kqvx_platform kqvx_test_pty kqvx_test_unprivileged)
