#pragma once
// Base of the ad layer's components: writes their events to the log in the fixed formats, each line starting
// with the concrete class's name, a dot and the event name:
//   "AdManager.Initialize"   "AdManager.ShowBanner: Provider=AdMob"   "X.E: PlacementId=p, State=COMPLETED"
// Safe from any thread (the log is). Lines are composed in a buffer the component keeps (under its own lock),
// so an SDK callback that logs allocates nothing; WithLine hands the composed line to other code (the
// main-thread queue copies it into a kept buffer of its own).
#include <charconv>
#include <concepts>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/Engine.h"

namespace Adwick::Service {

class Logger : public engine::Component {
public:
    Logger() { m_line.reserve(k_LineReserved); }

    // Appends the text of a parameter value as the log shows it: texts as they are, booleans as True/False,
    // numbers as a stream prints them (6 significant digits for fractions).
    static void AppendText(std::string& out, std::string_view text) { out.append(text); }
    static void AppendText(std::string& out, const char* text) { out.append(text ? text : ""); }
    static void AppendText(std::string& out, bool value) { out.append(value ? "True" : "False"); }
    template <typename Number>
        requires(std::is_arithmetic_v<Number> && !std::same_as<Number, bool>)
    static void AppendText(std::string& out, Number value) {
        char digits[32];
        std::to_chars_result r;
        if constexpr (std::is_floating_point_v<Number>) r = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 6);
        else r = std::to_chars(digits, digits + sizeof digits, value);
        out.append(digits, r.ptr);
    }

    // "<Class>.<event>" then ": name=value, name=value" for the (name, value) pairs given.
    template <typename... Params>
    void Event(std::string_view eventName, const Params&... params) const {
        WithLine([](std::string_view line) { engine::Log::Info(line); }, eventName, params...);
    }
    // The line Event writes, as a string of its own.
    template <typename... Params>
    std::string Line(std::string_view eventName, const Params&... params) const {
        std::string line;
        WithLine([&](std::string_view composed) { line.assign(composed); }, eventName, params...);
        return line;
    }
    // Composes the line of Event in the kept buffer and calls use(std::string_view line) with it, under the
    // buffer's lock (use must not log through this component again).
    template <typename Use, typename... Params>
    void WithLine(Use&& use, std::string_view eventName, const Params&... params) const {
        static_assert(sizeof...(Params) % 2 == 0, "parameters come as name, value pairs");
        std::lock_guard lock(m_lineMutex);
        m_line.clear();
        if (m_logName.empty()) m_logName = LogName();
        m_line.append(m_logName).append(1, '.').append(eventName);
        if constexpr (sizeof...(Params) > 0) {
            m_line.append(": ");
            AppendParams(m_line, params...);
        }
        use(std::string_view(m_line));
    }

protected:
    // The concrete class's name without its namespace ("AdapterAdMob").
    std::string LogName() const;

private:
    static constexpr std::size_t k_LineReserved = 192;

    static void AppendParams(std::string&) {}
    template <typename Value, typename... Rest>
    static void AppendParams(std::string& out, std::string_view name, const Value& value, const Rest&... rest) {
        out.append(name).append(1, '=');
        AppendText(out, value);
        if constexpr (sizeof...(Rest) > 0) {
            out.append(", ");
            AppendParams(out, rest...);
        }
    }

    mutable std::mutex m_lineMutex;
    mutable std::string m_line;     // guarded by m_lineMutex
    mutable std::string m_logName;  // guarded by m_lineMutex; set at the first line
};

}  // namespace Adwick::Service
