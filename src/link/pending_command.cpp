#include "link/pending_command.h"

namespace kqvx::link {

TPendingCommand PendingCommand;

}  // namespace kqvx::link
