#pragma once
// Why an HTTP call failed. The names are the failure kinds that failure texts begin with
// ("ReceiveFailure :: Connection reset by peer").
#include <cstdint>

namespace Quorvane {

enum class WebExceptionStatus : int32_t {
    Success = 0,
    NameResolutionFailure,
    ConnectFailure,
    ReceiveFailure,  // the connection broke (or closed) while waiting for or reading the reply
    SendFailure,     // the connection broke while sending the request
    RequestCanceled, // aborted by the caller or by the time-out
    ProtocolError,   // a reply arrived, with an HTTP error status
    TrustFailure,    // the server's certificate is not trusted or not for this host
    SecureChannelFailure,
    Timeout,
    InsecureUrl,     // plain HTTP to another machine: only HTTPS leaves this one
    MessageLengthLimitExceeded,  // the reply was bigger than the request allows
    UnknownError
};

const char* ToString(WebExceptionStatus status);

}  // namespace Quorvane
