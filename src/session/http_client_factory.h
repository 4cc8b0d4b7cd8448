// How a window or a background task gets an HTTP client for one piece of
// work.
#pragma once

#include <functional>
#include <memory>
#include <stop_token>

#include "cloud/http_client.h"

namespace qorvel {

// Makes an HTTP client for one piece of work; a stop request on the token
// ends its requests early.
using HttpClientFactory = std::function<std::unique_ptr<HttpClient>(std::stop_token stop)>;

}  // namespace qorvel
