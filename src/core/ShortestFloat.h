#pragma once
// The shortest decimal text that reads back as the same float or double, in scientific form
// as std::to_chars(..., std::chars_format::scientific) writes it: "5e-01", "1.25e+02",
// "-3.4028235e+38". Finite values only.
//
// Where the standard library has no floating-point std::to_chars (the web build's libc++),
// ShortestScientificFallback gives the same text from the C library's correctly rounded
// printf and strtod; it is always built, so tests compare the two.
#include <string>

namespace tf {

std::string ShortestScientific(float v);
std::string ShortestScientific(double v);

std::string ShortestScientificFallback(float v);
std::string ShortestScientificFallback(double v);

}  // namespace tf
