/*
 * Routes calls to registered native classes and to native objects known by a numeric handle.
 * Static calls, static fields and construction find their class by name in m_Classes, while Call
 * finds its object in m_Objects. Wrap issues the handles and also fills m_HandleOf, the way back
 * from object address to id, so both maps must change together. Exceptions derived from
 * std::exception become failures, and Finish writes the log line for a failed call.
 */
#include "engine/bridge/NativeBridge.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::string Quote(std::string_view text) {
    return "'" + std::string(text) + "'";
}

}  // namespace

NativeBridge::NativeBridge() = default;

NativeBridge::~NativeBridge() {
    // Objects go before the classes that made them.
    m_HandleOf.clear();
    m_Objects.clear();
    m_Classes.clear();
}

// The first class under a name stays. nativeClass is taken by value, so a refused one is destroyed
// on return.
bool NativeBridge::RegisterClass(std::string className, std::unique_ptr<NativeClass> nativeClass) {
    if (!nativeClass || className.empty()) {
        Log(LogLevel::Warning, "bridge: refusing to register an empty native class " + Quote(className));
        return false;
    }
    if (m_Classes.count(className) != 0) {
        Log(LogLevel::Warning, "bridge: native class " + Quote(className) + " is already registered");
        return false;
    }
    m_Classes.emplace(std::move(className), std::move(nativeClass));
    return true;
}

bool NativeBridge::IsClassAvailable(std::string_view className) const {
    return FindClass(className) != nullptr;
}

// The pointer is borrowed; m_Classes keeps ownership.
NativeClass* NativeBridge::FindClass(std::string_view className) const {
    auto it = m_Classes.find(className);
    return it == m_Classes.end() ? nullptr : it->second.get();
}

// Turns a failed result into its one log line.
NativeResult NativeBridge::Finish(NativeResult result, std::string_view what) const {
    if (!result.ok) {
        // Guarantees that a failed result carries some reason, for the log and for the caller.
        if (result.error.empty()) result.error = "failed";
        Log(LogLevel::Warning, "bridge: " + std::string(what) + ": " + result.error);
    }
    return result;
}

NativeResult NativeBridge::CallStatic(std::string_view className, std::string_view method, const Args& args) {
    const std::string what = "static call " + std::string(className) + "." + std::string(method);
    NativeClass* cls = FindClass(className);
    if (cls == nullptr) return Finish(NativeResult::Fail("no native class " + Quote(className)), what);
    NativeResult result;
    try {
        result = cls->CallStatic(NativeCall{*this, className, method, args});
    } catch (const std::exception& e) {
        result = NativeResult::Fail(std::string("threw: ") + e.what());
    }
    // Replaces whatever error the class set, so the message names the missing method.
    if (result.noSuchMethod) result.error = "the class has no static method " + Quote(method);
    return Finish(std::move(result), what);
}

NativeResult NativeBridge::GetStaticField(std::string_view className, std::string_view field) {
    const std::string what = "static field " + std::string(className) + "." + std::string(field);
    NativeClass* cls = FindClass(className);
    if (cls == nullptr) return Finish(NativeResult::Fail("no native class " + Quote(className)), what);
    // A field read takes no arguments, so one empty list is built on first use and shared by later
    // calls.
    static const Args kNoArgs;
    NativeResult result;
    try {
        result = cls->GetStaticField(NativeCall{*this, className, field, kNoArgs});
    } catch (const std::exception& e) {
        result = NativeResult::Fail(std::string("threw: ") + e.what());
    }
    if (result.noSuchMethod) result.error = "the class has no static field " + Quote(field);
    return Finish(std::move(result), what);
}

NativeHandle NativeBridge::NewObject(std::string_view className, const Args& args) {
    const std::string what = "new " + std::string(className);
    NativeClass* cls = FindClass(className);
    if (cls == nullptr) {
        Finish(NativeResult::Fail("no native class " + Quote(className)), what);
        return {};
    }
    std::string error;
    std::shared_ptr<NativeObject> object;
    try {
        // Construction has no method name of its own, so the class is given "<init>", the name
        // constructors have in Java bytecode.
        object = cls->NewObject(NativeCall{*this, className, "<init>", args}, error);
    } catch (const std::exception& e) {
        error = std::string("threw: ") + e.what();
        object = nullptr;
    }
    // A null object is what signals failure; error text set beside a real object is ignored.
    if (!object) {
        Finish(NativeResult::Fail(error.empty() ? "no object was made" : error), what);
        return {};
    }
    return Wrap(std::move(object), std::string(className));
}

NativeResult NativeBridge::Call(NativeHandle handle, std::string_view method, const Args& args) {
    auto it = m_Objects.find(handle.id);
    if (it == m_Objects.end())
        return Finish(NativeResult::Fail("no such object (never made, or released)"),
                      "call " + std::string(method) + " on object #" + std::to_string(handle.id));
    // Copies keep the object and its name alive even if the method releases the handle;
    // neither copies anything on the heap, so a call that succeeds allocates nothing here.
    const std::shared_ptr<NativeObject> object = it->second.object;
    const std::shared_ptr<const std::string> className = it->second.className;
    NativeResult result;
    try {
        // The method may release this handle or wrap new objects, which changes m_Objects, so from
        // here on only the copies are used and not the iterator.
        result = object->Call(NativeCall{*this, *className, method, args});
    } catch (const std::exception& e) {
        result = NativeResult::Fail(std::string("threw: ") + e.what());
    }
    // Success leaves before the log label is put together, so that string is built only for
    // failures.
    if (result.ok) return result;
    if (result.noSuchMethod) result.error = "the object has no method " + Quote(method);
    return Finish(std::move(result), "call " + *className + "#" + std::to_string(handle.id) + "." + std::string(method));
}

// An object has one handle at a time: if it already holds id 7, wrapping it again returns 7 and
// ignores the new className. Ids count upwards and are not handed out again after a release, so an
// old handle finds nothing instead of another object.
NativeHandle NativeBridge::Wrap(std::shared_ptr<NativeObject> object, std::string className) {
    if (!object) return {};
    if (auto it = m_HandleOf.find(object.get()); it != m_HandleOf.end()) return NativeHandle{it->second};
    const uint64_t id = m_NextHandle++;
    // The address must be taken before the next line moves the pointer into Held; afterwards
    // object is null.
    m_HandleOf.emplace(object.get(), id);
    m_Objects.emplace(id, Held{std::move(object), std::make_shared<const std::string>(std::move(className))});
    return NativeHandle{id};
}

// An unknown or already released handle is ignored, so releasing twice does nothing more.
void NativeBridge::ReleaseObject(NativeHandle handle) {
    auto it = m_Objects.find(handle.id);
    if (it == m_Objects.end()) return;
    // The key is the object's address, which a later object could be given; a leftover entry would
    // make Wrap return the old id for it.
    m_HandleOf.erase(it->second.object.get());
    // Moved out first: the object's destructor may call back into the bridge.
    Held held = std::move(it->second);
    // held is destroyed on return, when both maps have let go, so a destructor that calls back
    // finds the handle gone. If Call is still running on the object, its own copy keeps the object
    // alive until it finishes.
    m_Objects.erase(it);
}

bool NativeBridge::IsObjectAlive(NativeHandle handle) const {
    return m_Objects.count(handle.id) != 0;
}

}  // namespace engine
