#pragma once
// A transport, and a link over it, whose replies the fuzzer writes: for the
// readers that work on whole replies (identification, poll, command dumps).

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "link/instrument_link.h"
#include "link/transport.h"

namespace kqvx::fuzz {

// Each receive takes its result code, its length (0 to 512) and as many bytes
// as the input still has, into the reply buffer from position 1. Sends always
// succeed. What each receive left is kept for the checks.
class ScriptedTransport final : public link::Transport {
 public:
  ScriptedTransport(FuzzInput& input, bool rtu, link::StatusLogger logger);

  void Send(std::uint8_t device, std::uint8_t functionCode, std::uint16_t registerNo,
            std::uint16_t countOrData, bool echo) override;
  void Receive() override;
  void DropInput() override {}
  bool IsRtu() const override { return rtu_; }

  struct Reply {
    link::LinkState state;
    // No error and no exception flag: the reply's data are the instrument's.
    bool carriesData;
  };
  const std::vector<Reply>& Replies() const { return replies_; }

 private:
  FuzzInput& input_;
  bool rtu_;
  std::vector<Reply> replies_;
};

class ScriptedLink final : public link::InstrumentLink {
 public:
  explicit ScriptedLink(ScriptedTransport& transport) : transport_(transport) {}

  link::Transport& LinkTransport() override { return transport_; }
  std::uint8_t RequestDevice() const override { return 1; }
  std::string LinkFolderName() const override { return "host"; }

 private:
  ScriptedTransport& transport_;
};

}  // namespace kqvx::fuzz
