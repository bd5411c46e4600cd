#pragma once
// The modes of an HTTP call, as HttpManager names them (HttpManager::E_CallType).
#include <cstdint>

namespace Quorvane {

enum class HttpCallType : int32_t {
    NONE = 0,        // no call is started
    GET = 1,         // blocking GET
    GET_ASYNC = 2,   // asynchronous GET
    POST = 3,        // blocking POST
    POST_ASYNC = 4,  // asynchronous POST
};

}  // namespace Quorvane
