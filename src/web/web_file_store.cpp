#include "web/web_file_store.h"

#include <emscripten.h>

// The page's side (page_files.js): each waits for the store, the program
// meanwhile suspended as it is while waiting for a key.
// clang-format off
EM_ASYNC_JS(int, heatsink_files_save, (const char* name, const char* bytes, int size), {
  return await Module.heatsinkFiles.save(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
});
// The size of the record (its bytes kept for heatsink_files_take), or minus
// the run-time error of the failure.
EM_ASYNC_JS(int, heatsink_files_load, (const char* name, int max_bytes), {
  const loaded = await Module.heatsinkFiles.load(UTF8ToString(name), max_bytes);
  if (loaded.error) return -loaded.error;
  Module.heatsinkLoaded = loaded.bytes;
  return loaded.bytes.length;
});
EM_JS(void, heatsink_files_take, (char* buffer), {
  HEAPU8.set(Module.heatsinkLoaded, buffer);
  Module.heatsinkLoaded = null;
});
// clang-format on

namespace heatsink {

FileStatus WebFileStore::Save(const std::string& name, std::string_view bytes) {
  const FileResult<std::string> found = NameInFlatStore(name);
  if (!found) return FileError{found.error()};
  const int failure =
      heatsink_files_save(found.value().c_str(), bytes.data(), static_cast<int>(bytes.size()));
  if (failure != 0) return FileError{failure};
  return Done{};
}

FileResult<std::string> WebFileStore::Load(const std::string& name, std::size_t max_bytes) {
  const FileResult<std::string> found = NameInFlatStore(name);
  if (!found) return FileError{found.error()};
  const int size = heatsink_files_load(found.value().c_str(), static_cast<int>(max_bytes));
  if (size < 0) return FileError{-size};
  std::string bytes(static_cast<std::size_t>(size), '\0');
  heatsink_files_take(bytes.data());
  return bytes;
}

}  // namespace heatsink
