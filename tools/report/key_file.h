// key_file.h - the key of a shared dataset, which the lab keeps: the code
// that stands for each participant's and experimenter's name. A name keeps
// its code from one export to the next; a new name gets the next free code
// of its kind. A participant and an experimenter of one name are two people
// of the key (or one person in two roles), with a code each.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelora::report {

enum class NameRole { Participant, Experimenter };

class NameKey {
 public:
  // Reads a key file's text: the header "name,code,role" (or with ; or
  // tab), then one row per name and role, UTF-8, a byte-order mark
  // allowed; an empty text is an empty key. The role is participant or
  // experimenter. A row without one, as every row of a key with the header
  // "name,code" that kelora-report 1.2.0 wrote, takes it from its code's
  // letter: K for a participant, E for an experimenter. Empty, with error
  // "LINE: reason", when it is no UTF-8, a row lacks its name or code, its
  // role is none of the two or cannot be told, a name has two codes in one
  // role or a code two names.
  static std::optional<NameKey> Read(std::string_view text, std::string& error);

  // The code of the name in the role, which gets the next free one of the
  // role when it has none yet: K001, K002, ... for a participant, E01, E02,
  // ... for an experimenter. An empty name stands for nobody and stays
  // empty.
  std::string CodeFor(const std::string& name, NameRole role);

  // The key as a CSV text: a UTF-8 byte-order mark, the header
  // "name,code,role", then the names in the order in which they got their
  // codes, CR LF line ends.
  std::string Text() const;

  // The number of codes given since the key was read.
  std::size_t added() const { return added_; }

 private:
  struct Entry {
    std::string name;
    std::string code;
    NameRole role;
  };
  void Add(Entry entry);

  std::vector<Entry> entries_;
  std::map<std::pair<NameRole, std::string>, std::size_t, std::less<>> by_name_;
  std::map<std::string, std::size_t, std::less<>> by_code_;
  std::size_t added_ = 0;
};

// Orders codes as people count them: K2 before K10, K999 before K1000.
bool CodeBefore(std::string_view a, std::string_view b);

}  // namespace kelora::report
