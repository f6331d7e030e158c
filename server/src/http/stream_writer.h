#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/tcp_stream.hpp>

#include "http/reply.h"

namespace tovani {

// Writes a streamed reply with chunked transfer encoding: its producer runs on
// the worker pool and hands each piece over a channel to this coroutine, which
// writes it out at once. A client that goes away closes the channel, which the
// producer sees as a failed write. Returns whether the connection is still usable.
boost::asio::awaitable<bool> writeStreamedReply(boost::beast::tcp_stream& stream, Reply& reply, bool keepAlive,
                                                unsigned version, boost::asio::thread_pool& workers);

}  // namespace tovani
