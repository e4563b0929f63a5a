// trial_engine_test.cpp - the engine's rules, driven through a recording
// host: phases, criterion, block renewal, the test phase, feedback and the
// reaction times written.
#include "trial_engine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fake_file_layer.h"

namespace kelora {
namespace {

using testing::FakeFileLayer;

// Records every request, each with the number of file writes made before it,
// so that the order of screen effects and file pieces can be checked.
class RecordingHost final : public EngineHost {
 public:
  explicit RecordingHost(FakeFileLayer& files) : files_(files) {}

  struct Event {
    std::string what;
    std::size_t writes_before;
  };
  std::vector<Event> events;
  std::vector<StatusFields> status;
  bool ended = false;
  TrialEngine* engine = nullptr;  // to look at its state during a screen
  bool feedback_during_notice = true;
  // What a screen's nested loop may deliver to the engine meanwhile: keys
  // sent to the window behind it, and that key's feedback timer.
  bool answers_during_screen = false;
  bool accepted_during_screen = false;
  std::size_t writes_during_screen = 0;
  // The experiment window is closed while this screen is up.
  std::optional<InfoScreen> close_during;

  void ShowStatusFields(const StatusFields& fields) override {
    status.push_back(fields);
    Add("status");
  }
  void ShowFeedbackImage(FeedbackImage image) override {
    Add(image == FeedbackImage::CorrectImage ? "correct-image"
        : image == FeedbackImage::WrongImage ? "wrong-image"
                                             : "blank-image");
  }
  bool ShowInfoScreen(InfoScreen screen) override {
    if (screen == InfoScreen::FeedbackOffNotice && engine != nullptr) {
      feedback_during_notice = engine->feedback();
      EXPECT_FALSE(engine->answered());
      EXPECT_EQ(engine->TakePendingSound(1), nullptr);
    }
    if (answers_during_screen && engine != nullptr) {
      const std::size_t writes = files_.writes.size();
      for (Side side : {Side::Left, Side::Right}) {
        accepted_during_screen |= engine->Respond(side, 3650);
        engine->FeedbackElapsed();
      }
      writes_during_screen += files_.writes.size() - writes;
    }
    Add(screen == InfoScreen::Farewell ? "farewell" : "notice");
    return close_during != screen;
  }
  void EndExamination() override {
    ended = true;
    Add("end");
  }

 private:
  void Add(std::string what) {
    events.push_back({std::move(what), files_.writes.size()});
  }
  FakeFileLayer& files_;
};

class EngineTest : public ::testing::Test {
 protected:
  static constexpr const char* kFile = "Kelora_T";

  FakeFileLayer files;
  SubjectFile subject{files};
  ShiftRandom random;
  SoundAssignment assignment;
  RecordingHost host{files};
  TrialEngine engine{host, subject, random, assignment};
  std::uint32_t tick = 5000;

  void Begin(std::uint16_t seed = 0x1234) {
    ASSERT_TRUE(subject.Open(kFile));
    random.SeedRandom(seed);
    ShuffleSoundPairs(random, assignment);
    host.engine = &engine;
    engine.BeginExamination();
  }

  // One whole trial as the window runs it: paint (onset), key, interval.
  void Answer(bool correct, std::uint32_t rt = 500) {
    ASSERT_FALSE(host.ended);
    ASSERT_NE(engine.TakePendingSound(tick), nullptr);
    tick += rt;
    const Side target = engine.state().target_side;
    const Side other = target == Side::Left ? Side::Right : Side::Left;
    ASSERT_TRUE(engine.Respond(correct ? target : other, tick));
    tick += 1000;
    engine.FeedbackElapsed();
  }
  void Answers(const std::string& pattern) {
    for (char c : pattern) Answer(c == 'c');
  }

  const std::string& Bytes() { return files.files[kFile]; }

  // The trial lines (and headers) written since the last phase header.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    std::string current;
    for (char c : Bytes()) {
      current += c;
      if (c == '\n') {
        lines.push_back(current);
        current.clear();
      }
    }
    if (!current.empty()) lines.push_back(current);
    return lines;
  }

  std::size_t CountLinesStarting(const std::string& prefix) {
    std::size_t n = 0;
    for (const std::string& line : Lines()) {
      if (line.rfind(prefix, 0) == 0) ++n;
    }
    return n;
  }

  // The generator state expected after the pair shuffle and these block
  // shuffles (by phase index), computed independently of the engine.
  std::uint16_t StateAfterShuffles(std::uint16_t seed,
                                   std::vector<std::uint32_t> phases) {
    ShiftRandom r;
    r.SeedRandom(seed);
    SoundAssignment a;
    ShuffleSoundPairs(r, a);
    WorkingBlock block{};
    std::uint32_t position = 0;
    for (std::uint32_t p : phases) ShuffleBlock(r, PhaseAt(p), block, position);
    return r.state();
  }
};

TEST_F(EngineTest, FirstTrialOfTheExamination) {
  Begin();
  ASSERT_EQ(host.status.size(), 1u);
  const StatusFields& f = host.status[0];
  EXPECT_EQ(f.part[0].view(), "1.f\xE1zis");
  EXPECT_EQ(f.part[1].view(), " 4-szorz\xF3sz\xE1m");
  EXPECT_EQ(f.part[2].view(), "Trial   1 ");
  EXPECT_EQ(f.part[3].view(), "1,r ");
  EXPECT_EQ(f.part[4].view(), " 0-\xF6sszj\xF3v\xE1lasz");
  // Date block (28 + 4 x 5), phase 1 header, then the status bar, then the
  // trial opening.
  EXPECT_EQ(files.WriteSizes(),
            (std::vector<std::size_t>{28, 5, 5, 5, 5, 21, 14}));
  EXPECT_EQ(host.events.back().writes_before, 6u);
  EXPECT_EQ(
      Bytes().substr(28),
      "5,6\r\n8,7\r\n2,1\r\n3,4\r\n----- PHASE 1 -----\r\nTrial   1 1,r ");
  // Stimulus 1 plays the first member of pair 0: sound 5.
  EXPECT_STREQ(engine.TakePendingSound(tick), "5.wav");
  EXPECT_EQ(engine.TakePendingSound(tick), nullptr);  // handed out once
}

TEST_F(EngineTest, CriterionAtBlockEndStartsNextPhaseWithoutReshuffle) {
  Begin();
  Answers("cccc");
  EXPECT_EQ(engine.state().phase_index, 1u);
  EXPECT_EQ(CountLinesStarting("----- PHASE 2 -----"), 1u);
  EXPECT_EQ(random.state(), StateAfterShuffles(0x1234, {0, 1}));
  EXPECT_EQ(host.status.back().part[2].view(), "Trial   1 ");
  EXPECT_EQ(host.status.back().part[4].view(), " 0-\xF6sszj\xF3v\xE1lasz");
}

TEST_F(EngineTest, WrongAnswerAtBlockEndRenewsTheBlock) {
  Begin();
  Answers("cccw");
  EXPECT_EQ(engine.state().phase_index, 0u);
  EXPECT_EQ(engine.state().position_in_block, 0u);
  EXPECT_EQ(random.state(), StateAfterShuffles(0x1234, {0, 0}));
  EXPECT_EQ(host.status.back().part[2].view(), "Trial   5 ");
  Answers("cccc");
  EXPECT_EQ(engine.state().phase_index, 1u);
}

// Phase 2: correct, wrong, correct, correct ends the first block with a run
// of 2; the block is shuffled anew, and the run goes on across the boundary.
TEST_F(EngineTest, CriterionMetAcrossBlockBoundary) {
  Begin();
  Answers("cccc");
  Answers("cwcc");
  EXPECT_EQ(engine.state().phase_index, 1u);
  EXPECT_EQ(engine.state().consecutive_correct, 2u);
  EXPECT_EQ(random.state(), StateAfterShuffles(0x1234, {0, 1, 1}));
  Answers("c");
  EXPECT_EQ(engine.state().phase_index, 1u);
  Answers("c");
  EXPECT_EQ(engine.state().phase_index, 2u);  // after the 2nd of the new block
  EXPECT_EQ(random.state(), StateAfterShuffles(0x1234, {0, 1, 1, 2}));
  // Phase 3 (N = 6): a wrong first answer, then six correct: the seventh
  // answer, first of the second block, passes the phase.
  Answers("wccccc");
  EXPECT_EQ(engine.state().phase_index, 2u);
  Answers("c");
  EXPECT_EQ(engine.state().phase_index, 3u);
  EXPECT_EQ(random.state(), StateAfterShuffles(0x1234, {0, 1, 1, 2, 2, 3}));
}

TEST_F(EngineTest, TrialNumbersRunOnWithinPhaseAndRestart) {
  Begin();
  Answers("wwwwwwcccc");  // phase 1 takes ten answers (four in a row at 7-10)
  EXPECT_EQ(engine.state().phase_index, 1u);
  const std::vector<std::string> lines = Lines();
  // 2 date lines, 4 pair lines, header, 10 trials, phase 2 header, open line.
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[7].substr(0, 9), "Trial   1");
  EXPECT_EQ(lines[16].substr(0, 9), "Trial  10");
  EXPECT_EQ(lines[17], "----- PHASE 2 -----\r\n");
  EXPECT_EQ(lines[18].substr(0, 9), "Trial   1");
  EXPECT_EQ(lines[18].size(), 14u);
}

TEST_F(EngineTest, TestPhaseRunsExactly48AnswersWithReshufflesAt16And32) {
  Begin();
  Answers(
      "cccc"
      "cccc"
      "cccccc"
      "cccccccc"
      "cccccccccc"
      "cccccccccccc");
  ASSERT_EQ(engine.state().phase_index, 6u);
  EXPECT_FALSE(engine.feedback());
  const std::uint16_t before = random.state();
  Answers(std::string(16, 'c'));
  EXPECT_EQ(random.state(),
            StateAfterShuffles(0x1234, {0, 1, 2, 3, 4, 5, 6, 6}));
  EXPECT_NE(random.state(), before);
  Answers(std::string(31, 'w'));
  EXPECT_EQ(random.state(),
            StateAfterShuffles(0x1234, {0, 1, 2, 3, 4, 5, 6, 6, 6}));
  EXPECT_FALSE(host.ended);
  const std::uint16_t before_last = random.state();
  Answer(true);  // the 48th
  EXPECT_TRUE(host.ended);
  EXPECT_EQ(random.state(), before_last);  // no renewal after the 48th
  ASSERT_GE(host.events.size(), 3u);
  EXPECT_EQ(host.events[host.events.size() - 3].what, "blank-image");
  EXPECT_EQ(host.events[host.events.size() - 2].what, "farewell");
  EXPECT_EQ(host.events.back().what, "end");
  // Nothing written after the 48th trial line.
  const std::vector<std::string> lines = Lines();
  EXPECT_EQ(lines.back().substr(0, 9), "Trial  48");
  EXPECT_EQ(lines.back().size(), 27u);
  EXPECT_EQ(CountLinesStarting("Trial"), 4u + 4 + 6 + 8 + 10 + 12 + 48);
  // 12 of the 48 test trials are test items, with a lower-case target.
  std::size_t test_items = 0;
  for (const std::string& line : lines) {
    if (line.size() == 27 && line[18] == '*') {
      ++test_items;
      EXPECT_TRUE(line.substr(10, 3) == "8,r" || line.substr(10, 3) == "6,l")
          << line;
    }
  }
  EXPECT_EQ(test_items, 12u);
}

TEST_F(EngineTest, AllCorrectTestPhaseGoesOnTo48) {
  Begin();
  Answers(std::string(4 + 4 + 6 + 8 + 10 + 12 + 47, 'c'));
  EXPECT_FALSE(host.ended);
  EXPECT_EQ(engine.state().consecutive_correct, 47u);
  Answer(true);
  EXPECT_TRUE(host.ended);
}

TEST_F(EngineTest, EndOfPhase6OrderOfEffects) {
  Begin();
  Answers(std::string(4 + 4 + 6 + 8 + 10 + 11, 'c'));
  const std::size_t first = host.events.size();
  const std::size_t writes = files.writes.size();
  Answer(true);  // the 12th correct answer of phase 6
  std::vector<std::string> what;
  for (std::size_t k = first; k < host.events.size(); ++k) {
    what.push_back(host.events[k].what);
  }
  EXPECT_EQ(what, (std::vector<std::string>{"correct-image", "blank-image",
                                            "notice", "status"}));
  EXPECT_TRUE(host.feedback_during_notice);  // switched off after the notice
  EXPECT_FALSE(engine.feedback());
  // The notice comes before the test header; the status bar of the first
  // test trial after it, then its opening.
  EXPECT_EQ(host.events[first + 2].writes_before, writes + 1);
  EXPECT_EQ(files.writes[writes + 1].bytes, "----- PHASE 7 = TEST -----\r\n");
  EXPECT_EQ(host.events[first + 3].writes_before, writes + 2);
  EXPECT_EQ(files.writes[writes + 2].bytes.size(), 14u);
  // From now on every answer shows the blank picture.
  const std::size_t test_first = host.events.size();
  Answers("cw");
  for (std::size_t k = test_first; k < host.events.size(); ++k) {
    EXPECT_NE(host.events[k].what, "correct-image");
    EXPECT_NE(host.events[k].what, "wrong-image");
  }
}

TEST_F(EngineTest, AnswerDuringFeedbackIsIgnored) {
  Begin();
  engine.TakePendingSound(tick);
  ASSERT_TRUE(engine.Respond(Side::Right, tick + 400));
  const std::string bytes = Bytes();
  const ExaminationState state = engine.state();
  EXPECT_FALSE(engine.Respond(Side::Left, tick + 600));
  EXPECT_EQ(Bytes(), bytes);
  EXPECT_EQ(engine.state().consecutive_correct, state.consecutive_correct);
  EXPECT_EQ(engine.state().answers_in_phase, state.answers_in_phase);
  EXPECT_EQ(engine.chosen_side(), Side::Right);
  EXPECT_TRUE(engine.correct());
  EXPECT_TRUE(engine.answered());
}

// A key handled before the trial's paint (a held key's repeat, a key queued
// behind the feedback interval) would answer a sound not yet heard: it is
// dropped, and the answer after the sound is timed from its own onset.
TEST_F(EngineTest, AnswerBeforeTheSoundIsIgnored) {
  Begin();
  ASSERT_NE(engine.TakePendingSound(10000), nullptr);
  ASSERT_TRUE(engine.Respond(Side::Right, 10600));
  engine.FeedbackElapsed();
  const std::string bytes = Bytes();
  EXPECT_FALSE(engine.Respond(Side::Right, 11700));  // no paint in between
  EXPECT_EQ(Bytes(), bytes);
  EXPECT_FALSE(engine.answered());
  EXPECT_EQ(engine.state().answers_in_phase, 1u);
  ASSERT_NE(engine.TakePendingSound(11800), nullptr);
  ASSERT_TRUE(engine.Respond(Side::Right, 12250));
  EXPECT_EQ(Bytes().substr(Bytes().size() - 13), "r 1     450\r\n");
}

// A timer that fires with no answer being fed back changes nothing.
TEST_F(EngineTest, FeedbackElapsedWithoutAnAnswerIsIgnored) {
  Begin();
  const std::string bytes = Bytes();
  engine.FeedbackElapsed();
  ASSERT_NE(engine.TakePendingSound(tick), nullptr);
  engine.FeedbackElapsed();
  EXPECT_EQ(Bytes(), bytes);
  EXPECT_EQ(engine.state().position_in_block, 0u);
  ASSERT_TRUE(engine.Respond(engine.state().target_side, tick + 300));
  EXPECT_EQ(Lines().size(), 8u);  // date, pairs, header and the one trial
}

// The answers before the one whose feedback interval ends in the notice,
// and in the farewell.
const std::string kToTheNotice(4 + 4 + 6 + 8 + 10 + 11, 'c');
const std::string kToTheFarewell = kToTheNotice + std::string(48, 'c');

struct ScreenCase {
  const char* name;
  InfoScreen screen;
  const std::string* answers_before;
};

class EngineScreenTest : public EngineTest,
                         public ::testing::WithParamInterface<ScreenCase> {
 protected:
  bool notice() const {
    return GetParam().screen == InfoScreen::FeedbackOffNotice;
  }
};

INSTANTIATE_TEST_SUITE_P(
    Screens, EngineScreenTest,
    ::testing::Values(
        ScreenCase{"notice", InfoScreen::FeedbackOffNotice, &kToTheNotice},
        ScreenCase{"farewell", InfoScreen::Farewell, &kToTheFarewell}),
    [](const auto& info) { return std::string(info.param.name); });

// Keys that reach the engine while the notice or the farewell is up (the
// participant switched to the experiment window) are not answers: nothing is
// written and the examination goes on as if they had not come.
TEST_P(EngineScreenTest, ScreensTakeNoAnswer) {
  Begin();
  host.answers_during_screen = true;
  Answers(*GetParam().answers_before);
  const std::size_t writes = files.writes.size();
  Answer(true);
  EXPECT_FALSE(host.accepted_during_screen);
  EXPECT_EQ(host.writes_during_screen, 0u);
  ASSERT_GE(files.writes.size(), writes + 1);
  EXPECT_EQ(files.writes[writes].bytes.size(), 13u);  // the answer's record
  if (notice()) {
    // The test phase then starts as usual: its header, its first trial.
    ASSERT_EQ(files.writes.size(), writes + 3);
    EXPECT_EQ(files.writes[writes + 1].bytes, "----- PHASE 7 = TEST -----\r\n");
    EXPECT_EQ(files.writes[writes + 2].bytes.size(), 14u);
    EXPECT_FALSE(host.ended);
  } else {
    EXPECT_EQ(files.writes.size(), writes + 1);
    EXPECT_TRUE(host.ended);
  }
}

// The experiment window closed while a screen is up: the examination is
// over, nothing more is written, the window is not asked to close again and
// the engine takes no further call.
TEST_P(EngineScreenTest, ClosedDuringAScreenEndsTheExamination) {
  Begin();
  host.close_during = GetParam().screen;
  Answers(*GetParam().answers_before);
  const std::size_t writes = files.writes.size();
  Answer(true);
  EXPECT_EQ(files.writes.size(), writes + 1);  // only the answer's record
  EXPECT_EQ(host.events.back().what, notice() ? "notice" : "farewell");
  EXPECT_FALSE(host.ended);
  const std::string bytes = Bytes();
  EXPECT_EQ(engine.TakePendingSound(tick), nullptr);
  EXPECT_FALSE(engine.Respond(Side::Left, tick));
  engine.FeedbackElapsed();
  EXPECT_EQ(Bytes(), bytes);
  EXPECT_EQ(host.events.back().what, notice() ? "notice" : "farewell");
}

// The flush that follows an answer comes after its response record.
TEST_F(EngineTest, FlushRecordPutsTheAnswerOnDisk) {
  Begin();
  ASSERT_NE(engine.TakePendingSound(tick), nullptr);
  ASSERT_TRUE(engine.Respond(Side::Right, tick + 500));
  engine.FlushRecord();
  ASSERT_EQ(files.flushes.size(), 1u);
  EXPECT_EQ(files.flushes[0], files.writes.size());
  EXPECT_EQ(files.writes.back().bytes.size(), 13u);
  EXPECT_FALSE(subject.write_failed());
}

TEST_F(EngineTest, ReactionTimeAcrossTickWrap) {
  Begin();
  ASSERT_NE(engine.TakePendingSound(0xFFFFFFFFu - 295), nullptr);
  ASSERT_TRUE(engine.Respond(Side::Right, 704));
  EXPECT_EQ(Bytes().substr(Bytes().size() - 7), " 1000\r\n");
}

}  // namespace
}  // namespace kelora
