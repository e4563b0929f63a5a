// fake_file_layer.h - an in-memory file layer for the core's tests: keeps
// every file's bytes, records each write as its own piece, can make a chosen
// write fail, wholly or after its first bytes, and has a fixed clock.
#pragma once

#include <algorithm>
#include <functional>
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
  std::map<std::string, NameEncoding> encodings;  // of each name opened
  int fail_write_number = -1;  // 0-based index into writes that fails
  // When set: how many of a write's bytes the file takes, given the write's
  // 0-based number and its bytes (a full disk takes fewer, or none).
  std::function<std::size_t(std::size_t, std::string_view)> accept;
  // When set: called with the file's bytes after every append write.
  std::function<void(const std::string&)> after_write;
  std::vector<std::size_t> flushes;  // writes made before each flush
  bool fail_flush = false;           // every flush reports a failure
  LocalTime now{2024, 3, 7, 9, 5, 2};

  OpenResult OpenForAppend(const std::string& name,
                           NameEncoding encoding) override {
    OpenResult result;
    encodings[name] = encoding;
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
    std::size_t Write(std::string_view bytes) override {
      const std::size_t number = layer_.writes.size();
      layer_.writes.push_back({name_, std::string(bytes)});
      std::size_t taken = bytes.size();
      if (static_cast<int>(number) == layer_.fail_write_number) taken = 0;
      if (layer_.accept) {
        taken = std::min(taken, layer_.accept(number, bytes));
      }
      std::string& file = layer_.files[name_];
      file.append(bytes.substr(0, taken));
      if (layer_.after_write) layer_.after_write(file);
      return taken;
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
