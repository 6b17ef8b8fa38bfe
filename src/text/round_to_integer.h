// Rounding a real to an integer: to the nearest one, a tie going to the even neighbour (2.5 gives
// 2, 3.5 gives 4, -2.5 gives -2). The rounding never depends on the floating-point environment.
#pragma once

namespace zambro {

// The nearest integer to x as a double, ties to even, with no range check. NaN stays NaN and an
// infinity stays itself.
double round_half_even(double x);

}  // namespace zambro
