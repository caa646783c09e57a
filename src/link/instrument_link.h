#pragma once
// The polling thread's link as identification and the poll cycle see it: the
// transport, the device each of their requests goes to, and the folder name
// of the link. The command channel chooses its device itself.

#include <string>

#include "link/register_map.h"
#include "link/transport.h"

namespace kqvx::link {

class InstrumentLink {
 public:
  // Its LinkState is the thread's.
  virtual Transport& LinkTransport() = 0;
  // Unit 1 over TCP; over RTU the device address as it stands at this request.
  virtual std::uint8_t RequestDevice() const = 0;
  // The last part of the data folder: the host over TCP, "DEV_" and the address over RTU.
  virtual std::string LinkFolderName() const = 0;

 protected:
  InstrumentLink() = default;
  ~InstrumentLink() = default;
  InstrumentLink(const InstrumentLink&) = default;
  InstrumentLink& operator=(const InstrumentLink&) = default;
};

// Reads the input registers of `block` (without echo) and receives the reply.
void ReadBlock(InstrumentLink& link, TRegisterBlock block);

// Whether the last reply came whole, answers its request and is no exception
// reply, so that its data bytes are the instrument's answer.
bool ReplyCarriesData(const Transport& transport);

// evActivity with the code of `mark`: '*' a loop turn, '>' '<' a poll, '1' '2' a command.
void PostActivity(char mark);

}  // namespace kqvx::link
