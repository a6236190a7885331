#pragma once
// The key detection looks chord names up in the chord lookup table: the topology of the first
// row with that name that sounds more than two notes.
#include <string>
#include <string_view>

namespace lv {

// nullptr when no row of the table has that name (sharp spellings, unknown names).
const std::string* FirstTableTopologyOfName(std::string_view name);

} // namespace lv
