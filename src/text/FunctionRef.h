// A callable handed to a function for the length of that call.
//
// Two pointers: the callable and one function that calls it. A std::function in its place
// copies the callable, and brings a manager function for every kind of callable passed, with
// the code that builds and destroys it at every call. What is kept beyond the call (a control's
// event) stays a std::function.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace text {

template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    // Empty: calling it is a fault; `if (ref)` tells.
    FunctionRef() noexcept = default;

    // An empty std::function gives an empty reference, so that "no handler" stays testable.
    FunctionRef(const std::function<R(Args...)>& function) noexcept
        : object_(function ? const_cast<void*>(static_cast<const void*>(&function)) : nullptr),
          call_(function ? &Call<const std::function<R(Args...)>> : nullptr) {}

    template <class F, class Plain = std::remove_cv_t<std::remove_reference_t<F>>,
              class = std::enable_if_t<!std::is_same_v<Plain, FunctionRef> &&
                                       !std::is_same_v<Plain, std::function<R(Args...)>> &&
                                       std::is_invocable_r_v<R, F&, Args...>>>
    FunctionRef(F&& callable) noexcept {
        if constexpr (std::is_function_v<std::remove_reference_t<F>>) {
            // A plain function: its address is the object (Windows and POSIX allow the cast).
            object_ = reinterpret_cast<void*>(&callable);
            call_ = &CallFunction<std::remove_reference_t<F>>;
        } else {
            object_ = const_cast<void*>(static_cast<const void*>(std::addressof(callable)));
            call_ = &Call<std::remove_reference_t<F>>;
        }
    }

    explicit operator bool() const noexcept { return call_ != nullptr; }

    R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

private:
    template <class F>
    static R Call(void* object, Args... args) {
        return (*static_cast<F*>(object))(std::forward<Args>(args)...);
    }

    template <class F>
    static R CallFunction(void* object, Args... args) {
        return reinterpret_cast<F*>(object)(std::forward<Args>(args)...);
    }

    void* object_ = nullptr;
    R (*call_)(void*, Args...) = nullptr;
};

}  // namespace text
