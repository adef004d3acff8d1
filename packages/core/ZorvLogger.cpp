/*
 * Logs an exception's message with its readable type name. typeid on the reference yields the
 * thrown object's dynamic type, and the mangled name is used if demangling fails. The demangled
 * buffer comes from malloc, hence std::free.
 */
#include "packages/core/ZorvLogger.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace zorv {

void ZorvLogger::LogException(const std::exception& msg, const engine::Object* context) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(msg).name(), nullptr, nullptr, &status),
                                                std::free);
    engine::Log::Exception(msg.what(), status == 0 && name ? name.get() : typeid(msg).name(), context);
}

}  // namespace zorv
