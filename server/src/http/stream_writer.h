#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/beast/core/tcp_stream.hpp>

#include "http/long_work.h"
#include "http/reply.h"

namespace tovani {

// Writes a streamed reply with chunked transfer encoding: its producer runs on
// the long-work pool and hands each piece over a channel to this coroutine,
// which writes it out at once. The head waits for the first piece, so a
// producer that fails before it can still answer with its own status. A client
// that goes away stops the producer's signal and closes the channel, which the
// producer sees as a failed write. Returns whether the connection is still usable.
boost::asio::awaitable<bool> writeStreamedReply(boost::beast::tcp_stream& stream, Reply& reply, bool keepAlive,
                                                unsigned version, LongWorkPool& pool);

}  // namespace tovani
