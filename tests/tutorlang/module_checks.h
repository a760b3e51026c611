// Checks shared by the formula-module tests: which slots a speech call fills
// with which texts, and which 4-byte fields an ordering call writes with which
// values. Both compare the whole set, so a stray write anywhere in the tree
// fails the test.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/objects.h"
#include "host/module.h"
#include "host/speech.h"

namespace checks {

using host::Object;
using host::SlotFields;
using host::SlotName;
using host::SlotsOf;
using host::SlotSuffix;
using host::Tree;

// One speech slot and the clip list it must receive.
struct Spoken {
  const Object* object;
  std::u16string text;
  SlotName slot = SlotName::Own;
};

// One 4-byte field, at `offset` from `base` (an object or a host array), and
// the value it must hold.
struct Write {
  const void* base;
  std::size_t offset;
  std::int32_t value;
};

// The fields a call changed, as "label@offset=value", sorted.
std::vector<std::string> ChangedFields(const Tree& tree, const Tree::Snapshot& before);
// The expected fields in the same form.
std::vector<std::string> Describe(const Tree& tree, const std::vector<Write>& writes);

// Every test gets its own tree; no test may make the module call the host's
// entry 0 of a virtual table.
class ModuleTest : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_EQ(host::ForbiddenEntryCalls(), forbiddenCallsBefore_)
        << "the module called entry 0 of a host virtual table";
  }

  host::TutorLang& module() { return host::Module(); }

  // Runs both speech passes over `row` (the host's protocol) and checks that
  // exactly the `expected` slots were measured and filled with exactly those
  // texts, that the protocol held, that the filling pass left every other
  // slot alone (each gets a buffer and a positive length between the passes)
  // and that no other field changed except `positions` in the measuring pass.
  // Returns the result for further checks.
  host::SpeechResult ExpectSpeech(Object& row, const std::vector<Spoken>& expected,
                                  const std::vector<Write>& positions = {},
                                  const std::function<void()>& betweenPasses = {});

  // Runs `call` and checks that it changed exactly the `expected` fields to
  // exactly those values.
  void ExpectWrites(const std::function<void()>& call, const std::vector<Write>& expected);

  Tree tree;

 private:
  int forbiddenCallsBefore_ = host::ForbiddenEntryCalls();
};

}  // namespace checks
