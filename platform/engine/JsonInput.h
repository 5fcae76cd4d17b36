#pragma once
// Reading JSON that comes from outside the program (scene, template and asset files, input scripts, saves,
// game.json): strict parsing and short, non-recursive descriptions of values for error messages.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/Errors.h"

namespace engine {

// Objects and lists nested deeper than this are refused: no shipped file comes near it, and a deeper value
// would only cost stack in everything that walks it.
constexpr int k_MaxJsonNesting = 64;

// Malformed outside JSON; the message says what is wrong (the caller adds the file or line).
class JsonInputError : public EngineError {
public:
    using EngineError::EngineError;
};

// Parses `text`, refusing what nlohmann refuses (bad syntax, numbers out of double range), an object with the
// same key twice, and nesting deeper than `maxNesting`. Throws JsonInputError.
nlohmann::json ParseJsonInput(std::string_view text, int maxNesting = k_MaxJsonNesting);

// A short description of a value for an error message ("a list of 3 items", "\"fast\"", "12.5"), at most about
// `maxLength` characters, made without walking into lists or objects.
std::string DescribeJsonValue(const nlohmann::json& value, std::size_t maxLength = 40);

}  // namespace engine
