// The tally labels, written between the digit and the tally.
#pragma once

#include <string_view>

namespace plom {

inline constexpr std::string_view plomvar_label = " nr  div  or mod = ";
inline constexpr std::string_view plomsen_label = " nr  div = ";

} // namespace plom
