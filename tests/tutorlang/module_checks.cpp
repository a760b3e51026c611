#include "tests/tutorlang/module_checks.h"

#include <algorithm>
#include <cstring>

namespace checks {

namespace {

std::string FieldText(const std::string& label, std::size_t offset, std::int32_t value) {
  return label + "@" + std::to_string(offset) + "=" + std::to_string(value);
}

std::vector<std::string> DescribeSpoken(const std::vector<Spoken>& expected) {
  std::vector<std::string> texts;
  for (const Spoken& spoken : expected) {
    texts.push_back(spoken.object->label() + SlotSuffix(spoken.slot) + "=" +
                    host::Narrow(spoken.text));
  }
  std::sort(texts.begin(), texts.end());
  return texts;
}

std::vector<std::string> DescribeChanges(const std::vector<host::Change>& changes) {
  std::vector<std::string> texts;
  for (const host::Change& change : changes) {
    texts.push_back(change.label + "@" + std::to_string(change.offset));
  }
  return texts;
}

std::vector<std::string> ChangeLocations(const Tree& tree, const std::vector<Write>& writes) {
  std::vector<std::string> texts;
  for (const Write& write : writes) {
    texts.push_back(tree.LabelAt(write.base) + "@" + std::to_string(write.offset));
  }
  std::sort(texts.begin(), texts.end());
  return texts;
}

// A slot that the measuring pass did not reach, given a buffer and a
// positive length all the same: the filling pass must leave it as it is
// (with the host's own length there, the module's guard against short
// lengths would hide a stray store).
struct Decoy {
  std::string where;
  std::vector<char16_t> buffer;
  Object* object;
  std::size_t textField;
  std::size_t lengthField;
};
constexpr std::int32_t kDecoyLength = 32;
constexpr char16_t kDecoyCanary = 0xA5A5;

std::vector<Decoy> InstallDecoys(const Tree& tree) {
  std::vector<Decoy> decoys;
  for (const auto& object : tree.objects()) {
    for (const SlotFields& slot : SlotsOf(*object)) {
      if (object->Int(slot.length) != host::kCanaryWord)
        continue;  // measured
      decoys.push_back({object->label() + SlotSuffix(slot.name),
                        std::vector<char16_t>(kDecoyLength, kDecoyCanary), object.get(), slot.text,
                        slot.length});
    }
  }
  // Pointers are handed out once the vector no longer moves.
  std::size_t next = 0;
  for (const auto& object : tree.objects()) {
    for (const SlotFields& slot : SlotsOf(*object)) {
      if (object->Int(slot.length) != host::kCanaryWord)
        continue;
      object->SetPointer(slot.text, decoys[next++].buffer.data());
      object->SetInt(slot.length, kDecoyLength);
    }
  }
  return decoys;
}

// Gives the decoys' fields their canaries back, so that a later speech call
// over the same tree sees them unmeasured again.
void RemoveDecoys(const std::vector<Decoy>& decoys) {
  for (const Decoy& decoy : decoys) {
    decoy.object->SetInt(decoy.textField, host::kCanaryWord);
    decoy.object->SetInt(decoy.lengthField, host::kCanaryWord);
  }
}

}  // namespace

std::vector<std::string> ChangedFields(const Tree& tree, const Tree::Snapshot& before) {
  const Tree::Snapshot after = tree.Take();
  std::vector<std::string> fields;
  for (const host::Change& change : tree.ChangesSince(before)) {
    std::int32_t value;
    std::memcpy(&value, after.memory.at(change.label).data() + change.offset, sizeof value);
    fields.push_back(FieldText(change.label, change.offset, value));
  }
  std::sort(fields.begin(), fields.end());
  return fields;
}

std::vector<std::string> Describe(const Tree& tree, const std::vector<Write>& writes) {
  std::vector<std::string> fields;
  for (const Write& write : writes) {
    const std::string label = tree.LabelAt(write.base);
    EXPECT_FALSE(label.empty()) << "an expected write names memory outside the tree";
    fields.push_back(FieldText(label, write.offset, write.value));
  }
  std::sort(fields.begin(), fields.end());
  return fields;
}

host::SpeechResult ModuleTest::ExpectSpeech(Object& row, const std::vector<Spoken>& expected,
                                            const std::vector<Write>& positions,
                                            const std::function<void()>& betweenPasses) {
  std::vector<Decoy> decoys;
  host::SpeechResult result = host::Speak(module(), tree, row, [&] {
    if (betweenPasses)
      betweenPasses();
    decoys = InstallDecoys(tree);
  });
  EXPECT_THAT(result.failures, ::testing::IsEmpty());
  for (const Decoy& decoy : decoys) {
    EXPECT_EQ(decoy.buffer, std::vector<char16_t>(kDecoyLength, kDecoyCanary))
        << decoy.where << ": the filling pass wrote into a slot that was not measured";
  }
  RemoveDecoys(decoys);
  EXPECT_THAT(result.All(), ::testing::ElementsAreArray(DescribeSpoken(expected)));

  // Outside the slots' length fields the measuring pass writes only the
  // positions it is expected to move; their values are checked too.
  EXPECT_THAT(DescribeChanges(result.measureChanges),
              ::testing::ElementsAreArray(ChangeLocations(tree, positions)));
  for (const Write& write : positions) {
    std::int32_t value;
    std::memcpy(&value, static_cast<const std::uint8_t*>(write.base) + write.offset, sizeof value);
    EXPECT_EQ(value, write.value) << tree.LabelAt(write.base) << "@" << write.offset;
  }
  // The filling pass writes only into the buffers, which the tree does not
  // hold; unless something between the passes undid a position, it changes
  // nothing of the tree.
  if (!betweenPasses) {
    EXPECT_THAT(DescribeChanges(result.fillChanges), ::testing::IsEmpty());
  }
  return result;
}

void ModuleTest::ExpectWrites(const std::function<void()>& call,
                              const std::vector<Write>& expected) {
  const Tree::Snapshot before = tree.Take();
  call();
  EXPECT_THAT(ChangedFields(tree, before), ::testing::ElementsAreArray(Describe(tree, expected)));
}

}  // namespace checks
