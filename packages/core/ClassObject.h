#pragma once
// The one root of class objects kept in untyped slots (option dictionaries hold std::any): a class object is
// stored as std::shared_ptr<ClassObject>, so a reader can ask for the class or any of its bases by
// dynamic_pointer_cast instead of needing the exact type that was stored.
namespace zorv {

class ClassObject {
public:
    virtual ~ClassObject() = default;
};

}  // namespace zorv
