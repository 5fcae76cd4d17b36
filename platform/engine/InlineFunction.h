#pragma once
// A callable kept in fixed storage inside the object: std::function's job for callbacks that must never touch the
// heap (tasks handed between threads, SDK callbacks), with the size limit checked when the code is compiled.
//
//   engine::InlineFunction<void(int), 48> f = [gate, this](int n) { ... };  // fits, or a compile error
//
// Like std::function it holds any copyable callable, copies and moves with it (a move leaves the source empty),
// and calling an empty one throws std::bad_function_call. Unlike it, the callable lives in the object's own
// `Capacity` bytes whatever it captures (a shared pointer, a std::string, another function), so making, moving,
// copying and calling one never allocates; what the captures themselves allocate when copied is their own affair.
// A callable too large, too strictly aligned, or with a move that may throw does not compile.
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <typename Signature, std::size_t Capacity>
class InlineFunction;

namespace detail {
template <typename T>
struct IsInlineFunction : std::false_type {};
template <typename Signature, std::size_t Capacity>
struct IsInlineFunction<InlineFunction<Signature, Capacity>> : std::true_type {};
template <typename T>
struct IsStdFunction : std::false_type {};
template <typename Signature>
struct IsStdFunction<std::function<Signature>> : std::true_type {};
// Callables that may be empty (a null pointer, an empty function) make an empty InlineFunction.
template <typename F>
constexpr bool k_MayBeEmpty =
    std::is_pointer_v<F> || std::is_member_pointer_v<F> || IsStdFunction<F>::value || IsInlineFunction<F>::value;
}  // namespace detail

template <typename R, typename... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    static constexpr std::size_t k_Capacity = Capacity;

    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}

    template <typename F, typename D = std::decay_t<F>,
              typename = std::enable_if_t<!std::is_same_v<D, InlineFunction> && !std::is_same_v<D, std::nullptr_t> &&
                                          std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f) {  // NOLINT: converts like std::function
        static_assert(sizeof(D) <= Capacity, "the callable does not fit the InlineFunction's storage");
        static_assert(alignof(D) <= alignof(std::max_align_t), "the callable is aligned more strictly than the storage");
        static_assert(std::is_nothrow_move_constructible_v<D>, "the callable's move may throw");
        static_assert(std::is_copy_constructible_v<D>, "the callable cannot be copied");
        if constexpr (detail::k_MayBeEmpty<D>) {
            if (!f) return;
        }
        ::new (static_cast<void*>(m_storage)) D(std::forward<F>(f));
        m_ops = &k_OpsOf<D>;
    }

    InlineFunction(const InlineFunction& other) {
        if (!other.m_ops) return;
        other.m_ops->copy(m_storage, other.m_storage);
        m_ops = other.m_ops;
    }
    InlineFunction(InlineFunction&& other) noexcept { TakeFrom(other); }
    InlineFunction& operator=(const InlineFunction& other) {
        if (this != &other) {
            InlineFunction copy(other);
            Reset();
            TakeFrom(copy);
        }
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineFunction> &&
                                                      !std::is_same_v<std::decay_t<F>, std::nullptr_t>>>
    InlineFunction& operator=(F&& f) {
        return *this = InlineFunction(std::forward<F>(f));
    }
    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return m_ops != nullptr; }

    R operator()(Args... args) const {
        if (!m_ops) throw std::bad_function_call();
        return m_ops->invoke(m_storage, std::forward<Args>(args)...);
    }

private:
    struct Ops {
        R (*invoke)(void* callable, Args&&... args);
        void (*copy)(void* to, const void* from);
        void (*relocate)(void* to, void* from) noexcept;  // move-constructs `to` and destroys `from`
        void (*destroy)(void* callable) noexcept;
    };
    template <typename D>
    static constexpr Ops k_OpsOf{
        [](void* c, Args&&... args) -> R { return std::invoke(*static_cast<D*>(c), std::forward<Args>(args)...); },
        [](void* to, const void* from) { ::new (to) D(*static_cast<const D*>(from)); },
        [](void* to, void* from) noexcept {
            ::new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        },
        [](void* c) noexcept { static_cast<D*>(c)->~D(); },
    };

    void Reset() noexcept {
        if (!m_ops) return;
        m_ops->destroy(m_storage);
        m_ops = nullptr;
    }
    void TakeFrom(InlineFunction& other) noexcept {
        if (!other.m_ops) return;
        other.m_ops->relocate(m_storage, other.m_storage);
        m_ops = std::exchange(other.m_ops, nullptr);
    }

    const Ops* m_ops = nullptr;
    alignas(std::max_align_t) mutable unsigned char m_storage[Capacity];
};

}  // namespace engine
