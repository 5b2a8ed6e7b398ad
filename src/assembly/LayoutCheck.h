#pragma once
// Whether the assembly stage could ever finish a parts layout. The stage shows the parts in
// groups in the layout's order and accepts a part only once one of the parts it attaches onto
// is in place; a group whose parts cannot all be attached stays on display for ever. The
// editing tool warns about such layouts; play does not look.
#include <string>
#include <vector>

#include "assembly/Fwd.h"

namespace tf {

// The group size the assembly manager uses unless its scene data says otherwise.
inline constexpr int kDefaultAssemblyGroupSize = 4;

// One line per problem, naming the parts by names[index] (or "parts[N]" where that is empty or
// past the end): a layout
// with fewer than two parts, a root that is no part, an order that does not list every other
// part once, a second part without parents, a part that no chain of parents joins to the root,
// and a part offered in a group before any of its parents can be in place. Empty when the
// layout can be finished. groupSize is at least 2.
std::vector<std::string> LayoutFinishProblems(const ToyPartsAssembly& layout,
                                              const std::vector<std::string>& names,
                                              int groupSize = kDefaultAssemblyGroupSize);

}  // namespace tf
