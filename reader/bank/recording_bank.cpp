#include "reader/bank/recording_bank.h"

#include "reader/bank/text_case.h"

namespace speak {

std::vector<std::vector<std::u16string>> CaseGroups(const std::vector<std::u16string>& names) {
  std::map<std::u16string, std::vector<std::u16string>> byCapitals;
  std::vector<std::u16string> order;
  for (const std::u16string& name : names) {
    std::vector<std::u16string>& group = byCapitals[UpperCase(name)];
    if (group.empty())
      order.push_back(UpperCase(name));
    group.push_back(name);
  }
  std::vector<std::vector<std::u16string>> groups;
  for (const std::u16string& capitals : order) {
    if (byCapitals[capitals].size() > 1)
      groups.push_back(byCapitals[capitals]);
  }
  return groups;
}

}  // namespace speak
