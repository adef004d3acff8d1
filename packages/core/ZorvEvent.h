#pragma once
// Named events with typed parameters, kept by ZorvBehaviour's event lists.
#include <any>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace zorv {

// What a method parameter is: its declared type and name.
struct ParameterInfo {
    std::type_index type = typeid(void);
    std::string name;
};

class ZorvEventParam {
public:
    enum class ParamTypeEnum { boolParam = 0, intParam, stringParam, floatParam, objectParam, transformParam, vector3Param, unhandledParam };

    ParamTypeEnum ParamType = ParamTypeEnum::boolParam;
    bool boolParameter = false;
    int intParameter = 0;
    std::string stringParameter;
    float floatParameter = 0;
    engine::Ref<engine::Transform> transformParameter;
    engine::Vector3 vector3Parameter;

    ZorvEventParam() = default;
    // Typed by the parameter's declared type, with a zero value.
    explicit ZorvEventParam(const ParameterInfo& parameter);
    // The same typing, with the default value converted to the type.
    ZorvEventParam(const ParameterInfo& parameter, const std::any& defaultValue);

    bool BoolParameter() const { return boolParameter; }
    void BoolParameter(bool v) { boolParameter = v; ParamType = ParamTypeEnum::boolParam; }
    int IntParameter() const { return intParameter; }
    void IntParameter(int v) { intParameter = v; ParamType = ParamTypeEnum::intParam; }
    const std::string& StringParameter() const { return stringParameter; }
    void StringParameter(std::string v) { stringParameter = std::move(v); ParamType = ParamTypeEnum::stringParam; }
    float FloatParameter() const { return floatParameter; }
    void FloatParameter(float v) { floatParameter = v; ParamType = ParamTypeEnum::floatParam; }
    engine::Transform* TransformParameter() const { return transformParameter.get(); }
    void TransformParameter(engine::Transform* v) { transformParameter = v; ParamType = ParamTypeEnum::transformParam; }
    const engine::Vector3& Vector3Parameter() const { return vector3Parameter; }
    void Vector3Parameter(const engine::Vector3& v) { vector3Parameter = v; ParamType = ParamTypeEnum::vector3Param; }

    // The value the type names; empty for objectParam and unhandledParam.
    std::any GetCurrentParam() const;
    std::string CurrentValueText() const;

    static const char* ParamTypeName(ParamTypeEnum t);
    static void Describe(engine::TypeTable<ZorvEventParam>& t);
};

class ZorvEvent {
public:
    std::string SenderMethod;
    engine::Ref<engine::Object> Sender;
    engine::Ref<engine::Object> Receiver;
    std::string ReceiverMethod;
    std::vector<ZorvEventParam> Parameters;

    std::string ToString() const;
    static void Describe(engine::TypeTable<ZorvEvent>& t);
};

class ZorvEventHandler {
public:
    static void Invoke(const ZorvEvent&) {}
};

}  // namespace zorv
