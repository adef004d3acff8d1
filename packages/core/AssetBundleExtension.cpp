#include "packages/core/AssetBundleExtension.h"

#include <cxxabi.h>

#include <cstdlib>

namespace zorv {

std::string AssetBundleExtension::SimpleTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string full = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Template arguments may hold namespaces of their own: cut those off before looking for the last one.
    const std::string head = full.substr(0, full.find('<'));
    const auto colon = head.rfind("::");
    return colon == std::string::npos ? head : head.substr(colon + 2);
}

}  // namespace zorv
