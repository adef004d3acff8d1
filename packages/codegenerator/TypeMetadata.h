#pragma once
// What a code generator asks of a type: its names, whether it is one of the primitive kinds, a list, a set,
// a dictionary or one of the library's buffered or varying lists, and its generic arguments. One wrapper per
// type description is cached for the run (Get); constructing one directly leaves the cache alone.
#include <map>
#include <memory>
#include <string>

#include "packages/core/Generator.h"
#include "packages/core/TypeDescription.h"

namespace zorv {

class TypeMetadata {
public:
    explicit TypeMetadata(const TypeDescription* type = nullptr) : type(type) {}
    virtual ~TypeMetadata() = default;

    static TypeMetadata& Get(const TypeDescription& type);
    static std::map<const TypeDescription*, std::unique_ptr<TypeMetadata>>& Cache();

    const TypeDescription* AsType() const { return type; }

    // The descriptions of the library's own list types the checks below compare with (by full name).
    static const TypeDescription& BufferedListDefinition();
    static const TypeDescription& VaryingVector3ListType();
    static const TypeDescription& VaryingVector2ListType();
    static const TypeDescription& VaryingIntListType();
    static const TypeDescription& VaryingUInt16ListType();

    virtual std::string Name() const;
    virtual std::string Namespace() const;
    virtual std::string FullName() const;
    virtual bool IsBoolean() const;
    virtual bool IsByte() const;
    virtual bool IsInt32() const;
    virtual bool IsUInt32() const;
    virtual bool IsInt64() const;
    virtual bool IsUInt16() const;
    virtual bool IsUInt64() const;
    virtual bool IsString() const;
    virtual bool IsSingle() const;
    virtual bool IsPublic() const;
    virtual bool IsSealed() const;
    virtual bool IsGenericType() const;
    virtual bool IsClass() const;
    virtual bool IsPrimitive() const;
    virtual bool IsValueType() const;
    virtual bool IsEnum() const;
    virtual bool IsArray() const;
    virtual bool IsList() const;
    virtual bool IsHashset() const;
    virtual bool IsBufferedList() const;
    virtual bool IsVaryingVector3List() const;
    virtual bool IsVaryingVector2List() const;
    virtual bool IsVaryingIntList() const;
    virtual bool IsVaryingUInt16List() const;
    virtual bool IsDictionary() const;
    // An array's element type, else the first generic argument; neither is the index error (std::out_of_range).
    virtual TypeMetadata& GetFirstGenericArgument() const;
    virtual TypeMetadata& GetSecondGenericArgument() const;
    // Get of each generic argument, lazily, in order.
    virtual Generator<TypeMetadata*> GetGenericArguments() const;

    const TypeDescription* type;

private:
    const TypeDescription& Type() const;
    bool Is(const char* fullName) const;
    bool IsGenericOf(const TypeDescription& definition) const;
};

// Records of the tooling without fields.
struct AttributeMetadata {};
struct ClassMetadata {};
struct FieldMetadata {};
struct MethodMetadata {};
struct ParameterMetadata {};
struct PropertyMetadata {};

}  // namespace zorv
