/*
 * Checks the text form of trigger actions, an event with a callback, a list of ids and a list of
 * parameters, as in "tap:(show,[a],[300|0])", with semicolons between actions. Fixed examples pin
 * down how odd input is read. Random actions must survive being written and read back, and damaged
 * text must settle into a form that no longer changes.
 */
#include "core/booksystem/triggeraction.h"

#include "platform/system/random.h"
#include "support/test.h"

namespace {

class ActionStrings : public AppTest {
 protected:
  ActionStrings() { source.pId = "me"; }

  std::string rewritten(std::string_view text) {
    return actionsToString(parseActions(&source, text));
  }

  static std::string word() {
    // The marks that part the fields are left out, since a word that held one would be split.
    // Brackets are allowed inside a word, and the last two bytes can be picked apart, which leaves
    // half a character.
    constexpr std::string_view kAllowed = "abZ09 _-.[]<>&\"\xc3\xa9";
    std::string made(gRandom->between(0, 5), ' ');
    for (char& c : made) c = gRandom->pick(kAllowed);
    return made;
  }

  static TriggerActions generate() {
    TriggerActions actions(gRandom->upTo(4));
    for (auto& action : actions) {
      action = std::make_shared<TriggerAction>(word(), Handle<SceneItem>(), word());
      std::generate_n(std::back_inserter(action->affected), gRandom->upTo(3), word);
      std::generate_n(std::back_inserter(action->params), gRandom->between(0, 3), word);
    }
    return actions;
  }

  SceneItem& source = gStage->attach<SceneItem>("image");
};

TEST_F(ActionStrings, ReadByTheirOddRules) {
  // A missing id list means the source item, while an empty one stays empty. Lists lose their
  // first and last character whatever it is, so "xay" gives "a" and a lone "a" gives nothing.
  const std::pair<const char*, const char*> cases[] = {
      {"tap:(show,[a],[300|0])", "tap:(show,[a],[300|0])"},
      {"tap:(show)", "tap:(show,[me])"},
      {"tap:(show,[a|b]);onLoad:(hide,[])", "tap:(show,[a|b]);onLoad:(hide,[])"},
      {" tap:junk( show,xay,[1],[ignored])junk", " tap:( show,[a],[1])"},
      {"tap:(show,[a:b]);nocolon;e:bare;tap:(hide);", "tap:(hide,[me])"},
      {"tap:((show,a)", "tap:(show,[])"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(rewritten(text), expected) << text;
  // The whole text is traced once for each piece that cannot be read. Here these are the id with a
  // colon, the piece without one, the bare word and the empty piece after the last semicolon.
  EXPECT_EQ(traced("Syntax Error in Trigger: tap:(show,[a:b]);nocolon;"), 4);
}

TEST_F(ActionStrings, ParametersWithoutIdsReadBackAsParameters) {
  const TriggerAction action{.event = "sequencer", .callback = "playFX", .params = {"ding", "2"}};
  const auto read =
      parseActions(nullptr, actionsToString({std::make_shared<TriggerAction>(action)}));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0]->params, action.params);
  // An id list is written even when there are no ids, or the parameters would be read in its
  // place. It comes back as one empty id.
  EXPECT_THAT(read[0]->affected, ElementsAre(""));
}

TEST_F(ActionStrings, WhatIsWrittenReadsBackTheSame) {
  for (int round = 0; round < 500; ++round) {
    const TriggerActions written = generate();
    const TriggerActions read = parseActions(&source, actionsToString(written));
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
      const auto fields = [](const auto& a) {
        return std::tie(a->event, a->callback, a->affected, a->params);
      };
      ASSERT_EQ(fields(read[i]), fields(written[i]));
    }
  }
}

TEST_F(ActionStrings, MangledOnesAreReadSafely) {
  // The length is given because the marks include a zero byte, where the text would otherwise end.
  constexpr std::string_view kMarks(";:,|()[]\0\xff", 10);
  for (int round = 0; round < 2000; ++round) {
    std::string text = actionsToString(generate());
    for (int i = gRandom->upTo(6); i > 0; --i) gRandom->pick(text) = gRandom->pick(kMarks);
    text.resize(gRandom->between(text.size() / 2, text.size()));
    // The first reading may drop or mend pieces, so only its result can be expected to stay the
    // same.
    const std::string once = rewritten(text);
    // An id that holds a parenthesis is outside the format, and cannot be written.
    if (std::ranges::count(once, '(') + std::ranges::count(once, ')') !=
        2 * std::ranges::count(once, ':'))
      continue;
    ASSERT_EQ(rewritten(once), once) << text;
  }
}

}  // namespace
