// A checker of a JSON document against the part of JSON Schema that doc/zambro.schema.json
// uses: "type" (one name or a list), "enum", "required", "properties", "additionalProperties"
// (false or a schema), "items" and "$ref" to "#/$defs/NAME". Keywords for objects and arrays
// apply to instances of that type only, as the standard has it. Any other keyword is itself a
// violation, so that a schema that outgrows the checker is noticed rather than half checked.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zambro::e2e {

// Every place where `document` breaks `schema`, as "/json/pointer: what"; empty when it keeps it.
std::vector<std::string> schema_violations(const nlohmann::json& schema,
                                           const nlohmann::json& document);

}  // namespace zambro::e2e
