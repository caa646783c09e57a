/*
 * Wraps one libmodbus context per client. The constructor sets the response timeout and connects
 * at once, and the destructor closes and frees the context. Moves hand the context over, so only
 * one object frees it.
 */
#include "support/sim_modbus_client.h"

#include <modbus/modbus.h>

#include <utility>

namespace kqvx::test {

ModbusClient ModbusClient::Tcp(std::uint16_t port) {
  return ModbusClient(modbus_new_tcp("127.0.0.1", port));
}

ModbusClient ModbusClient::Rtu(const std::string& device, int address) {
  ModbusClient client(modbus_new_rtu(device.c_str(), 9600, 'N', 8, 1));
  client.SetUnit(address);
  return client;
}

ModbusClient::ModbusClient(modbus_t* context) : context_(context) {
  // The timeout is passed as 0 s plus microseconds, 400 ms here.
  modbus_set_response_timeout(context_, 0, kResponseTimeoutMs * 1000);
  connected_ = modbus_connect(context_) == 0;
}

ModbusClient::ModbusClient(ModbusClient&& other) noexcept
    : context_(std::exchange(other.context_, nullptr)),
      connected_(std::exchange(other.connected_, false)) {}

ModbusClient& ModbusClient::operator=(ModbusClient&& other) noexcept {
  // Swapping hands this object's old context to `other`, whose destructor closes it.
  std::swap(context_, other.context_);
  std::swap(connected_, other.connected_);
  return *this;
}

ModbusClient::~ModbusClient() {
  if (context_ != nullptr) {
    modbus_close(context_);
    modbus_free(context_);
  }
}

void ModbusClient::SetUnit(int unit) { modbus_set_slave(context_, unit); }

std::vector<std::uint16_t> ModbusClient::ReadInputRegisters(int start, int count) {
  std::vector<std::uint16_t> registers(static_cast<std::size_t>(count));
  const int read = modbus_read_input_registers(context_, start, count, registers.data());
  // libmodbus returns -1 on failure, which leaves an empty vector.
  registers.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
  return registers;
}

bool ModbusClient::WriteCoil(int coil, bool on) {
  // modbus_write_bit returns the number of coils written, which is 1 on success.
  return modbus_write_bit(context_, coil, on ? 1 : 0) == 1;
}

}  // namespace kqvx::test
