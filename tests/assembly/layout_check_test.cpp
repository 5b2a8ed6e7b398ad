// Which layouts the assembly stage could never finish: the stage shows the parts four at a time
// in the layout's order and accepts a part only once a part it attaches onto is in place, so a
// part that never gets such a parent keeps its group on display for ever.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembly/LayoutCheck.h"
#include "assembly/ToyPartsAssembly.h"

namespace tf {
namespace {

using Ids = std::vector<int32_t>;

// A layout with the given parents per part (by index), the root and the order; the child lists
// are derived as the graph update derives them.
ToyPartsAssembly Layout(const std::vector<Ids>& parents, int32_t root, Ids order) {
  ToyPartsAssembly l;
  l.parts.resize(parents.size());
  for (size_t i = 0; i < parents.size(); ++i) {
    l.parts[i].parentIds = parents[i];
    for (int32_t p : parents[i])
      l.parts[static_cast<size_t>(p)].childsId.push_back(static_cast<int32_t>(i));
  }
  l.rootIdx = root;
  l.order = std::move(order);
  return l;
}

const std::vector<std::string> kNames = {"Base", "Body", "Wheel", "Head", "Hat", "Flag", "Horn"};

TEST(LayoutCheck, NamesEveryPartThatCouldNeverBeAttached) {
  struct Case {
    const char* what;
    ToyPartsAssembly layout;
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      {"a finished layout", Layout({{}, {0}, {1}, {1}, {3}}, 0, {1, 2, 3, 4}), {}},
      {"the wheel offered before its body, in the same group",
       Layout({{2}, {}, {1}}, 1, {0, 2}),
       {}},
      {"a second part without parents",
       Layout({{}, {0}, {}}, 0, {1, 2}),
       {"\"Wheel\" has no parents: only the root \"Base\" may have none, so it can never be "
        "attached"}},
      {"two parts that name only each other",
       Layout({{}, {0}, {3}, {2}}, 0, {1, 2, 3}),
       {"\"Wheel\" is joined to the root \"Base\" by no chain of parents, so it can never be "
        "attached",
        "\"Head\" is joined to the root \"Base\" by no chain of parents, so it can never be "
        "attached"}},
      {"a part whose parent comes in the next group",
       Layout({{}, {5}, {0}, {0}, {0}, {0}}, 0, {1, 2, 3, 4, 5}),
       {"\"Body\" in group 0 can never be attached: none of its parents \"Flag\" (group 1) is in "
        "place while its group is on display (groups of 4)"}},
      {"a part waiting on a same-group parent that waits on a later group",
       Layout({{}, {2}, {6}, {0}, {0}, {0}, {0}}, 0, {1, 2, 3, 4, 5, 6}),
       {"\"Body\" in group 0 can never be attached: none of its parents \"Wheel\" (group 0) is "
        "in place while its group is on display (groups of 4)",
        "\"Wheel\" in group 0 can never be attached: none of its parents \"Horn\" (group 1) is in "
        "place while its group is on display (groups of 4)"}},
      {"one parent in a later group, another already in place",
       Layout({{}, {5, 0}, {0}, {0}, {0}, {0}}, 0, {1, 2, 3, 4, 5}),
       {}},
      {"an order that leaves a part out and lists another twice",
       Layout({{}, {0}, {0}}, 0, {1, 1}),
       {"the order never offers \"Wheel\"", "the order lists \"Body\" (listed twice)"}},
      {"an order that leaves out more parts than the line names",
       Layout(std::vector<Ids>(14, Ids{0}), 0, {1}),
       {"the order never offers \"Wheel\", \"Head\", \"Hat\", \"Flag\", \"Horn\", parts[7], "
        "parts[8], parts[9], parts[10], parts[11] and 2 more"}},
      {"a single part",
       Layout({{}}, 0, {}),
       {"a layout needs at least two parts (the stand and one to offer), this one has 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LayoutFinishProblems(c.layout, kNames), c.problems);
  }
}

TEST(LayoutCheck, APartListedTwiceInAChildListHasThatParentOnce) {
  ToyPartsAssembly l = Layout({{}, {5}, {0}, {0}, {0}, {0}}, 0, {1, 2, 3, 4, 5});
  l.parts[5].childsId.push_back(1);
  l.parts[5].childsId.push_back(-3);  // no part: passed over
  EXPECT_EQ(LayoutFinishProblems(l, kNames),
            std::vector<std::string>{"\"Body\" in group 0 can never be attached: none of its "
                                     "parents \"Flag\" (group 1) is in place while its group is "
                                     "on display (groups of 4)"});
}

TEST(LayoutCheck, PartsWithoutARegisteredNameAreNamedByIndex) {
  const ToyPartsAssembly l = Layout({{}, {0}, {}}, 0, {1, 2});
  EXPECT_EQ(LayoutFinishProblems(l, {"Base"}),
            std::vector<std::string>{"parts[2] has no parents: only the root \"Base\" may have "
                                     "none, so it can never be attached"});
}

}  // namespace
}  // namespace tf
