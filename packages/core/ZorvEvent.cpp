/*
 * Gives a parameter a type tag and keeps its value in the field that belongs to that tag. The
 * constructors pick the tag from the declared type and then try to fill the matching field from a
 * default value. Reading back, boxed or as text, switches on the same tag, so the other fields are
 * ignored. An event's text is assembled from its parameters' tags and texts.
 */
#include "packages/core/ZorvEvent.h"

#include "engine/core/NumberText.h"

namespace zorv {
namespace {
using P = ZorvEventParam::ParamTypeEnum;

// The comparison is exact, with no conversions: a declared double, for example, ends as
// unhandledParam. A transform is recognised both as a raw pointer and as a handle. objectParam is
// not produced here.
P KindOf(std::type_index t) {
    if (t == typeid(int)) return P::intParam;
    if (t == typeid(std::string)) return P::stringParam;
    if (t == typeid(float)) return P::floatParam;
    if (t == typeid(bool)) return P::boolParam;
    if (t == typeid(engine::Transform*) || t == typeid(engine::Ref<engine::Transform>)) return P::transformParam;
    if (t == typeid(engine::Vector3)) return P::vector3Param;
    return P::unhandledParam;
}

// Uses the pointer form of any_cast, which gives null on a type mismatch instead of throwing. On
// false, out is untouched, so a caller can try several types in turn. The held type must be
// exactly T: an any holding int does not match float.
template <class T>
bool Take(const std::any& v, T& out) {
    if (const T* p = std::any_cast<T>(&v)) {
        out = *p;
        return true;
    }
    return false;
}
}  // namespace

ZorvEventParam::ZorvEventParam(const ParameterInfo& parameter) : ParamType(KindOf(parameter.type)) {}

// The delegated constructor sets the tag first, and the switch depends on it. A value of no
// accepted type leaves the field at its zero or empty start.
ZorvEventParam::ZorvEventParam(const ParameterInfo& parameter, const std::any& value) : ZorvEventParam(parameter) {
    // The default is converted to the declared type where a conversion exists.
    switch (ParamType) {
        case P::intParam: {
            int i = 0;
            float f = 0;
            // A float default loses its fraction toward zero: 2.7f is stored as 2.
            if (Take(value, i)) intParameter = i;
            else if (Take(value, f)) intParameter = static_cast<int>(f);
            break;
        }
        case P::floatParam: {
            float f = 0;
            int i = 0;
            double d = 0;
            if (Take(value, f)) floatParameter = f;
            else if (Take(value, d)) floatParameter = static_cast<float>(d);
            else if (Take(value, i)) floatParameter = static_cast<float>(i);
            break;
        }
        case P::stringParam: {
            std::string s;
            const char* c = nullptr;
            // A string literal put in an any is held as const char*, so both forms are tried. A
            // null pointer is passed over because a std::string cannot be assigned from one.
            if (Take(value, s)) stringParameter = s;
            else if (Take(value, c) && c) stringParameter = c;
            break;
        }
        case P::boolParam: {
            bool b = false;
            if (Take(value, b)) boolParameter = b;
            break;
        }
        case P::transformParam: {
            engine::Transform* t = nullptr;
            if (Take(value, t)) transformParameter = t;
            break;
        }
        case P::vector3Param: {
            engine::Vector3 v;
            if (Take(value, v)) vector3Parameter = v;
            break;
        }
        default: break;
    }
}

// The any holds exactly the field's type, so a reader must cast to that type. A transform comes
// out as a raw engine::Transform*, not as the handle, and is null when the handle is empty.
std::any ZorvEventParam::GetCurrentParam() const {
    switch (ParamType) {
        case P::boolParam: return boolParameter;
        case P::intParam: return intParameter;
        case P::stringParam: return stringParameter;
        case P::floatParam: return floatParameter;
        case P::transformParam: return transformParameter.get();
        case P::vector3Param: return vector3Parameter;
        default: return {};
    }
}

std::string ZorvEventParam::CurrentValueText() const {
    switch (ParamType) {
        case P::boolParam: return engine::text::BoolToString(boolParameter);
        case P::intParam: return std::to_string(intParameter);
        case P::stringParam: return stringParameter;
        case P::floatParam: return engine::text::FloatToString(floatParameter);
        // An empty handle gives empty text, so the pointer is not followed.
        case P::transformParam: return transformParameter ? transformParameter->ToString() : "";
        case P::vector3Param: return engine::text::Vector3ToString(vector3Parameter);
        default: return "";
    }
}

const char* ZorvEventParam::ParamTypeName(ParamTypeEnum t) {
    switch (t) {
        case P::boolParam: return "boolParam";
        case P::intParam: return "intParam";
        case P::stringParam: return "stringParam";
        case P::floatParam: return "floatParam";
        case P::objectParam: return "objectParam";
        case P::transformParam: return "transformParam";
        case P::vector3Param: return "vector3Param";
        case P::unhandledParam: return "unhandledParam";
    }
    // Reached only by a number outside the enum, such as one cast from an integer. With no default
    // in the switch, compilers can warn when a new enumerator lacks a name.
    return "unhandledParam";
}

void ZorvEventParam::Describe(engine::TypeTable<ZorvEventParam>& t) {
    t.Field("ParamType", &ZorvEventParam::ParamType)
        .Field("boolParameter", &ZorvEventParam::boolParameter)
        .Field("intParameter", &ZorvEventParam::intParameter)
        .Field("stringParameter", &ZorvEventParam::stringParameter)
        .Field("floatParameter", &ZorvEventParam::floatParameter)
        .Field("vector3Parameter", &ZorvEventParam::vector3Parameter);
}

std::string ZorvEvent::ToString() const {
    // A missing object is written as a single space.
    auto nameOf = [](const engine::Ref<engine::Object>& o) { return o ? o->name() : std::string(" "); };
    std::string s = "SenderMethod: " + SenderMethod + " | Sender: " + nameOf(Sender) + " | Receiver: " + nameOf(Receiver) +
                    " | ReceiverMethod: " + ReceiverMethod + " | Parameters: ";
    for (size_t i = 0; i < Parameters.size(); ++i) {
        if (i) s += ", ";
        const ZorvEventParam& p = Parameters[i];
        // An int of 3 followed by a true bool gives "(intParam = 3), (boolParam = ...)"; a type
        // without a value leaves nothing after the equals sign.
        s += "(" + std::string(ZorvEventParam::ParamTypeName(p.ParamType)) + " = " + p.CurrentValueText() + ")";
    }
    return s;
}

void ZorvEvent::Describe(engine::TypeTable<ZorvEvent>& t) {
    t.Field("SenderMethod", &ZorvEvent::SenderMethod)
        .Field("ReceiverMethod", &ZorvEvent::ReceiverMethod)
        .Field("Parameters", &ZorvEvent::Parameters);
}

}  // namespace zorv
