// Counting what each field's strings and lists took from the heap: their
// capacities, not their lengths, as the heap gave them out.
#include "types/heap_bytes.h"

#include <optional>
#include <string>

namespace zyf::napi {

namespace {

// A short string lives inside its object.
std::size_t bytes_of(const std::string& s) {
  // The capacity of an empty string is the room inside the object itself, which differs between
  // standard libraries and is therefore measured, once. Where it is 15, a string of capacity 15
  // counts 0 and one of capacity 30 counts 31, the extra byte being the terminator.
  static const std::size_t INLINE_CAPACITY = std::string().capacity();
  return s.capacity() > INLINE_CAPACITY ? s.capacity() + 1 : 0;
}

std::size_t bytes_of(const std::optional<std::string>& s) { return s ? bytes_of(*s) : 0; }

template <class T>
std::size_t own_bytes(const std::vector<T>& list) {
  // Unused slots count too: 5 elements in a list of capacity 8 count as 8. What the elements
  // themselves own on the heap is left to the caller to add.
  return list.capacity() * sizeof(T);
}

template <class Kind>
std::size_t bytes_of(const NameOfKind<Kind>& name) {
  return bytes_of(name.name);
}

}  // namespace

std::size_t heap_bytes(const std::vector<Comment>& comments) {
  std::size_t bytes = own_bytes(comments);
  for (const Comment& comment : comments) bytes += bytes_of(comment.value);
  return bytes;
}

std::size_t heap_bytes(const std::vector<ErrorRecord>& errors) {
  std::size_t bytes = own_bytes(errors);
  for (const ErrorRecord& error : errors) {
    // Adds the slots of the label list only; the messages inside the labels follow in the inner
    // loop.
    bytes += bytes_of(error.message) + bytes_of(error.help_message) + bytes_of(error.codeframe) +
             own_bytes(error.labels);
    for (const ErrorLabel& label : error.labels) bytes += bytes_of(label.message);
  }
  return bytes;
}

std::size_t heap_bytes(const EcmaScriptModule& module) {
  // Dynamic imports and import metas hold nothing but numbers, so their slots are their whole
  // cost. Static imports and exports own strings and inner lists, which the loops below add.
  std::size_t bytes = own_bytes(module.static_imports) + own_bytes(module.static_exports) +
                      own_bytes(module.dynamic_imports) + own_bytes(module.import_metas);
  for (const StaticImport& import : module.static_imports) {
    bytes += bytes_of(import.module_request.value) + own_bytes(import.entries);
    for (const StaticImportEntry& entry : import.entries) {
      bytes += bytes_of(entry.import_name) + bytes_of(entry.local_name.value);
    }
  }
  for (const StaticExport& exported : module.static_exports) {
    bytes += own_bytes(exported.entries);
    for (const StaticExportEntry& entry : exported.entries) {
      if (entry.module_request) bytes += bytes_of(entry.module_request->value);
      bytes +=
          bytes_of(entry.import_name) + bytes_of(entry.export_name) + bytes_of(entry.local_name);
    }
  }
  return bytes;
}

}  // namespace zyf::napi
