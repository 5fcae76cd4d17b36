// InlineFunction: callables kept in the object's own storage. Captures std::function would put on the heap (shared
// state, strings, other functions) are made, moved, copied and called without allocating, each capture is
// released exactly once, and empty functions behave as std::function's do.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/InlineFunction.h"
#include "support/AllocationCounter.h"

using engine::InlineFunction;
using testing_support::AllocationsDuring;

namespace {

using Task = InlineFunction<int(int), 96>;

TEST(InlineFunction, CallablesStdFunctionWouldAllocateForLiveInsideItWithoutAllocating) {
    auto shared = std::make_shared<int>(5);
    const std::string longText(40, 'x');      // made before counting: its copy is the string's own allocation
    const std::function<int(int)> doubler = [](int n) { return 2 * n; };
    struct Case {
        const char* name;
        std::function<Task()> make;  // built outside the counted part
        int argument;
        int expected;
    };
    const std::vector<Case> cases = {
        {"shared pointer and a pointer", [&] { return Task([shared, p = &longText](int n) { return *shared + n + static_cast<int>(p->size()); }); }, 1, 46},
        {"function pointer", [] { return Task(+[](int n) { return n - 1; }); }, 3, 2},
        {"std::function", [&] { return Task(doubler); }, 4, 8},
        {"nested InlineFunction", [&] { return Task(InlineFunction<int(int), 32>([shared](int n) { return n * *shared; })); }, 3, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Task original = c.make();
        int result = 0;
        const long long made = AllocationsDuring([&] {
            Task moved = std::move(original);
            Task copied = moved;  // copies the callable (a shared count, a function's inline pointer)
            Task assigned;
            assigned = std::move(copied);
            result = moved(c.argument) + assigned(c.argument);
        });
        EXPECT_EQ(made, 0);
        EXPECT_EQ(result, 2 * c.expected);
        EXPECT_FALSE(original) << "a move leaves the source empty";
    }
}

TEST(InlineFunction, EachCopyReleasesItsCapturesOnceWhenDestroyedReassignedOrCleared) {
    auto shared = std::make_shared<int>(0);
    {
        InlineFunction<void(), 48> a = [shared] { ++*shared; };
        InlineFunction<void(), 48> b = a;
        EXPECT_EQ(shared.use_count(), 3);
        a();
        b();
        EXPECT_EQ(*shared, 2) << "copies share what they captured by pointer";
        b = nullptr;
        EXPECT_EQ(shared.use_count(), 2);
        a = [] {};
        EXPECT_EQ(shared.use_count(), 1);
        b = [shared] {};
        a = std::move(b);
        EXPECT_EQ(shared.use_count(), 2);
        a = a;  // NOLINT: self-assignment keeps the callable
        EXPECT_EQ(shared.use_count(), 2);
    }
    EXPECT_EQ(shared.use_count(), 1);
}

TEST(InlineFunction, EmptyFunctionsAreFalseAndThrowWhenCalled) {
    void (*none)() = nullptr;
    const std::vector<InlineFunction<void(), 48>> empties = {
        InlineFunction<void(), 48>(), InlineFunction<void(), 48>(nullptr), InlineFunction<void(), 48>(none),
        InlineFunction<void(), 48>(std::function<void()>()), InlineFunction<void(), 48>(InlineFunction<void(), 16>())};
    for (const auto& f : empties) {
        EXPECT_FALSE(f);
        EXPECT_THROW(f(), std::bad_function_call);
    }
}

}  // namespace
