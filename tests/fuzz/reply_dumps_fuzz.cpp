// The command dumps over replies the fuzzer writes: "Received" with the
// length and exception text, then the reply in hexadecimal and as text, each
// byte for byte, whatever the length (-1 after a failed read, up to 512).

#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/scripted_transport.h"
#include "link/mac_text.h"
#include "link/modbus_frames.h"
#include "link/num_text.h"
#include "link/pending_command.h"
#include "link/reply_readers.h"
#include "link/run_command.h"

namespace kqvx::fuzz {
namespace {

constexpr std::string_view kHex = "0123456789ABCDEF";

// Two upper-case digits for one byte, e.g. 0x0A gives "0A".
std::string Hex2(std::uint8_t b) { return {kHex[b >> 4], kHex[b & 0xF]}; }

void CheckHexDump(const std::string& dump, const link::TReplyBuffer& buffer, int count) {
  // The length is clamped to 0 to ReplyBufferSize, so the -1 of a failed read expects an empty
  // dump.
  const auto bytes = static_cast<std::size_t>(std::clamp(count, 0, link::ReplyBufferSize));
  Require(dump.size() == 3 * bytes, "three characters a byte");
  for (std::size_t i = 0; i < bytes; ++i) {
    const std::uint8_t b = buffer.Bytes[i];
    // Each byte takes three characters, e.g. 0x3F gives "3F ", the last byte's blank included.
    Require(dump[3 * i] == kHex[b >> 4] && dump[3 * i + 1] == kHex[b & 0xF] && dump[3 * i + 2] == ' ',
            "each byte in hexadecimal");
  }
}

void CheckAsciiDump(const std::string& dump, const link::TReplyBuffer& buffer, int count) {
  const auto bytes = static_cast<std::size_t>(std::clamp(count, 0, link::ReplyBufferSize));
  Require(dump.size() == bytes, "one character a byte");
  for (std::size_t i = 0; i < bytes; ++i) {
    const std::uint8_t b = buffer.Bytes[i];
    // 0x20 to 0x7F appear as themselves, so a DEL byte is kept and every byte below a blank
    // becomes one.
    Require(dump[i] == (b >= 0x20 && b <= 0x7F ? static_cast<char>(b) : ' '),
            "printable bytes as themselves, the rest as blanks");
  }
}

// The exception text of the command's answer; what did not come as its answer
// is named by the receive's code.
std::string ReplyNote(const ScriptedTransport& transport) {
  const link::LinkState& state = transport.State();
  // A receive error code takes precedence, so the exception text is read only from a reply that
  // came through.
  return state.LinkError != 0
             ? "Recv Err: " + std::to_string(state.LinkError)
             : link::ExceptionText(state.ReplyBuffer, transport.FunctionCodePos());
}

void CheckDump(const std::vector<std::string>& lines, const ScriptedTransport& transport,
               std::string_view echo) {
  const link::LinkState& state = transport.State();
  const int length = state.ReplyLength;
  const std::string note = ReplyNote(transport);
  // A dump logs exactly four lines: the echo, the length line, the hexadecimal line and the text
  // line.
  Require(lines.size() == 4 && lines[0] == echo, "the request's echo first");
  // Two blanks separate the length from the note, and they stay when the note is empty.
  Require(lines[1] == "Received " + std::to_string(length) + "  " + note, "the length line");
  CheckHexDump(lines[2], state.ReplyBuffer, length);
  // Over RTU the text line leaves out the last two bytes; a length of -1 gives -3 there, which the
  // clamp turns into an empty line.
  CheckAsciiDump(lines[3], state.ReplyBuffer, transport.IsRtu() ? length - 2 : length);
}

void CheckMacTexts(const link::TMacAddress& mac) {
  std::string hex;
  std::string decimal;
  for (const std::uint8_t b : mac) {
    hex += (hex.empty() ? "" : ":") + Hex2(b);
    const std::string digits = std::to_string(b);
    // The decimal part pads each byte to three digits, e.g. bytes 0x0A and 0xFF give "0A:FF" and
    // "010-255".
    decimal += (decimal.empty() ? "" : "-") + std::string(3 - digits.size(), '0') + digits;
  }
  Require(link::MacHexText(mac) == hex && link::MacText(mac) == hex + "  (" + decimal + ")",
          "MAC texts byte for byte");
}

}  // namespace

void RunTarget(FuzzInput& input) {
  const bool rtu = input.Flag();
  const bool dump = input.Flag();
  // Braced initialisation reads its values left to right: the kind, then Device and FunctionCode
  // as bytes, then RegisterNo and CountOrData as words.
  const link::TPendingCommand command{dump ? link::ckDump : link::ckSilent, input.Byte(),
                                      input.Byte(), input.Word(), input.Word()};
  link::TMacAddress mac{};
  // One input byte for each MAC element, taken before the transport so the replies come from the
  // bytes after them.
  std::ranges::generate(mac, [&] { return input.Byte(); });
  std::vector<std::string> lines;
  const auto log = [&lines](const std::string& line) { lines.push_back(line); };
  ScriptedTransport transport(input, rtu, log);
  // The expected echo is the request frame built from the same fields, with the framing the first
  // flag chose.
  const std::string echo =
      rtu ? link::FrameText(link::BuildRtuRequest(command.Device, command.FunctionCode,
                                                  command.RegisterNo, command.CountOrData))
          : link::FrameText(link::BuildTcpRequest(0, command.Device, command.FunctionCode,
                                                  command.RegisterNo, command.CountOrData));
  link::RunCommand(transport, command, log);
  if (dump) {
    CheckDump(lines, transport, echo);
  } else {
    const std::string note = ReplyNote(transport);
    // A silent command logs nothing but the note, and nothing at all when the note is empty.
    Require(lines == (note.empty() ? std::vector<std::string>{} : std::vector<std::string>{note}),
            "a silent command logs only an exception text or the code of a reply that was not its answer");
  }
  CheckMacTexts(mac);
}

}  // namespace kqvx::fuzz
