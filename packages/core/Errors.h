#pragma once
// How the library reports misuse. Three kinds are the standard ones: an index outside a collection is
// std::out_of_range, a bad argument std::invalid_argument, a value past its type's range std::overflow_error.
// The kinds the standard library has no name for are below. Only members named Try... turn an error into false.
#include <stdexcept>
#include <string>

namespace zorv {

// A missing object, array or callable was about to be used.
class NullReferenceException : public std::logic_error {
public:
    explicit NullReferenceException(const std::string& what = "Object reference not set to an instance of an object.")
        : std::logic_error(what) {}
};

// A required argument was missing; names the parameter.
class ArgumentNullException : public std::invalid_argument {
public:
    explicit ArgumentNullException(const std::string& paramName)
        : std::invalid_argument("Value cannot be null. (Parameter '" + paramName + "')"), paramName_(paramName) {}
    const std::string& ParamName() const { return paramName_; }

private:
    std::string paramName_;
};

// A look-up by key found nothing. An out_of_range, as std::map::at reports the same thing.
class KeyNotFoundException : public std::out_of_range {
public:
    explicit KeyNotFoundException(const std::string& key)
        : std::out_of_range("The given key '" + key + "' was not present in the dictionary."), key_(key) {}
    const std::string& Key() const { return key_; }

private:
    std::string key_;
};

// A stored value is not of the type asked for.
class InvalidCastException : public std::logic_error {
public:
    explicit InvalidCastException(const std::string& what) : std::logic_error(what) {}
};

// The operation exists but this object does not do it.
class NotSupportedException : public std::logic_error {
public:
    explicit NotSupportedException(const std::string& what = "Specified method is not supported.")
        : std::logic_error(what) {}
};

// A folder that an operation needs does not exist.
class DirectoryNotFoundException : public std::runtime_error {
public:
    explicit DirectoryNotFoundException(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace zorv
