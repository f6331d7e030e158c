#pragma once

#include "bridge/command_dispatcher.h"
#include "platform/keyring.h"

namespace tovani {

// credential_get { key } -> text | null; credential_set { key, value } -> null;
// credential_delete { key } -> null, all on `lane`. `keyring` must outlive
// the dispatcher.
void addCredentialCommands(CommandDispatcher& dispatcher, Keyring& keyring, WorkerPool& lane);

}  // namespace tovani
