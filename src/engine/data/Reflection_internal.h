/*
 * Turns C++ types into the tables and codecs that let scene data fill, save and copy fields and
 * call methods by name. At registration MakeMethod and FillTypeInfo fill a TypeInfo, and CodecOf
 * hands out one codec per field type. Each codec picks its branch at compile time; container and
 * optional branches pass their elements to CodecOf again, so a vector of optional references needs
 * no code of its own. Records go back through TypeRegistry to their registered fields. Event lists
 * keep a WiredCall inside a WiredListener, which calls the method through MethodArg when the event
 * fires.
 */
#pragma once
// Template parts of reflection: the field codecs of every supported type, the
// reference requests and the method wrappers. Included by Reflection.h.

#include <array>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeTraits.h"
#include "engine/event/EventList.h"

namespace eng {

// JSON access for the codecs, kept out of line so headers need only json_fwd.
namespace jsonio {
bool IsNull(const Json& v);
// Each Read* reports "expected ..., got ..." to ctx and returns false when the value does not fit.
bool ReadBool(const Json& v, ReadContext& ctx, bool& out);
// The range is a signed low end and an unsigned high end, so one function covers both int64_t and
// uint64_t. The result comes back twice for the same reason: signed targets take out, unsigned
// ones take uout.
bool ReadInteger(const Json& v, ReadContext& ctx, int64_t lo, uint64_t hi, int64_t& out, uint64_t& uout);
bool ReadNumber(const Json& v, ReadContext& ctx, double& out);
bool ReadString(const Json& v, ReadContext& ctx, std::string& out);
bool ReadArray(const Json& v, ReadContext& ctx, const std::string& expected, size_t& count);
bool ReadObject(const Json& v, ReadContext& ctx, const std::string& expected);
// Numbers of a vector, colour or quaternion: between minCount and maxCount of them.
bool ReadNumbers(const Json& v, ReadContext& ctx, const std::string& expected, size_t minCount,
                 size_t maxCount, double* out, size_t& count);
const Json& At(const Json& array, size_t index);
// Calls fn(key, value) for every member, in order.
void ForEachMember(const Json& object, const std::function<void(const std::string&, const Json&)>& fn);

void SetNull(Json& out);
void SetBool(Json& out, bool v);
void SetInteger(Json& out, int64_t v);
void SetUnsigned(Json& out, uint64_t v);
// Floats are written as the shortest decimal text that reads back as the same float.
void SetFloat(Json& out, float v);
void SetDouble(Json& out, double v);
void SetString(Json& out, const std::string& v);
void SetArray(Json& out);
// Returns the new element for the caller to fill. The codecs finish writing that element before
// they append the next one, so no reference is held across two calls.
Json& Append(Json& array);
void SetObject(Json& out);
// Returns the slot for key, which the caller then fills, just as with Append.
Json& Member(Json& object, const std::string& key);
} // namespace jsonio

// A wired call of an event list, as scene data describes it.
struct WiredCall {
    // Borrowed from a registered TypeInfo, not owned by the call.
    const MethodInfo* method = nullptr;
    Ref<Object> target;
    // Used only when dynamic is false.
    MethodArg arg;
    bool dynamic = false; // passes the event's own argument instead of a constant
};

// Reads {"target": id, "method": "Name", "arg": value}; dynamicKind is what the event itself carries.
bool ReadWiredCall(const Json& value, ArgKind dynamicKind, ReadContext& ctx, WiredCall* out);
void WriteWiredCall(const WiredCall& call, Json& out, WriteContext& ctx);
// Builds a second call for a copied event list, with ctx at hand to decide which object the copy
// targets.
WiredCall CopyWiredCall(const WiredCall& call, CopyContext& ctx);

namespace reflection_detail {

// The base through which an instance is passed as void*. TypeBuilder casts that void* back to
// exactly this type before going down to T, so callers must convert to Object* or Record* first; a
// raw T* could be off by the base's offset.
template <class T>
using RootOf = std::conditional_t<std::is_base_of_v<Object, T>, Object, Record>;

template <class T>
struct IsArray : std::false_type {};
template <class T, size_t N>
struct IsArray<std::array<T, N>> : std::true_type {
    using Element = T;
    static constexpr size_t size = N;
};
template <class T>
struct IsMap : std::false_type {};
// Comparator and allocator are left open, so a map with a custom order is still recognised; the
// same holds for hash and equality below.
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {
    using Key = K;
    using Value = V;
};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {
    using Key = K;
    using Value = V;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsEventList : std::false_type {};
template <class... A>
struct IsEventList<EventList<A...>> : std::true_type {};
template <class T>
struct IsGlmVec : std::false_type {};
template <glm::length_t L, class T, glm::qualifier Q>
struct IsGlmVec<glm::vec<L, T, Q>> : std::true_type {
    static constexpr size_t size = L;
    using Scalar = T;
};

// bool is kept out because it has its own JSON form and its own argument kind.
template <class T>
inline constexpr bool kIsInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;

// The object a reference target is (T may be an interface of a component).
template <class T>
Object* AsObject(T* t) {
    // With T an interface that does not derive from Object, the dynamic_cast below crosses over to
    // the Object part of the same instance. It gives null when the instance has none.
    if (!t) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>)
        return const_cast<Object*>(static_cast<const Object*>(t));
    else
        return dynamic_cast<Object*>(t);
}

// ---- argument kinds of wirable methods ----

template <class A>
constexpr ArgKind ArgKindOf() {
    using D = std::remove_cvref_t<A>;
    // Anything unmatched ends as None, which MakeMethod turns into a compile error. A const char*
    // parameter is such a case: it is a pointer, but not to a class.
    if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (kIsInteger<D> || std::is_enum_v<D>)
        return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<D>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return ArgKind::String;
    else if constexpr (std::is_pointer_v<D> && std::is_class_v<std::remove_pointer_t<D>>)
        return ArgKind::Object;
    else if constexpr (IsRef<D>::value)
        return ArgKind::Object;
    else
        return ArgKind::None;
}

// Strips reference, pointer and const in that order, so const Door* const& gives Door.
template <class A>
struct ArgTarget {
    using Type = std::remove_cv_t<std::remove_pointer_t<std::remove_cvref_t<A>>>;
};
// Chosen for const Ref<T>& as well, because ArgTargetOf removes const and reference before it
// picks a specialisation.
template <class T>
struct ArgTarget<Ref<T>> {
    using Type = T;
};
// The class an object argument points at (T of T* or Ref<T>).
template <class A>
using ArgTargetOf = typename ArgTarget<std::remove_cvref_t<A>>::Type;

// Lenient conversion from a stored constant or event argument to the parameter type A. A kind with
// no conversion gives false, zero, an empty string or null instead of an error, so the method is
// called either way.
template <class A>
auto ConvertArg(const MethodArg& arg) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) {
        if (auto* b = std::get_if<bool>(&arg)) return *b;
        if (auto* i = std::get_if<int>(&arg)) return *i != 0;
        return false;
    } else if constexpr (kIsInteger<D> || std::is_enum_v<D>) {
        if (auto* i = std::get_if<int>(&arg)) return static_cast<D>(*i);
        // Goes through int, which drops the fraction: 2.7 becomes 2 and -2.7 becomes -2. For an
        // enum the result is not checked against its enumerators.
        if (auto* f = std::get_if<float>(&arg)) return static_cast<D>(static_cast<int>(*f));
        if (auto* b = std::get_if<bool>(&arg)) return static_cast<D>(*b ? 1 : 0);
        return static_cast<D>(0);
    } else if constexpr (std::is_floating_point_v<D>) {
        if (auto* f = std::get_if<float>(&arg)) return static_cast<D>(*f);
        if (auto* i = std::get_if<int>(&arg)) return static_cast<D>(*i);
        return static_cast<D>(0);
    } else if constexpr (std::is_same_v<D, std::string>) {
        if (auto* s = std::get_if<std::string>(&arg)) return *s;
        return std::string();
    } else if constexpr (std::is_same_v<D, std::string_view>) {
        // The view points into arg, so it is valid only while arg lives. That covers the wrapped
        // call, but a method that wants to keep the text must copy it.
        if (auto* s = std::get_if<std::string>(&arg)) return std::string_view(*s);
        return std::string_view();
    } else {
        using P = ArgTargetOf<A>;
        P* p = nullptr;
        // An object of another class gives null here, as does an empty reference, so a wired
        // method with a pointer parameter must expect null.
        if (auto* r = std::get_if<Ref<Object>>(&arg)) p = dynamic_cast<P*>(r->Get());
        if constexpr (IsRef<D>::value)
            return Ref<P>(p);
        else
            return p;
    }
}

// The event's own argument as a method argument (dynamic calls).
template <class A>
MethodArg ToMethodArg(const A& a) {
    using D = std::remove_cvref_t<A>;
    // All integers and enums travel as int and all floating types as float, since MethodArg has
    // just these two number types; ConvertArg turns them into the parameter's own type on the
    // other side.
    constexpr ArgKind k = ArgKindOf<D>();
    if constexpr (k == ArgKind::Bool)
        return MethodArg(bool(a));
    else if constexpr (k == ArgKind::Int)
        return MethodArg(static_cast<int>(a));
    else if constexpr (k == ArgKind::Float)
        return MethodArg(static_cast<float>(a));
    else if constexpr (k == ArgKind::String)
        return MethodArg(std::string(a));
    else if constexpr (IsRef<D>::value)
        return MethodArg(Ref<Object>(AsObject(a.Get())));
    else if constexpr (k == ArgKind::Object)
        return MethodArg(Ref<Object>(AsObject(a)));
    else
        return MethodArg();
}

// Only a list with exactly one argument has something to pass on. EventList<> and a list with two
// arguments both give None, which matches the sizeof test in WiredListener.
template <class... Args>
constexpr ArgKind DynamicKindOf() {
    if constexpr (sizeof...(Args) == 1)
        return ArgKindOf<Args...>();
    else
        return ArgKind::None;
}

// ---- method wrappers ----

template <class F>
struct MethodTraits;
template <class R, class C, class... A>
struct MethodTraits<R (C::*)(A...)> {
    using Class = C;
    using Args = std::tuple<A...>;
    static constexpr size_t arity = sizeof...(A);
};
// The const and noexcept forms are distinct types in C++, so each needs its own specialisation;
// they inherit class, arguments and arity from the plain form.
template <class R, class C, class... A>
struct MethodTraits<R (C::*)(A...) const> : MethodTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct MethodTraits<R (C::*)(A...) noexcept> : MethodTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct MethodTraits<R (C::*)(A...) const noexcept> : MethodTraits<R (C::*)(A...)> {};

// Wraps a member function in a uniform call on Object* and MethodArg. The owner is not set here;
// TypeBuilder::Method fills it in after storing the result.
template <class T, class F>
MethodInfo MakeMethod(const char* name, F fn) {
    static_assert(std::is_member_function_pointer_v<F>, "ENG_METHOD needs a member function");
    static_assert(std::is_base_of_v<Object, T>, "Wirable methods belong to objects or components");
    using Traits = MethodTraits<F>;
    static_assert(Traits::arity <= 1, "Wirable methods take at most one argument");
    MethodInfo m;
    m.name = name;
    if constexpr (Traits::arity == 0) {
        m.arg = ArgKind::None;
        // The static_cast is unchecked: target must be an instance of T or of a class derived from
        // it. Callers have to look the method up on the target's own type, which ensures this.
        m.invoke = [fn](Object* target, const MethodArg&) { (static_cast<T*>(target)->*fn)(); };
    } else {
        using A = std::tuple_element_t<0, typename Traits::Args>;
        constexpr ArgKind kind = ArgKindOf<A>();
        static_assert(
            kind != ArgKind::None,
            "A wirable method's argument is a bool, integer, enum, float, string or object reference");
        m.arg = kind;
        // Records which class the argument must be, so that scene data can be matched against it
        // before any call is made.
        if constexpr (kind == ArgKind::Object) m.argRef = RefRequestOf<ArgTargetOf<A>>();
        m.invoke = [fn](Object* target, const MethodArg& arg) {
            (static_cast<T*>(target)->*fn)(ConvertArg<A>(arg));
        };
    }
    return m;
}

template <class T>
void FillTypeInfo(TypeInfo& info) {
    // Record and Component are tested first; whatever is left derives from Object only, such as a
    // configuration asset.
    if constexpr (std::is_base_of_v<Record, T>)
        info.kind = TypeInfo::Kind::Record;
    else if constexpr (std::is_base_of_v<Component, T>)
        info.kind = TypeInfo::Kind::Component;
    else
        info.kind = TypeInfo::Kind::Object;
    // Left null for records, abstract classes and classes without a default constructor, so
    // callers must test create before using it. The caller receives a plain new object.
    if constexpr (std::is_base_of_v<Object, T> && !std::is_abstract_v<T> &&
                  std::is_default_constructible_v<T>)
        info.create = []() -> Object* { return new T(); };
    // Throws a typed null pointer purely for its static type. RefRequest::accepts catches it to
    // learn whether T converts to some base.
    info.throwNull = [] { throw static_cast<T*>(nullptr); };
}

// Error text for a value that does not fit.
std::string KindOfValue(const Json& v);

} // namespace reflection_detail

// The listener an event list holds for a wired call (found again by Instantiate and writers).
template <class... A>
struct WiredListener {
    // Shared and const, so copying the listener or the callable that holds it does not duplicate
    // the call. CopyEventList builds a new call instead, because the target and argument may
    // differ in the copy.
    std::shared_ptr<const WiredCall> call;
    void operator()(A... args) const {
        // The target is looked up on each firing, so a listener whose target no longer resolves is
        // skipped quietly.
        Object* target = call->target.Get();
        if (!target) return;
        if (call->dynamic) {
            // ToMethodArg takes one value, so this line must not compile for other argument
            // counts; a dynamic call does nothing there.
            if constexpr (sizeof...(A) == 1)
                call->method->Invoke(target, reflection_detail::ToMethodArg(args...));
        } else {
            call->method->Invoke(target, call->arg);
        }
    }
};

namespace reflection_detail {

// ---- the codec of every supported field type ----

template <class T>
class ValueCodec final : public FieldCodec {
public:
    // Completes the sentence "expected ..., got ..." in read errors. Its closing static_assert is
    // also what rejects unsupported field types at compile time: Read has no final else, and the
    // one in Copy would simply assign. A new field type needs a branch here as well as in Read and
    // Write.
    std::string Expected() const override {
        if constexpr (std::is_same_v<T, bool>)
            return "true or false";
        else if constexpr (kIsInteger<T> || std::is_enum_v<T>)
            return "a whole number";
        else if constexpr (std::is_floating_point_v<T>)
            return "a number";
        else if constexpr (std::is_same_v<T, std::string>)
            return "a string";
        else if constexpr (std::is_same_v<T, Color>)
            return "a colour [r, g, b] or [r, g, b, a]";
        else if constexpr (std::is_same_v<T, Quaternion>)
            return "a rotation [x, y, z, w] or Euler angles [x, y, z]";
        else if constexpr (IsGlmVec<T>::value)
            return "a list of " + std::to_string(IsGlmVec<T>::size) + " numbers";
        else if constexpr (IsArray<T>::value)
            return "a list of " + std::to_string(IsArray<T>::size) + " values";
        else if constexpr (IsVector<T>::value)
            return "a list";
        else if constexpr (IsOptional<T>::value)
            return CodecOf<typename IsOptional<T>::Element>().Expected() + " or null";
        else if constexpr (IsMap<T>::value)
            return "an object of named values";
        else if constexpr (IsRef<T>::value)
            return "a reference {\"ref\": id}, {\"asset\": \"path\"} or null";
        else if constexpr (IsEventList<T>::value)
            return "a list of wired calls";
        else if constexpr (std::is_base_of_v<Record, T>)
            return "an object of fields";
        else
            static_assert(AlwaysFalse<T>,
                          "This field type cannot be reflected (see Reflection.h for the list)");
    }

    // A null dstv means check only: the value is parsed in full and errors are reported, but
    // nothing is stored. Each branch must therefore test dst before writing. When a simple value
    // does not fit, the field keeps what it held, usually the default from its class.
    void Read(void* dstv, const Json& v, ReadContext& ctx) const override {
        T* dst = static_cast<T*>(dstv);
        if constexpr (std::is_same_v<T, bool>) {
            bool b = false;
            if (jsonio::ReadBool(v, ctx, b) && dst) *dst = b;
        } else if constexpr (kIsInteger<T> || std::is_enum_v<T>) {
            using I = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                                  std::type_identity<T>>::type;
            int64_t s = 0;
            uint64_t u = 0;
            // Limits of the stored type: int8_t accepts -128 to 127, uint8_t 0 to 255. An enum
            // uses its underlying type, so a number without a matching enumerator still passes.
            constexpr int64_t lo = std::is_signed_v<I> ? int64_t(std::numeric_limits<I>::min()) : 0;
            constexpr uint64_t hi = uint64_t(std::numeric_limits<I>::max());
            if (!jsonio::ReadInteger(v, ctx, lo, hi, s, u) || !dst) return;
            if constexpr (std::is_signed_v<I>)
                *dst = static_cast<T>(static_cast<I>(s));
            else
                *dst = static_cast<T>(static_cast<I>(u));
        } else if constexpr (std::is_floating_point_v<T>) {
            double d = 0;
            if (jsonio::ReadNumber(v, ctx, d) && dst) *dst = static_cast<T>(d);
        } else if constexpr (std::is_same_v<T, std::string>) {
            std::string s;
            if (jsonio::ReadString(v, ctx, s) && dst) *dst = std::move(s);
        } else if constexpr (std::is_same_v<T, Color>) {
            // Alpha starts at 1, so a colour given as [r, g, b] is opaque.
            double c[4] = {0, 0, 0, 1};
            size_t n = 0;
            if (jsonio::ReadNumbers(v, ctx, Expected(), 3, 4, c, n) && dst)
                *dst = Color(float(c[0]), float(c[1]), float(c[2]), float(c[3]));
        } else if constexpr (std::is_same_v<T, Quaternion>) {
            double q[4] = {0, 0, 0, 1};
            size_t n = 0;
            if (!jsonio::ReadNumbers(v, ctx, Expected(), 3, 4, q, n) || !dst) return;
            // Three numbers are Euler angles, four a quaternion. JSON stores x, y, z, w while the
            // constructor takes w first, hence q[3] at the front.
            if (n == 3)
                *dst = Quat::Euler(float(q[0]), float(q[1]), float(q[2]));
            else
                *dst = Quaternion(float(q[3]), float(q[0]), float(q[1]), float(q[2]));
        } else if constexpr (IsGlmVec<T>::value) {
            constexpr size_t n = IsGlmVec<T>::size;
            using S = typename IsGlmVec<T>::Scalar;
            // Four slots are enough, as glm vectors have at most four components. Integer vectors
            // are also read as double and then cast, which drops a fraction.
            double c[4] = {0, 0, 0, 0};
            size_t count = 0;
            if (!jsonio::ReadNumbers(v, ctx, Expected(), n, n, c, count) || !dst) return;
            for (size_t i = 0; i < n; ++i)
                (*dst)[glm::length_t(i)] = static_cast<S>(c[i]);
        } else if constexpr (IsVector<T>::value) {
            using E = typename IsVector<T>::Element;
            size_t n = 0;
            if (!jsonio::ReadArray(v, ctx, Expected(), n)) return;
            // Sized before the loop so that each element can be read in place. An element that
            // does not fit stays at its default: [1, "x", 3] into a vector of float gives 1, 0, 3
            // and one error.
            if (dst) dst->assign(n, E{});
            for (size_t i = 0; i < n; ++i) {
                ctx.PushIndex(i);
                // std::vector<bool> packs its bits and has no addressable bool, so the element
                // goes through a local.
                if constexpr (std::is_same_v<E, bool>) {
                    bool b = false;
                    CodecOf<bool>().Read(dst ? &b : nullptr, jsonio::At(v, i), ctx);
                    if (dst) (*dst)[i] = b;
                } else {
                    CodecOf<E>().Read(dst ? &(*dst)[i] : nullptr, jsonio::At(v, i), ctx);
                }
                ctx.Pop();
            }
        } else if constexpr (IsArray<T>::value) {
            using E = typename IsArray<T>::Element;
            size_t n = 0;
            if (!jsonio::ReadArray(v, ctx, Expected(), n)) return;
            // A fixed array accepts only its exact length. Two values for an array of three report
            // "expected a list of 3 values, got 2" and leave the field untouched.
            if (n != IsArray<T>::size) {
                ctx.Error("expected " + Expected() + ", got " + std::to_string(n));
                return;
            }
            for (size_t i = 0; i < n; ++i) {
                ctx.PushIndex(i);
                CodecOf<E>().Read(dst ? &(*dst)[i] : nullptr, jsonio::At(v, i), ctx);
                ctx.Pop();
            }
        } else if constexpr (IsOptional<T>::value) {
            using E = typename IsOptional<T>::Element;
            // null empties the optional. Any other value is read into a fresh E, so nothing of the
            // earlier content remains.
            if (jsonio::IsNull(v)) {
                if (dst) dst->reset();
                return;
            }
            if (!dst) return CodecOf<E>().Read(nullptr, v, ctx);
            E value{};
            CodecOf<E>().Read(&value, v, ctx);
            *dst = std::move(value);
        } else if constexpr (IsMap<T>::value) {
            using K = typename IsMap<T>::Key;
            using V = typename IsMap<T>::Value;
            if (!jsonio::ReadObject(v, ctx, Expected())) return;
            // Scene data replaces the whole map; entries set by the class's defaults are not
            // merged with it.
            if (dst) dst->clear();
            jsonio::ForEachMember(v, [&](const std::string& key, const Json& value) {
                ctx.PushKey(key);
                K k{};
                // An entry with a bad key is dropped, yet Pop below still runs, since each pushed
                // key must be popped for later errors to show the right path. Keys that parse
                // alike overwrite each other: with integer keys, "1" and then "01" leave the
                // second value.
                if (ParseKey(key, k, ctx)) {
                    if (dst) {
                        V parsed{};
                        CodecOf<V>().Read(&parsed, value, ctx);
                        (*dst)[k] = std::move(parsed);
                    } else {
                        CodecOf<V>().Read(nullptr, value, ctx);
                    }
                }
                ctx.Pop();
            });
        } else if constexpr (IsRef<T>::value) {
            using U = typename IsRef<T>::Target;
            // Stays null for a null reference, which clears the field. If ReadReference returns
            // false the field keeps its value.
            Object* obj = nullptr;
            if (ctx.ReadReference(v, RefRequestOf<U>(), &obj) && dst)
                *dst = obj ? dynamic_cast<U*>(obj) : nullptr;
        } else if constexpr (IsEventList<T>::value) {
            ReadEventList(dst, v, ctx);
        } else if constexpr (std::is_base_of_v<Record, T>) {
            // Looked up by C++ type, because record names may repeat.
            const TypeInfo* info = TypeRegistry::Instance().Find(std::type_index(typeid(T)));
            if (!info) return ctx.Error("record type " + ReadableTypeName(typeid(T)) + " is not registered");
            // The cast to Record* matters: FieldInfo::Address expects the Record base, not the
            // address of T. A null dst is passed on so nested fields are checked too.
            ReadFields(*info, dst ? static_cast<Record*>(dst) : nullptr, v, ctx);
        }
    }

    void Write(const void* srcv, Json& out, WriteContext& ctx) const override {
        const T& src = *static_cast<const T*>(srcv);
        if constexpr (std::is_same_v<T, bool>) {
            jsonio::SetBool(out, src);
        } else if constexpr (std::is_enum_v<T>) {
            using I = std::underlying_type_t<T>;
            // The cast to the underlying type comes before widening, so negative enumerators keep
            // their sign and large unsigned ones do not turn negative.
            if constexpr (std::is_signed_v<I>)
                jsonio::SetInteger(out, int64_t(static_cast<I>(src)));
            else
                jsonio::SetUnsigned(out, uint64_t(static_cast<I>(src)));
        } else if constexpr (kIsInteger<T>) {
            if constexpr (std::is_signed_v<T>)
                jsonio::SetInteger(out, int64_t(src));
            else
                jsonio::SetUnsigned(out, uint64_t(src));
        } else if constexpr (std::is_same_v<T, float>) {
            jsonio::SetFloat(out, src);
        } else if constexpr (std::is_floating_point_v<T>) {
            jsonio::SetDouble(out, double(src));
        } else if constexpr (std::is_same_v<T, std::string>) {
            jsonio::SetString(out, src);
        } else if constexpr (std::is_same_v<T, Color>) {
            WriteFloats(out, {src.r, src.g, src.b, src.a});
        } else if constexpr (std::is_same_v<T, Quaternion>) {
            WriteFloats(out, {src.x, src.y, src.z, src.w});
        } else if constexpr (IsGlmVec<T>::value) {
            jsonio::SetArray(out);
            // Each component uses the codec of its scalar, so integer vectors are written as whole
            // numbers and float ones in the short float form.
            for (glm::length_t i = 0; i < glm::length_t(IsGlmVec<T>::size); ++i)
                CodecOf<typename IsGlmVec<T>::Scalar>().Write(&src[i], jsonio::Append(out), ctx);
        } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
            using E = std::remove_cvref_t<decltype(*src.begin())>;
            jsonio::SetArray(out);
            for (size_t i = 0; i < src.size(); ++i) {
                if constexpr (std::is_same_v<T, std::vector<bool>>) {
                    bool b = src[i];
                    CodecOf<bool>().Write(&b, jsonio::Append(out), ctx);
                } else {
                    CodecOf<E>().Write(&src[i], jsonio::Append(out), ctx);
                }
            }
        } else if constexpr (IsOptional<T>::value) {
            if (src)
                CodecOf<typename IsOptional<T>::Element>().Write(&*src, out, ctx);
            else
                jsonio::SetNull(out);
        } else if constexpr (IsMap<T>::value) {
            jsonio::SetObject(out);
            for (const auto& [k, value] : src)
                CodecOf<typename IsMap<T>::Value>().Write(&value, jsonio::Member(out, KeyText(k)), ctx);
        } else if constexpr (IsRef<T>::value) {
            // AsObject is needed because the reference may be held as an interface pointer, while
            // the context works with Object*.
            ctx.WriteReference(AsObject(src.Get()), out);
        } else if constexpr (IsEventList<T>::value) {
            WriteEventList(src, out, ctx);
        } else if constexpr (std::is_base_of_v<Record, T>) {
            const TypeInfo* info = TypeRegistry::Instance().Find(std::type_index(typeid(T)));
            if (info)
                WriteFields(*info, static_cast<const Record*>(&src), out, ctx);
            else
                jsonio::SetObject(out);
        }
    }

    // Copies a field from one instance to another. Containers are rebuilt element by element
    // instead of assigned, so that references nested inside pass through ctx.Remap. dst and src
    // must be different objects: vectors, maps and event lists empty dst before they read src.
    void Copy(void* dstv, const void* srcv, CopyContext& ctx) const override {
        T& dst = *static_cast<T*>(dstv);
        const T& src = *static_cast<const T*>(srcv);
        if constexpr (IsVector<T>::value) {
            using E = typename IsVector<T>::Element;
            if constexpr (std::is_same_v<E, bool>) {
                // Plain bits hold no references, so assignment is enough.
                dst = src;
            } else {
                dst.assign(src.size(), E{});
                for (size_t i = 0; i < src.size(); ++i)
                    CodecOf<E>().Copy(&dst[i], &src[i], ctx);
            }
        } else if constexpr (IsArray<T>::value) {
            for (size_t i = 0; i < src.size(); ++i)
                CodecOf<typename IsArray<T>::Element>().Copy(&dst[i], &src[i], ctx);
        } else if constexpr (IsOptional<T>::value) {
            using E = typename IsOptional<T>::Element;
            if (!src) {
                dst.reset();
                return;
            }
            E value{};
            CodecOf<E>().Copy(&value, &*src, ctx);
            dst = std::move(value);
        } else if constexpr (IsMap<T>::value) {
            using V = typename IsMap<T>::Value;
            dst.clear();
            for (const auto& [k, value] : src) {
                V copy{};
                CodecOf<V>().Copy(&copy, &value, ctx);
                dst.emplace(k, std::move(copy));
            }
        } else if constexpr (IsRef<T>::value) {
            using U = typename IsRef<T>::Target;
            // Remap decides which object the copy refers to; the dynamic_cast then recovers the U
            // view of it, or null.
            Object* target = ctx.Remap(AsObject(src.Get()));
            dst = target ? dynamic_cast<U*>(target) : nullptr;
        } else if constexpr (IsEventList<T>::value) {
            CopyEventList(dst, src, ctx);
        } else if constexpr (std::is_base_of_v<Record, T>) {
            const TypeInfo* info = TypeRegistry::Instance().Find(std::type_index(typeid(T)));
            // Registered records are copied field by field through their codecs. An unregistered
            // one has no field table and falls back to assignment, so references inside it are not
            // remapped.
            if (info)
                CopyFields(*info, static_cast<Record*>(&dst), static_cast<const Record*>(&src), ctx);
            else if constexpr (std::is_copy_assignable_v<T>)
                dst = src;
        } else {
            dst = src;
        }
    }

private:
    static void WriteFloats(Json& out, std::initializer_list<float> values) {
        jsonio::SetArray(out);
        for (float f : values)
            jsonio::SetFloat(jsonio::Append(out), f);
    }

    template <class K>
    static bool ParseKey(const std::string& key, K& out, ReadContext& ctx) {
        if constexpr (std::is_same_v<K, std::string>) {
            out = key;
            return true;
        } else if constexpr (kIsInteger<K> || std::is_enum_v<K>) {
            using I = typename std::conditional_t<std::is_enum_v<K>, std::underlying_type<K>,
                                                  std::type_identity<K>>::type;
            // strtoll reports where it stopped through end, which lets the test below refuse
            // trailing text such as "12a".
            char* end = nullptr;
            // strtoll sets errno on overflow but does not clear it on success, so an old error
            // would otherwise reject a good key.
            errno = 0;
            long long v = std::strtoll(key.c_str(), &end, 10);
            // The empty key needs its own test, as strtoll leaves end on the terminator there. The
            // v > 0 guard keeps negatives out of the unsigned comparison, where -1 would become
            // the largest value and fail. For an int8_t key "200" is refused, since 200 is above
            // 127; for an unsigned key "-1" is refused by the lower limit of 0.
            if (key.empty() || *end != '\0' || errno != 0 || v < (long long)std::numeric_limits<I>::min() ||
                (v > 0 && (unsigned long long)v > (unsigned long long)std::numeric_limits<I>::max())) {
                ctx.Error("expected a whole-number key, got \"" + key + "\"");
                return false;
            }
            out = static_cast<K>(static_cast<I>(v));
            return true;
        } else {
            static_assert(AlwaysFalse<K>, "Map keys are strings, integers or enums");
        }
    }

    // The inverse of ParseKey: an enum key with value 2 is written as "2" and read back as the
    // same enumerator.
    template <class K>
    static std::string KeyText(const K& k) {
        if constexpr (std::is_same_v<K, std::string>)
            return k;
        else if constexpr (std::is_enum_v<K>)
            return std::to_string(static_cast<std::underlying_type_t<K>>(k));
        else
            return std::to_string(k);
    }

    template <class... A>
    static void ReadEventList(EventList<A...>* dst, const Json& v, ReadContext& ctx) {
        size_t n = 0;
        if (!jsonio::ReadArray(v, ctx, "a list of wired calls", n)) return;
        // Listeners wired earlier are removed first, so reading the same data twice does not
        // double the calls.
        if (dst) dst->RemoveAllPersistent();
        for (size_t i = 0; i < n; ++i) {
            ctx.PushIndex(i);
            WiredCall call;
            // In check-only mode no output is passed and the trailing test on dst skips the body,
            // so call.method is never touched while null.
            if (ReadWiredCall(jsonio::At(v, i), DynamicKindOf<A...>(), ctx, dst ? &call : nullptr) && dst) {
                // Target and name are taken out before call is moved. Function arguments have no
                // fixed evaluation order, so reading them inside the call below could see a
                // moved-from object.
                Ref<Object> target = call.target;
                std::string name = call.method->name;
                dst->AddPersistentListener(
                    target, std::move(name),
                    WiredListener<A...>{std::make_shared<const WiredCall>(std::move(call))});
            }
            ctx.Pop();
        }
    }

    template <class... A>
    static void WriteEventList(const EventList<A...>& src, Json& out, WriteContext& ctx) {
        jsonio::SetArray(out);
        // The target lookup matches the exact stored type. Listeners added from code with another
        // callable have no scene form and are left out, so the array can be shorter than the list.
        for (const auto& p : src.PersistentListeners())
            if (auto* l = p.call.template target<WiredListener<A...>>())
                WriteWiredCall(*l->call, jsonio::Append(out), ctx);
    }

    template <class... A>
    static void CopyEventList(EventList<A...>& dst, const EventList<A...>& src, CopyContext& ctx) {
        dst.RemoveAllPersistent();
        for (const auto& p : src.PersistentListeners()) {
            if (auto* l = p.call.template target<WiredListener<A...>>()) {
                // The copied call gets its own target and argument; the listener is then
                // registered under that new target but with the same method name.
                WiredCall call = CopyWiredCall(*l->call, ctx);
                Ref<Object> target = call.target;
                dst.AddPersistentListener(
                    target, p.method,
                    WiredListener<A...>{std::make_shared<const WiredCall>(std::move(call))});
            } else {
                // Wired by code with its own closure: kept as it is.
                dst.AddPersistentListener(p.target, p.method, p.call);
            }
        }
    }
};

} // namespace reflection_detail

template <class T>
const FieldCodec& CodecOf() {
    // One codec per type, created on first use. That makes it usable from registrations during
    // static initialisation, whatever order the source files run in, and its fixed address lets
    // FieldInfo keep a plain pointer.
    static const reflection_detail::ValueCodec<T> codec;
    return codec;
}

template <class T>
RefRequest RefRequestOf() {
    static_assert(std::is_class_v<T>, "References point at objects, components, interfaces or assets");
    RefRequest r;
    r.type = typeid(T);
    // GameObject, Transform and Object itself get kinds of their own; components, interfaces and
    // assets share Typed and are told apart by type, cast and accepts.
    if constexpr (std::is_same_v<T, GameObject>)
        r.kind = RefRequest::Kind::GameObject;
    else if constexpr (std::is_same_v<T, Transform>)
        r.kind = RefRequest::Kind::Transform;
    else if constexpr (std::is_same_v<T, Object>)
        r.kind = RefRequest::Kind::AnyObject;
    else
        r.kind = RefRequest::Kind::Typed;
    r.typeName = [] { return ReadableTypeName(typeid(T)); };
    // Returns the object itself and not the T*, whose address may differ when T is an interface.
    // The reader casts to T again when it stores the reference.
    r.cast = [](Object* o) -> Object* { return dynamic_cast<T*>(o) ? o : nullptr; };
    // Catching a thrown pointer tests a base class without needing an instance.
    r.accepts = [](const TypeInfo& info) {
        // A catch clause for T* also takes pointers to classes publicly derived from T, so a
        // thrown Door* is caught as Component* if Door is a component. This works for interfaces
        // and abstract classes too. The pointer is null, so only its type may be used.
        try {
            info.throwNull();
        } catch (T*) {
            return true;
        } catch (...) {}
        return false;
    };
    return r;
}

} // namespace eng
