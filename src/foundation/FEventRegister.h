// The handler list of one event with 0 to 4 typed arguments: add, remove, subscribe with
// a remover, and the broadcast that FEvent makes public.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "foundation/Action.h"
#include "foundation/FEventRegisterBase.h"
#include "foundation/IRelease.h"

namespace CarGame {

template <class... Args>
class FEventRegister : public FEventRegisterBase {
    static_assert(sizeof...(Args) <= 4, "events carry at most four arguments");

public:
    using Handler = Action<Args...>;
    static constexpr std::size_t kReservedHandlers = 64;

    constexpr FEventRegister() = default;

    // Appends cb; the same handler may be in the list more than once.
    void AddEventHandler(const Handler& cb) {
        // Room up front: objects taken from pools during a run register here, and their
        // registration must not touch the heap.
        if (_delegate.capacity() == 0) _delegate.reserve(kReservedHandlers);
        _delegate.push_back(Entry{cb, kNotRemoved});
    }

    // Removes the most recently added handler equal to cb; nothing when there is none.
    void RemoveEventHandler(const Handler& cb) {
        for (std::size_t i = _delegate.size(); i-- > 0;) {
            Entry& e = _delegate[i];
            if (e.removedAt != kNotRemoved || !(e.handler == cb)) continue;
            if (IsBroadcasting()) {
                // Running broadcasts walk the list by index: keep the slot, erase later.
                e.removedAt = RemovalStamp();
                SetHasRemoved(true);
            } else {
                _delegate.erase(_delegate.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return;
        }
    }

    // Adds cb and hands back what removes it again.
    std::unique_ptr<IRelease> Subscribe(const Handler& cb);

    // Handlers currently registered (removed ones excluded even while a broadcast runs).
    std::size_t HandlerCount() const {
        return static_cast<std::size_t>(std::count_if(
            _delegate.begin(), _delegate.end(), [](const Entry& e) { return e.removedAt == kNotRemoved; }));
    }
    bool Contains(const Handler& cb) const {
        return std::any_of(_delegate.begin(), _delegate.end(),
                           [&](const Entry& e) { return e.removedAt == kNotRemoved && e.handler == cb; });
    }

protected:
    // Calls, in registration order, every handler that was in the list when this call
    // started, even if removed since. Runs many times a frame, so it touches no heap:
    // instead of copying the list it walks the entries present at the start by index and
    // skips those removed before it started. A throwing handler ends the broadcast.
    void _BroadCastEvent(Args... args) {
        if (_delegate.empty()) return;
        const std::size_t count = _delegate.size();
        Running running(*this);
        for (std::size_t i = 0; i < count; ++i) {
            if (_delegate[i].removedAt < running.start) continue;
            // A local copy: the handler may grow the list and move its entries.
            const Handler handler = _delegate[i].handler;
            handler(args...);
        }
    }

private:
    struct Entry {
        Handler handler;
        Stamp removedAt = kNotRemoved;
    };

    struct Running {
        explicit Running(FEventRegister& r) : reg(r), start(r.BeginBroadcast()) {}
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
        ~Running() {
            if (reg.EndBroadcast()) {
                std::erase_if(reg._delegate, [](const Entry& e) { return e.removedAt != kNotRemoved; });
                reg.SetHasRemoved(false);
            }
        }
        FEventRegister& reg;
        Stamp start;
    };

    std::vector<Entry> _delegate;
};

template <class... Args>
class FEventRegisterBase::HandlerRemover : public IRelease {
public:
    HandlerRemover(FEventRegister<Args...>* source, const Action<Args...>& value)
        : _soruce(source), _value(value) {}

    void Release() override {
        if (_soruce != nullptr) _soruce->RemoveEventHandler(_value);
    }

private:
    FEventRegister<Args...>* _soruce;
    Action<Args...> _value;
};

template <class... Args>
std::unique_ptr<IRelease> FEventRegister<Args...>::Subscribe(const Handler& cb) {
    AddEventHandler(cb);
    return std::make_unique<FEventRegisterBase::HandlerRemover<Args...>>(this, cb);
}

}  // namespace CarGame
