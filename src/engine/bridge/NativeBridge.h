// The device bridge: named native classes with static and instance calls, as the phone's
// Java bridge offers them. The host owns one and registers it as a scene service; the
// desktop SDK stand-in registers its classes under the SDK's class names. A missing
// class, method or object gives a failed result and one log line, never a throw.
// Main thread only; native answers that come later go through the MessageQueue.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bridge/NativeClass.h"
#include "engine/bridge/NativeValue.h"

namespace engine {

class NativeBridge {
public:
    using Args = std::vector<NativeValue>;

    NativeBridge();
    ~NativeBridge();
    NativeBridge(const NativeBridge&) = delete;
    NativeBridge& operator=(const NativeBridge&) = delete;

    // Makes the class reachable under its name; false (and a log line) when the name is
    // taken or the class is null.
    bool RegisterClass(std::string className, std::unique_ptr<NativeClass> nativeClass);
    bool IsClassAvailable(std::string_view className) const;

    NativeResult CallStatic(std::string_view className, std::string_view method, const Args& args = {});
    NativeResult GetStaticField(std::string_view className, std::string_view field);
    // A new instance of the class; an empty handle when it cannot be made.
    NativeHandle NewObject(std::string_view className, const Args& args = {});
    NativeResult Call(NativeHandle object, std::string_view method, const Args& args = {});

    // For implementations: hands an object out as a handle. The same live object always
    // gets the same handle, so a class can return its one instance again and again.
    NativeHandle Wrap(std::shared_ptr<NativeObject> object, std::string className);
    // The bridge lets go of the object (as disposing a Java object does).
    void ReleaseObject(NativeHandle object);
    bool IsObjectAlive(NativeHandle object) const;
    size_t GetObjectCount() const { return m_Objects.size(); }

private:
    struct Held {
        std::shared_ptr<NativeObject> object;
        // Shared, so a call can keep the name alive without copying it.
        std::shared_ptr<const std::string> className;
    };

    NativeClass* FindClass(std::string_view className) const;
    NativeResult Finish(NativeResult result, std::string_view what) const;

    std::map<std::string, std::unique_ptr<NativeClass>, std::less<>> m_Classes;
    std::map<uint64_t, Held> m_Objects;
    std::map<const NativeObject*, uint64_t> m_HandleOf;
    uint64_t m_NextHandle = 1;
};

}  // namespace engine
