// file_layer_test.cpp - the operating system's file layer, for real: in the
// native build the POSIX one, in the Windows build the Win32 one under Wine,
// in a Hungarian locale so that names with accented letters are checked too,
// and again in English, Russian and Japanese ones: the names are code page
// 1250 whatever the PC's own ANSI code page is.
#include "file_layer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "sign_in.h"
#include "subject_file.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "code_page_1250.h"
#else
#include <unistd.h>
#endif

namespace kelora {
namespace {

namespace fs = std::filesystem;

// This process's id: the same tests may run at once in other processes (the
// Windows build's locale runs share one temporary folder).
unsigned long ProcessId() {
#ifdef _WIN32
  return GetCurrentProcessId();
#else
  return static_cast<unsigned long>(getpid());
#endif
}

// Each test works in a fresh folder of its own that is its working directory.
class FileLayerTest : public ::testing::Test {
 protected:
  fs::path previous;
  fs::path folder;

  void SetUp() override {
    previous = fs::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = fs::temp_directory_path() /
             (std::string("kelora-files-") + info->name() + "-" +
              std::to_string(ProcessId()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::current_path(folder);
  }
  void TearDown() override {
    fs::current_path(previous);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  static std::string Slurp(const fs::path& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Put(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
  }
};

TEST_F(FileLayerTest, AppendCreatesNewFile) {
  FileLayer& files = SystemFileLayer();
  OpenResult opened = files.OpenForAppend("Kelora_new");
  ASSERT_NE(opened.file, nullptr) << opened.error;
  EXPECT_TRUE(opened.file->Write("ab"));
  EXPECT_TRUE(opened.file->Write("cd\r\n"));
  // Unbuffered: every piece is on disk before the file is closed.
  EXPECT_EQ(Slurp("Kelora_new"), "abcd\r\n");
  EXPECT_TRUE(opened.file->Close());
}

TEST_F(FileLayerTest, AppendKeepsEarlierBytes) {
  Put("Kelora_old", "earlier\r\nTrial   3 1,r ");
  OpenResult opened = SystemFileLayer().OpenForAppend("Kelora_old");
  ASSERT_NE(opened.file, nullptr) << opened.error;
  EXPECT_TRUE(opened.file->Write("\r\nnext"));
  EXPECT_TRUE(opened.file->Close());
  EXPECT_EQ(Slurp("Kelora_old"), "earlier\r\nTrial   3 1,r \r\nnext");
}

TEST_F(FileLayerTest, OpenFailureTellsWhy) {
  OpenResult opened =
      SystemFileLayer().OpenForAppend("no-such-folder/Kelora_x");
  EXPECT_EQ(opened.file, nullptr);
  EXPECT_FALSE(opened.error.empty());
}

#ifdef _WIN32
std::wstring MessageIn(DWORD code, LANGID language) {
  wchar_t text[512] = {};
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, language, text, 512, nullptr);
  std::wstring trimmed(text, length);
  while (!trimmed.empty() && std::wstring_view(L"\r\n .").find(
                                 trimmed.back()) != std::wstring::npos) {
    trimmed.pop_back();
  }
  return trimmed;
}

// The system's text for an error code, as the layer quotes it: without the
// line end and the closing full stop; in the user's language, or in English
// where code page 1250 cannot write that language (Russian, Japanese).
std::wstring SystemText(DWORD code) {
  const std::wstring text = MessageIn(code, 0);
  if (NarrowTo1250(text).unmappable.empty()) return text;
  return MessageIn(code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
}
#endif

// One writer at a time: a second opening (another kelora.exe signed in with
// the same name) is refused with a reason while the first keeps the file,
// and nothing it could write lands in the record. Reading stays possible.
TEST_F(FileLayerTest, SecondWriterIsRefusedReadersAreNot) {
  FileLayer& files = SystemFileLayer();
  OpenResult first = files.OpenForAppend("Kelora_shared");
  ASSERT_NE(first.file, nullptr) << first.error;
  ASSERT_TRUE(first.file->Write("Trial   1 1,r "));

  OpenResult second = files.OpenForAppend("Kelora_shared");
  EXPECT_EQ(second.file, nullptr);
#ifdef _WIN32
  EXPECT_EQ(WideFrom1250(second.error), SystemText(ERROR_SHARING_VIOLATION));
#else
  EXPECT_FALSE(second.error.empty());
#endif
  EXPECT_EQ(Slurp("Kelora_shared"), "Trial   1 1,r ");

  ASSERT_TRUE(first.file->Write("l 1    3650\r\n"));
  EXPECT_TRUE(first.file->Flush());
  EXPECT_EQ(Slurp("Kelora_shared"), "Trial   1 1,r l 1    3650\r\n");
  EXPECT_TRUE(first.file->Close());

  // Once the first has closed it, the next examination may append.
  OpenResult next = files.OpenForAppend("Kelora_shared");
  ASSERT_NE(next.file, nullptr) << next.error;
  EXPECT_TRUE(next.file->Write("\r\n"));
  EXPECT_TRUE(next.file->Close());
  EXPECT_EQ(Slurp("Kelora_shared"), "Trial   1 1,r l 1    3650\r\n\r\n");
}

// A folder in the result file's place cannot be opened, and cannot be created
// either because it exists: the reason told is the opening's, not "exists".
TEST_F(FileLayerTest, OpenFailureOfAFolderTellsTheOpeningsReason) {
  fs::create_directory("Kelora_folder");
  OpenResult opened = SystemFileLayer().OpenForAppend("Kelora_folder");
  EXPECT_EQ(opened.file, nullptr);
#ifdef _WIN32
  EXPECT_EQ(WideFrom1250(opened.error), SystemText(ERROR_ACCESS_DENIED));
#else
  EXPECT_EQ(opened.error, std::strerror(EISDIR));
#endif
}

TEST_F(FileLayerTest, ReadPrefixAndRewrite) {
  FileLayer& files = SystemFileLayer();
  EXPECT_EQ(files.ReadPrefix("aa.cfg", 50), "");
  Put("aa.cfg", std::string(70, 'x'));
  EXPECT_EQ(files.ReadPrefix("aa.cfg", 50), std::string(50, 'x'));
  EXPECT_TRUE(files.Rewrite("aa.cfg", "Lab2"));
  EXPECT_EQ(Slurp("aa.cfg"), "Lab2");
  EXPECT_TRUE(files.Rewrite("aa.cfg", ""));
  EXPECT_EQ(Slurp("aa.cfg"), "");
  EXPECT_EQ(ReadExperimenterName(files).text, "");
}

TEST_F(FileLayerTest, LocalTimeIsPlausible) {
  const LocalTime now = SystemFileLayer().Now();
  EXPECT_GE(now.year, 2020);
  EXPECT_TRUE(now.month >= 1 && now.month <= 12);
  EXPECT_TRUE(now.day >= 1 && now.day <= 31);
  EXPECT_LE(now.hour, 23);
  EXPECT_LE(now.minute, 59);
  EXPECT_LE(now.second, 60);
}

// A participant name in code page 1250 ("Kovács Ödön", "Bőrű") names the
// file with exactly those letters, in any locale; the header line carries the
// same bytes.
TEST_F(FileLayerTest, HungarianParticipantNames) {
  struct Case {
    const char* cp1250;
    const wchar_t* wide;
  };
  const Case cases[] = {
      {"Kov\xE1"
       "cs \xD6"
       "d\xF6n",
       L"Kelora_Kov\u00E1cs \u00D6d\u00F6n"},
      {"B\xF5r\xFB", L"Kelora_B\u0151r\u0171"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cp1250);
    SubjectFile subject(SystemFileLayer());
    ASSERT_TRUE(subject.Open(SubjectFileName(c.cp1250))) << subject.error();
    subject.WriteExaminationHeader(c.cp1250, "Lab2");
    EXPECT_TRUE(subject.Close());
    EXPECT_FALSE(subject.write_failed());
#ifdef _WIN32
    // The name the file system holds, in UTF-16: proof that the bytes were
    // taken as code page 1250, not as the ANSI code page.
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(c.wide, &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE) << "ANSI code page " << GetACP();
    FindClose(search);
    EXPECT_EQ(std::wstring(found.cFileName), std::wstring(c.wide));
    const fs::path written(c.wide);
#else
    const fs::path written(SubjectFileName(c.cp1250));
#endif
    EXPECT_EQ(Slurp(written),
              std::string("\r\nKelora - Acq. Equiv.\r\nSubject ID: ") +
                  c.cp1250 + "\r\nExperimenter: Lab2\r\n");
  }
}

// A participant name of an examination in another language, in any script,
// names the file with exactly those characters, in any locale, and a second
// examination finds the same file and appends to it.
TEST_F(FileLayerTest, ParticipantNamesInAnyScript) {
  struct Case {
    const char* utf8;
    const wchar_t* wide;
  };
  const Case cases[] = {
      {"S\xC3\xB8ren \xC3\x98"
       "deg\xC3\xA5rd",
       L"Kelora_S\u00F8ren \u00D8deg\u00E5rd"},
      {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD "
       "\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE"
       "\xD0\xB2",
       L"Kelora_\u0418\u0432\u0430\u043D \u041F\u0435\u0442\u0440\u043E\u0432"},
      {"\xD8\xA3\xD8\xAD\xD9\x85\xD8\xAF", L"Kelora_\u0623\u062D\u0645\u062F"},
      {"\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7 \xF0\x9F\x98\x80",
       L"Kelora_\u0395\u03BB\u03AD\u03BD\u03B7 \U0001F600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    std::string expected;
    for (int examination = 0; examination < 2; ++examination) {
      SubjectFile subject(SystemFileLayer());
      const SignInResult result =
          SignIn(subject, SystemFileLayer(), "en", c.utf8, "Lab2");
      ASSERT_TRUE(result.opened) << result.error;
      EXPECT_EQ(result.file_name, std::string("Kelora_") + c.utf8);
      EXPECT_TRUE(subject.Close());
      EXPECT_FALSE(subject.write_failed());
      expected += std::string("\r\nKelora - Acq. Equiv. (en, UTF-8)\r\n") +
                  "Subject ID: " + c.utf8 + "\r\nExperimenter: Lab2\r\n";
    }
#ifdef _WIN32
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(c.wide, &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE) << "ANSI code page " << GetACP();
    FindClose(search);
    EXPECT_EQ(std::wstring(found.cFileName), std::wstring(c.wide));
    const fs::path written(c.wide);
#else
    const fs::path written(std::string("Kelora_") + c.utf8);
#endif
    EXPECT_EQ(Slurp(written), expected);
    EXPECT_EQ(Slurp("aa.cfg"), "\xEF\xBB\xBFLab2");
  }
}

}  // namespace
}  // namespace kelora
