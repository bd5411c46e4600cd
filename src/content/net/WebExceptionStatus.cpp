/*
 * Gives each failure kind the spelling of its enumerator, as a string literal that callers need
 * not free.
 */
#include "content/net/WebExceptionStatus.h"

namespace Quorvane {

const char* ToString(WebExceptionStatus status) {
    // Without a default case, compilers can warn when a new enumerator has no text here.
    switch (status) {
        case WebExceptionStatus::Success: return "Success";
        case WebExceptionStatus::NameResolutionFailure: return "NameResolutionFailure";
        case WebExceptionStatus::ConnectFailure: return "ConnectFailure";
        case WebExceptionStatus::ReceiveFailure: return "ReceiveFailure";
        case WebExceptionStatus::SendFailure: return "SendFailure";
        case WebExceptionStatus::RequestCanceled: return "RequestCanceled";
        case WebExceptionStatus::ProtocolError: return "ProtocolError";
        case WebExceptionStatus::TrustFailure: return "TrustFailure";
        case WebExceptionStatus::SecureChannelFailure: return "SecureChannelFailure";
        case WebExceptionStatus::Timeout: return "Timeout";
        case WebExceptionStatus::InsecureUrl: return "InsecureUrl";
        case WebExceptionStatus::MessageLengthLimitExceeded: return "MessageLengthLimitExceeded";
        case WebExceptionStatus::UnknownError: return "UnknownError";
    }
    // Reached by a value outside the enumerators, such as a cast from 99; it also keeps the
    // function from ending without a return.
    return "UnknownError";
}

}  // namespace Quorvane
