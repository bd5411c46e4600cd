#pragma once
// The short class name of a type ("SoundManager"), as the framework uses it to name
// objects made on demand and to describe values in the log.
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace Quorvane {

inline std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    // drop template arguments, then namespaces
    if (auto angle = name.find('<'); angle != std::string::npos) name.erase(angle);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

template <class T>
std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

}  // namespace Quorvane
