/*
 * Turns doubles into number text by the ECMAScript rules and reads decimal literals back into
 * doubles. EcmaNumberText takes the shortest round-trip digits from ShortestOf and places the
 * decimal point by those rules. ReadDecimalNumber checks the literal's form first, then parses it.
 * StoredNumber keeps integers up to 2^53 and rounds other values to thirteen significant digits.
 */
#include "script/JsonNumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace mvaddr {
namespace {

// Shortest round-trip digits of a positive finite number and its decimal
// point position: number = 0.digits * 10^point.
struct ShortestDigits {
    std::string digits;
    int point = 0;
};

ShortestDigits ShortestOf(double number) {
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::scientific);
    (void)error;  // 64 bytes always hold a double in scientific form
    ShortestDigits result;
    const char* cursor = buffer;
    for (; cursor != end && *cursor != 'e'; ++cursor) {
        if (*cursor != '.') {
            result.digits.push_back(*cursor);
        }
    }
    int exponent = 0;
    if (cursor != end) {
        ++cursor;
        if (*cursor == '+') {
            ++cursor;
        }
        std::from_chars(cursor, end, exponent);
    }
    // to_chars writes d.ddde±X, so the point sits one place after the first digit: 1.5e+02 gives
    // digits 15 and point 3, that is 0.15 × 10^3 = 150.
    result.point = exponent + 1;
    return result;
}

std::string ExponentText(int exponent) {
    return (exponent < 0 ? "e-" : "e+") + std::to_string(std::abs(exponent));
}

// Checks the decimal literal grammar: -?digits(.digits)?([eE][+-]?digits)?,
// with an optional leading "+" as well.
bool HasDecimalForm(std::string_view text) {
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
        }
        return i > start;
    };
    // The sign may be '-', '+' or absent; each part needs a digit, so ".5" and "5." are refused.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }
    if (!digits()) {
        return false;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!digits()) {
            return false;
        }
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
            ++i;
        }
        if (!digits()) {
            return false;
        }
    }
    return i == text.size();
}

// Whether a literal whose value does not fit a double is beyond the largest
// double (else it is below the smallest): its digits carry a value and its
// decimal point sits far to the right.
bool IsOverflow(std::string_view text) {
    const std::size_t exponentAt = text.find_first_of("eE");
    long exponent = 0;
    if (exponentAt != std::string_view::npos) {
        const std::string_view exponentText = text.substr(exponentAt + 1);
        const bool negative = !exponentText.empty() && exponentText[0] == '-';
        // Saturate: a literal's exponent may have any number of digits.
        for (char c : exponentText) {
            if (c >= '0' && c <= '9') {
                exponent = std::min(exponent * 10 + (c - '0'), 100000L);
            }
        }
        exponent = negative ? -exponent : exponent;
    }
    // The first significant digit stands at 10^(lead - 1) before the exponent.
    const std::string_view mantissa = text.substr(0, exponentAt);
    const std::size_t pointAt = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t firstSignificant = mantissa.find_first_of("123456789");
    if (firstSignificant == std::string_view::npos) {
        return false;  // zero digits: the value is 0, never too large
    }
    // For 0.001e-400, pointAt is 1 and firstSignificant is 4, so lead = -(4-1-1) = -2 and lead +
    // exponent = -402: an underflow. For 123.4e400, lead is 3: an overflow.
    const long lead = firstSignificant < pointAt
                          ? static_cast<long>(pointAt - firstSignificant)
                          : -static_cast<long>(firstSignificant - pointAt - 1);
    return lead + exponent > 0;
}

}  // namespace

std::string EcmaNumberText(double number) {
    if (!std::isfinite(number)) {
        return {};
    }
    if (number == 0) {
        return "0";
    }
    std::string text = number < 0 ? "-" : "";
    const auto [digits, point] = ShortestOf(std::fabs(number));
    const int count = static_cast<int>(digits.size());
    // Digits 1 with point 22 (1e21) go exponential as "1e+21". Digits 15 with point 1 give "1.5".
    // Digits 1 with point -5 give "0.000001". Digits 125 with point -6 give "1.25e-7".
    if (count <= point && point <= 21) {
        text.append(digits).append(static_cast<std::size_t>(point - count), '0');
    } else if (0 < point && point <= 21) {
        text.append(digits, 0, static_cast<std::size_t>(point)).append(".");
        text.append(digits, static_cast<std::size_t>(point));
    } else if (-6 < point && point <= 0) {
        text.append("0.").append(static_cast<std::size_t>(-point), '0').append(digits);
    } else {
        text.append(digits, 0, 1);
        if (count > 1) {
            text.append(".").append(digits, 1);
        }
        text.append(ExponentText(point - 1));
    }
    return text;
}

double RoundToThirteenDigits(double number) {
    if (!std::isfinite(number)) {
        return number;
    }
    char buffer[64];
    // Writing 13 significant digits and parsing them back gives the double nearest that decimal:
    // 0.30000000000000004 becomes 0.3.
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, 13);
    double rounded = number;
    std::from_chars(buffer, written.ptr, rounded);
    return rounded;
}

double StoredNumber(double number) {
    constexpr double kLargestExactInteger = 9007199254740992.0;  // 2^53
    // Any fraction, or an integer beyond 2^53, is rounded: 9007199254740994 becomes
    // 9007199254741000.
    if (std::abs(number) <= kLargestExactInteger && std::trunc(number) == number) {
        return number;
    }
    return RoundToThirteenDigits(number);
}

std::optional<double> ReadDecimalNumber(std::string_view text) {
    if (!HasDecimalForm(text)) {
        return std::nullopt;
    }
    // from_chars does not take a leading '+', so the sign is removed here and applied afterwards;
    // "-0" gives negative zero.
    const bool negative = text[0] == '-';
    const std::string_view unsigned_ = text[0] == '-' || text[0] == '+' ? text.substr(1) : text;
    double value = 0;
    const auto [end, error] =
        std::from_chars(unsigned_.data(), unsigned_.data() + unsigned_.size(), value);
    (void)end;
    // from_chars leaves value untouched when out of range, so here 1e400 becomes infinity and
    // 1e-400 becomes zero.
    if (error == std::errc::result_out_of_range) {
        value = IsOverflow(unsigned_) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

}  // namespace mvaddr
