#include "files/shown_path.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace zambro {
namespace {

// The components of a path, without empty ones and ".".
std::vector<std::string_view> components_of(std::string_view path) {
  std::vector<std::string_view> components;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view component = path.substr(0, slash);
    if (!component.empty() && component != ".") components.push_back(component);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return components;
}

// The components from `from` on, joined by "/", after `start` ("/" for an absolute path).
std::string joined(const std::vector<std::string_view>& components, std::size_t from,
                   std::string start) {
  std::string path = std::move(start);
  for (std::size_t i = from; i < components.size(); ++i) {
    if (i > from) path += '/';
    path += components[i];
  }
  return path;
}

}  // namespace

std::string shown_path(std::string_view opened, std::string_view current_directory) {
  if (opened.empty() || !current_directory.starts_with('/')) return std::string(opened);
  const std::vector<std::string_view> directory = components_of(current_directory);
  std::vector<std::string_view> path;
  // Only the current directory's own components may be climbed out of: they hold no links.
  std::size_t climbable = 0;
  if (!opened.starts_with('/')) {
    path = directory;
    climbable = path.size();
  }
  for (const std::string_view component : components_of(opened)) {
    if (component != "..") {
      path.push_back(component);
      continue;
    }
    if (path.size() > climbable) return std::string(opened);
    // ".." at the root stays at the root.
    if (!path.empty()) path.pop_back();
    climbable = path.size();
  }
  bool inside = path.size() > directory.size();
  for (std::size_t i = 0; inside && i < directory.size(); ++i) inside = path[i] == directory[i];
  if (inside) return joined(path, directory.size(), "");
  return joined(path, 0, "/");
}

std::string with_member(std::string shown, std::string_view member) {
  if (member.empty()) return shown;
  return shown.append("(").append(member).append(")");
}

}  // namespace zambro
