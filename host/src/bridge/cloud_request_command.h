#pragma once

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <string>

#include "bridge/command_dispatcher.h"
#include "relay/cloud_relay.h"

namespace tovani {

// `{ request: { method, path, body?, authorization?, idempotencyKey? } }`;
// other fields are ignored, wrong types refused.
CloudRequest parseCloudRequest(const boost::json::object& args);

// `{ status, body }`, in that order.
boost::json::value cloudResponseJson(const CloudResponse& response);

// The `cloud_request` command; `relay` must outlive the dispatcher's work.
CommandHandler cloudRequestCommand(const CloudRelay& relay);

}  // namespace tovani
