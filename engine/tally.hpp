// The counting rules of the programs that tally the engine's steps.
#pragma once

#include "engine/engine.hpp"

namespace plom {

// Counts every remainder, quotient, multiplication and reduction, and two for
// the finish step: count = 3k + m + 2 for k passes and m multiplications.
inline constexpr tally plomvar_rule{
    .remainder = 1, .quotient = 1, .factor = 1, .reduction = 1, .finish = 2};

// Counts every quotient and multiplication, and one for the finish step:
// count = k + m + 1.
inline constexpr tally plomsen_rule{
    .remainder = 0, .quotient = 1, .factor = 1, .reduction = 0, .finish = 1};

} // namespace plom
