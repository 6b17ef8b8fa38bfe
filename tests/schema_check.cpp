/*
 * Walks a schema and a document together, recursing into properties, array items and references,
 * and gathers violations in one list instead of stopping at the first. Each recursive step extends
 * the location string, which starts empty for the whole document. References are looked up from
 * the root schema, however deep the walk is.
 */
#include "schema_check.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string_view>

namespace zambro::e2e {
namespace {

using nlohmann::json;

// A value parsed from 1.0 is a float, so it fits "number" but not "integer". An unrecognised type
// name fits nothing and so surfaces as a violation.
bool has_type(const json& value, const std::string& type) {
  if (type == "object") return value.is_object();
  if (type == "array") return value.is_array();
  if (type == "string") return value.is_string();
  if (type == "integer") return value.is_number_integer();
  if (type == "number") return value.is_number();
  if (type == "boolean") return value.is_boolean();
  if (type == "null") return value.is_null();
  return false;
}

std::string joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (const std::string_view part : parts) text += part;
  return text;
}

// Holds the root schema by reference, so the schema must outlive the checker.
class Checker {
 public:
  explicit Checker(const json& root) : root_(root) {}

  void check(const json& schema, const json& value, const std::string& where) {
    for (const auto& [keyword, argument] : schema.items()) {
      // Reported on every visit: a subschema applied to three array items yields three entries.
      // Checking then goes on with the known keywords.
      if (kKnown.count(keyword) == 0)
        violations.push_back(joined({where, ": unknown keyword ", keyword}));
    }
    // A reference replaces the schema that holds it: keywords beside it are checked for being
    // known but not applied.
    if (schema.contains("$ref")) return check(resolved(schema["$ref"]), value, where);
    if (schema.contains("type") && !type_fits(schema["type"], value)) {
      violations.push_back(where + ": not of type " + schema["type"].dump());
      // Stopping here avoids follow-on violations from a value of the wrong type.
      return;
    }
    if (schema.contains("enum") &&
        std::find(schema["enum"].begin(), schema["enum"].end(), value) == schema["enum"].end()) {
      violations.push_back(where + ": " + value.dump() + " not one of " + schema["enum"].dump());
    }
    if (value.is_object()) check_object(schema, value, where);
    if (value.is_array() && schema.contains("items")) {
      for (std::size_t i = 0; i < value.size(); ++i) {
        // Item 2 of the array at "/areas" is reported as "/areas/2".
        check(schema["items"], value[i], where + "/" + std::to_string(i));
      }
    }
  }

  std::vector<std::string> violations;

 private:
  static bool type_fits(const json& type, const json& value) {
    if (type.is_string()) return has_type(value, type.get<std::string>());
    return std::any_of(type.begin(), type.end(),
                       [&](const json& t) { return has_type(value, t.get<std::string>()); });
  }

  // "#/$defs/area" gives "area", looked up in the root's "$defs"; at() throws if that name is
  // absent.
  const json& resolved(const json& reference) const {
    const std::string prefix = "#/$defs/";
    const std::string text = reference.get<std::string>();
    return root_.at("$defs").at(text.substr(prefix.size()));
  }

  void check_object(const json& schema, const json& value, const std::string& where) {
    for (const json& key : schema.value("required", json::array())) {
      if (!value.contains(key.get<std::string>())) {
        violations.push_back(where + ": lacks " + key.get<std::string>());
      }
    }
    const json properties = schema.value("properties", json::object());
    for (const auto& [key, member] : value.items()) {
      // additionalProperties governs only keys that "properties" does not name. When it is true or
      // absent, such keys pass unchecked.
      if (properties.contains(key)) {
        check(properties[key], member, joined({where, "/", key}));
      } else if (schema.contains("additionalProperties")) {
        const json& more = schema["additionalProperties"];
        if (more.is_boolean() && !more.get<bool>()) {
          violations.push_back(joined({where, ": unexpected ", key}));
        } else if (more.is_object()) {
          check(more, member, joined({where, "/", key}));
        }
      }
    }
  }

  // Annotations such as "title" are listed so that they pass as known, though they constrain
  // nothing.
  inline static const std::set<std::string> kKnown = {
      "$schema", "$id",  "title",    "description", "$defs", "$ref",
      "type",    "enum", "required", "properties",  "items", "additionalProperties"};
  const json& root_;
};

}  // namespace

std::vector<std::string> schema_violations(const json& schema, const json& document) {
  Checker checker(schema);
  checker.check(schema, document, "");
  return checker.violations;
}

}  // namespace zambro::e2e
