// A callback with an identity: it calls one method of one owner object (or one free
// function), and two Actions are equal exactly when they name the same method of the
// same owner (or the same function). Small and copyable without touching the heap, so
// handler lists can be copied and compared freely.
//
//   Action<int> a = Action<int>::Bind(this, &GamePanel::OnAddGameScoreNotify);
//   Action<> b = Action<>::Bind(&SomeFreeFunction);
//
// An owner may also bind a callable object it keeps alive itself (a lambda held as a
// member): Action<>::BindCallable(&m_OnDone). Its identity is the callable's address.
#pragma once

#include <cstring>
#include <type_traits>
#include <utility>

namespace CarGame {

template <class... Args>
class Action {
public:
    Action() = default;

    template <class C, class M>
    static Action Bind(C* owner, M C::*method) {
        static_assert(std::is_member_function_pointer_v<M C::*>, "Bind takes a member function");
        using Method = M C::*;
        static_assert(sizeof(Method) <= kMethodBytes, "member pointer larger than expected");
        Action a;
        a.m_Owner = const_cast<void*>(static_cast<const void*>(owner));
        std::memcpy(a.m_Method, &method, sizeof(Method));
        a.m_Invoke = [](void* o, const unsigned char* m, Args... args) {
            Method mp;
            std::memcpy(&mp, m, sizeof(Method));
            (static_cast<C*>(o)->*mp)(std::forward<Args>(args)...);
        };
        return a;
    }

    template <class C, class M>
    static Action Bind(const C* owner, M C::*method) {
        return Bind(const_cast<C*>(owner), method);
    }

    static Action Bind(void (*function)(Args...)) {
        Action a;
        using Fn = void (*)(Args...);
        std::memcpy(a.m_Method, &function, sizeof(Fn));
        a.m_Invoke = [](void*, const unsigned char* m, Args... args) {
            Fn f;
            std::memcpy(&f, m, sizeof(Fn));
            f(std::forward<Args>(args)...);
        };
        return a;
    }

    // A callable kept alive by its owner; identity is the callable's address.
    template <class F>
    static Action BindCallable(F* callable) {
        Action a;
        a.m_Owner = static_cast<void*>(callable);
        a.m_Invoke = [](void* o, const unsigned char*, Args... args) {
            (*static_cast<F*>(o))(std::forward<Args>(args)...);
        };
        // Distinguish callables of different types at the same address.
        auto tag = a.m_Invoke;
        std::memcpy(a.m_Method, &tag, sizeof(tag));
        return a;
    }

    explicit operator bool() const { return m_Invoke != nullptr; }
    const void* GetOwner() const { return m_Owner; }

    void operator()(Args... args) const {
        if (m_Invoke != nullptr) m_Invoke(m_Owner, m_Method, std::forward<Args>(args)...);
    }

    bool operator==(const Action& o) const {
        return m_Owner == o.m_Owner && std::memcmp(m_Method, o.m_Method, kMethodBytes) == 0 &&
               (m_Invoke == nullptr) == (o.m_Invoke == nullptr);
    }

private:
    static constexpr size_t kMethodBytes = 2 * sizeof(void*);
    using Invoker = void (*)(void*, const unsigned char*, Args...);

    void* m_Owner = nullptr;
    alignas(void*) unsigned char m_Method[kMethodBytes] = {};
    Invoker m_Invoke = nullptr;
};

}  // namespace CarGame
