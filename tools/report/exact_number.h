// exact_number.h - whole numbers of any size and the exact fractions built
// on them, for the group summary's figures: the mean of ratios whose
// denominators differ has a common denominator far beyond 64 bits, and
// only the exact value tells a tie from a near miss when it is rounded.
#pragma once

#include <compare>
#include <cstdint>
#include <utility>
#include <vector>

#include "measures.h"

namespace kelora::report {

class BigInteger {
 public:
  BigInteger(std::int64_t value = 0);

  bool negative() const { return negative_; }
  bool is_zero() const { return magnitude_.empty(); }

  friend BigInteger operator+(const BigInteger& a, const BigInteger& b);
  friend BigInteger operator-(const BigInteger& a, const BigInteger& b);
  friend BigInteger operator*(const BigInteger& a, const BigInteger& b);
  friend std::strong_ordering operator<=>(const BigInteger& a,
                                          const BigInteger& b);
  friend bool operator==(const BigInteger& a, const BigInteger& b) = default;

 private:
  bool negative_ = false;                 // never for zero
  std::vector<std::uint32_t> magnitude_;  // low limb first, no zero on top
};

// A fraction of big whole numbers, not reduced.
struct Rational {
  BigInteger numerator;
  BigInteger denominator = 1;  // positive

  Rational(BigInteger whole = 0) : numerator(std::move(whole)) {}
  Rational(BigInteger n, BigInteger d)
      : numerator(std::move(n)), denominator(std::move(d)) {}
  Rational(const Fraction& f)
      : numerator(f.numerator), denominator(f.denominator) {}

  friend Rational operator+(const Rational& a, const Rational& b);
  friend Rational operator-(const Rational& a, const Rational& b);
  friend Rational operator*(const Rational& a, const Rational& b);
  friend std::strong_ordering operator<=>(const Rational& a, const Rational& b);
  friend bool operator==(const Rational& a, const Rational& b) {
    return (a <=> b) == 0;
  }
};

// The value divided by a positive whole number.
Rational DividedBy(const Rational& value, std::int64_t divisor);

// The value rounded half away from zero to the decimals, as the fraction
// of a whole number over 10^decimals that FormatFixed writes as it is. The
// rounded value must fit in 63 bits.
Fraction RoundedToDecimals(const Rational& value, int decimals);

// The square root of a value of at least 0, rounded half up to the
// decimals in the same way; exact also where the root is a tie.
Fraction RoundedSquareRoot(const Rational& value, int decimals);

}  // namespace kelora::report
