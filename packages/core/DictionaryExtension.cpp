/*
 * Supplies the non-template steps behind GetTypeArg: GetBaseObject picks the value from the
 * options or the fallback, IsNullOption decides whether the default applies, and TypeName words
 * the cast error.
 */
#include "packages/core/DictionaryExtension.h"

#include <cxxabi.h>

#include <cstdlib>

namespace zorv {

std::any DictionaryExtension::GetBaseObject(const Options& options, const std::string& key,
                                            const Options* defaultOptions) {
    if (auto it = options.find(key); it != options.end()) return it->second;
    if (!defaultOptions) return {};
    if (auto it = defaultOptions->find(key); it != defaultOptions->end()) return it->second;
    throw KeyNotFoundException(key);
}

void DictionaryExtension::PrintDictionary(const Options& dict) {
    for ([[maybe_unused]] const auto& entry : dict) {
    }
}

bool DictionaryExtension::IsNullOption(const std::any& value) {
    if (!value.has_value()) return true;
    if (value.type() == typeid(std::nullptr_t)) return true;
    // The pointer form of any_cast yields null on a type mismatch instead of throwing, so other
    // stored types fall through to false.
    if (const auto* root = std::any_cast<std::shared_ptr<ClassObject>>(&value)) return *root == nullptr;
    return false;
}

std::string DictionaryExtension::TypeName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : type.name();
    // The text was copied above, so the malloc buffer can go; freeing null after a failed demangle
    // does nothing.
    std::free(name);
    return text;
}

}  // namespace zorv
