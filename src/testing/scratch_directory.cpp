#include "testing/scratch_directory.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace zambro {
namespace {

namespace fs = std::filesystem;

// A directory without the owner's permissions keeps remove_all out, so they are given back first.
void allow_removal(const fs::path& directory) {
  std::error_code ignored;
  fs::permissions(directory, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (fs::recursive_directory_iterator it(directory, ignored), end; it != end;
       it.increment(ignored)) {
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
}

}  // namespace

// A name that no other test is likely to take at the same moment; creating the directory is
// what makes it this test's own, so a name taken already is simply passed over.
ScratchDirectory::ScratchDirectory() {
  const fs::path base = fs::temp_directory_path();
  std::random_device seed;
  std::mt19937_64 random(seed());
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    fs::path candidate = base / ("zambro-" + std::to_string(random() % 1000000000000U));
    std::error_code error;
    if (fs::create_directory(candidate, error)) {
      path_ = std::move(candidate);
      return;
    }
    if (error) throw std::system_error(error, "cannot make a directory in " + base.string());
  }
  throw std::runtime_error("no free directory name in " + base.string());
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  if (previous_current_) fs::current_path(*previous_current_, ignored);
  allow_removal(path_);
  fs::remove_all(path_, ignored);
}

void ScratchDirectory::become_current() {
  if (!previous_current_) previous_current_ = fs::current_path();
  fs::current_path(path_);
}

void ScratchDirectory::write(const std::string& name, std::string_view bytes) const {
  const fs::path file = path_ / name;
  if (file.has_parent_path()) fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.good()) throw std::runtime_error("cannot write " + file.string());
}

std::string ScratchDirectory::read(const std::string& name) const {
  return read_file(path_ / name);
}

bool ScratchDirectory::exists(const std::string& name) const {
  return fs::exists(path_ / name);
}

void ScratchDirectory::make_directory(const std::string& name) const {
  fs::create_directories(path_ / name);
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace zambro
