#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mvaddr {

// The text a script engine gives for a finite number (ECMAScript's
// Number-to-String): the shortest digits that read back to the same number,
// plain up to 21 integer digits and down to 1e-6, exponent form beyond that,
// and "0" for both zeros. A number that is not finite gives "".
std::string EcmaNumberText(double number);

// The number as printf's "%.13g" writes it and reading that text back gives:
// rounded to 13 significant digits. Independent of the C locale.
double RoundToThirteenDigits(double number);

// The number a member gets from a number setter: an integer up to 2^53 in
// magnitude unchanged, as every such integer is exact in a double; any other
// number rounded to 13 significant digits.
double StoredNumber(double number);

// The number a decimal literal stands for (optional sign, digits, fraction,
// exponent; nothing else), rounded to nearest; a literal too large for a
// double gives an infinity. std::nullopt when the text has another form.
std::optional<double> ReadDecimalNumber(std::string_view text);

}  // namespace mvaddr
