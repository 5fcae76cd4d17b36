#pragma once
// Base of the ad layer's components: writes their events to the log in the fixed formats, each line starting
// with the concrete class's name, a dot and the event name:
//   "AdManager.Initialize"   "AdManager.ShowBanner: Provider=AdMob"   "X.E: PlacementId=p, State=COMPLETED"
// Safe from any thread (the log is); Line formats without writing, for lines logged later on the main thread.
#include <sstream>
#include <string>

#include "platform/engine/Engine.h"

namespace Adwick::Service {

class Logger : public engine::Component {
public:
    // The text of a parameter value as the log shows it.
    template <typename V>
    static std::string Text(const V& value) {
        std::ostringstream out;
        if constexpr (std::is_same_v<V, bool>) out << (value ? "True" : "False");
        else out << value;
        return out.str();
    }

    std::string Line(const std::string& eventName) const { return LogName() + "." + eventName; }
    template <typename V>
    std::string Line(const std::string& eventName, const std::string& paramName, const V& paramValue) const {
        return Line(eventName) + ": " + paramName + "=" + Text(paramValue);
    }
    template <typename V1, typename V2>
    std::string Line(const std::string& eventName, const std::string& paramName1, const V1& paramValue1,
                     const std::string& paramName2, const V2& paramValue2) const {
        return Line(eventName, paramName1, paramValue1) + ", " + paramName2 + "=" + Text(paramValue2);
    }

    void Event(const std::string& eventName) const { engine::Log::Info(Line(eventName)); }
    template <typename V>
    void Event(const std::string& eventName, const std::string& paramName, const V& paramValue) const {
        engine::Log::Info(Line(eventName, paramName, paramValue));
    }
    template <typename V1, typename V2>
    void Event(const std::string& eventName, const std::string& paramName1, const V1& paramValue1,
               const std::string& paramName2, const V2& paramValue2) const {
        engine::Log::Info(Line(eventName, paramName1, paramValue1, paramName2, paramValue2));
    }

protected:
    // The concrete class's name without its namespace ("AdapterAdMob").
    std::string LogName() const;
};

}  // namespace Adwick::Service
