// fake_file_layer.h - an in-memory file layer for the core's tests: keeps
// every file's bytes, records each write as its own piece, can make a chosen
// write fail, and has a fixed clock.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "file_layer.h"

namespace kelora::testing {

class FakeFileLayer final : public FileLayer {
 public:
  struct Piece {
    std::string file;
    std::string bytes;
  };

  std::map<std::string, std::string> files;
  std::vector<Piece> writes;            // every append write, in order
  std::vector<std::string> unopenable;  // names OpenForAppend refuses
  int fail_write_number = -1;           // 0-based index into writes that fails
  std::vector<std::size_t> flushes;     // writes made before each flush
  bool fail_flush = false;              // every flush reports a failure
  LocalTime now{2024, 3, 7, 9, 5, 2};

  OpenResult OpenForAppend(const std::string& name) override {
    OpenResult result;
    for (const std::string& refused : unopenable) {
      if (refused == name) {
        result.error = "Access is denied";
        return result;
      }
    }
    files[name];  // open an existing file or create a new one
    result.file = std::make_unique<File>(*this, name);
    return result;
  }

  std::string ReadPrefix(const std::string& name,
                         std::size_t max_bytes) override {
    const auto it = files.find(name);
    if (it == files.end()) return {};
    return it->second.substr(0, max_bytes);
  }

  bool Rewrite(const std::string& name, std::string_view bytes) override {
    files[name] = std::string(bytes);
    return true;
  }

  LocalTime Now() override { return now; }

  // The sizes of all append writes, in order.
  std::vector<std::size_t> WriteSizes() const {
    std::vector<std::size_t> sizes;
    for (const Piece& piece : writes) sizes.push_back(piece.bytes.size());
    return sizes;
  }

 private:
  class File final : public AppendFile {
   public:
    File(FakeFileLayer& layer, std::string name)
        : layer_(layer), name_(std::move(name)) {}
    bool Write(std::string_view bytes) override {
      const int number = static_cast<int>(layer_.writes.size());
      layer_.writes.push_back({name_, std::string(bytes)});
      if (number == layer_.fail_write_number) return false;
      layer_.files[name_].append(bytes);
      return true;
    }
    bool Flush() override {
      layer_.flushes.push_back(layer_.writes.size());
      return !layer_.fail_flush;
    }
    bool Close() override { return true; }

   private:
    FakeFileLayer& layer_;
    std::string name_;
  };
};

}  // namespace kelora::testing
