/*
 * Parses JSON text through nlohmann with a callback that throws on too deep nesting or a repeated
 * key, both of which the library alone would accept. The library's own exceptions are rethrown as
 * JsonInputError, so a caller has one type to catch. The duplicate key message quotes the key
 * through DescribeJsonValue, which shortens long strings.
 */
#include "platform/engine/JsonInput.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

nlohmann::json ParseJsonInput(std::string_view text, int maxNesting) {
    // The parser reports each object's keys as it reads them: one set of seen keys per open object.
    std::vector<std::unordered_set<std::string>> openObjects;
    auto check = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                // The outermost value starts at depth 0: with maxNesting 2, [[1]] passes and the
                // third bracket of [[[1]]] throws.
                if (depth >= maxNesting)
                    throw JsonInputError("nesting deeper than " + std::to_string(maxNesting) + " levels");
                if (event == Event::object_start) openObjects.emplace_back();
                break;
            case Event::object_end:
                if (!openObjects.empty()) openObjects.pop_back();
                break;
            case Event::key:
                // Only the innermost open object's set is asked, so {"a":{"a":1}} passes and
                // {"a":1,"a":2} throws.
                if (!openObjects.empty() && !openObjects.back().insert(parsed.get<std::string>()).second)
                    throw JsonInputError("duplicate key " + DescribeJsonValue(parsed));
                break;
            default: break;
        }
        // Returning false would make the parser drop the value silently.
        return true;
    };
    try {
        return nlohmann::json::parse(text.begin(), text.end(), check);
    } catch (const nlohmann::json::exception& e) {
        throw JsonInputError(e.what());
    }
}

std::string DescribeJsonValue(const nlohmann::json& value, std::size_t maxLength) {
    switch (value.type()) {
        case nlohmann::json::value_t::array:
            return value.empty() ? "an empty list" : "a list of " + std::to_string(value.size()) + " items";
        case nlohmann::json::value_t::object:
            return value.empty() ? "an empty object" : "an object of " + std::to_string(value.size()) + " keys";
        case nlohmann::json::value_t::string: {
            const auto& s = value.get_ref<const std::string&>();
            if (s.size() <= maxLength) return nlohmann::json(s).dump();
            // Cut on a character boundary so the message stays valid UTF-8.
            std::size_t cut = maxLength;
            while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
            // With maxLength 40, a two-byte character on bytes 39 and 40 moves the cut back to 39.
            // The dots go outside the closing quote, apart from the text itself.
            return nlohmann::json(s.substr(0, cut)).dump() + "...";
        }
        default:
            // Scalars: dumping one does not recurse.
            return value.dump();
    }
}

}  // namespace engine
