#pragma once
// libmodbus's own client, the independent reader of the simulator's tests.

#include <cstdint>
#include <string>
#include <vector>

struct _modbus;

namespace kqvx::test {

class ModbusClient {
 public:
  static constexpr int kResponseTimeoutMs = 400;

  static ModbusClient Tcp(std::uint16_t port);
  static ModbusClient Rtu(const std::string& device, int address);
  ModbusClient(ModbusClient&& other) noexcept;
  ModbusClient& operator=(ModbusClient&& other) noexcept;  // the old connection closes
  ModbusClient(const ModbusClient&) = delete;
  ModbusClient& operator=(const ModbusClient&) = delete;
  ~ModbusClient();

  bool Connected() const { return connected_; }
  void SetUnit(int unit);
  // The registers, or nothing with errno set when no sound reply came.
  std::vector<std::uint16_t> ReadInputRegisters(int start, int count);
  bool WriteCoil(int coil, bool on);

 private:
  explicit ModbusClient(_modbus* context);

  _modbus* context_;
  bool connected_ = false;
};

}  // namespace kqvx::test
