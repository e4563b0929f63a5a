// exact_number.cpp - schoolbook arithmetic on 32-bit limbs, and rounding
// that finds the rounded whole number by comparisons alone.
#include "exact_number.h"

#include <algorithm>
#include <cmath>

namespace kelora::report {
namespace {

using Limbs = std::vector<std::uint32_t>;

void Trim(Limbs& limbs) {
  while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
}

std::strong_ordering CompareMagnitudes(const Limbs& a, const Limbs& b) {
  if (a.size() != b.size()) return a.size() <=> b.size();
  for (std::size_t k = a.size(); k-- > 0;) {
    if (a[k] != b[k]) return a[k] <=> b[k];
  }
  return std::strong_ordering::equal;
}

Limbs AddMagnitudes(const Limbs& a, const Limbs& b) {
  Limbs sum(std::max(a.size(), b.size()) + 1, 0);
  std::uint64_t carry = 0;
  for (std::size_t k = 0; k + 1 < sum.size(); ++k) {
    carry += (k < a.size() ? a[k] : 0u);
    carry += (k < b.size() ? b[k] : 0u);
    sum[k] = static_cast<std::uint32_t>(carry);
    carry >>= 32;
  }
  sum.back() = static_cast<std::uint32_t>(carry);
  Trim(sum);
  return sum;
}

// a - b for a magnitude a of at least b.
Limbs SubtractMagnitudes(const Limbs& a, const Limbs& b) {
  Limbs difference(a.size(), 0);
  std::int64_t borrow = 0;
  for (std::size_t k = 0; k < a.size(); ++k) {
    std::int64_t limb = static_cast<std::int64_t>(a[k]) - borrow -
                        (k < b.size() ? static_cast<std::int64_t>(b[k]) : 0);
    borrow = limb < 0 ? 1 : 0;
    if (limb < 0) limb += std::int64_t{1} << 32;
    difference[k] = static_cast<std::uint32_t>(limb);
  }
  Trim(difference);
  return difference;
}

Limbs MultiplyMagnitudes(const Limbs& a, const Limbs& b) {
  if (a.empty() || b.empty()) return {};
  Limbs product(a.size() + b.size(), 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < b.size(); ++j) {
      carry += static_cast<std::uint64_t>(a[i]) * b[j] + product[i + j];
      product[i + j] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    product[i + b.size()] = static_cast<std::uint32_t>(carry);
  }
  Trim(product);
  return product;
}

std::int64_t Power10(int exponent) {
  std::int64_t power = 1;
  for (int k = 0; k < exponent; ++k) power *= 10;
  return power;
}

// The largest q of 0 to 2^63 - 1 with q * divisor <= dividend, both at
// least 0 and the divisor positive: one comparison per bit.
std::int64_t FloorQuotient(const BigInteger& dividend,
                           const BigInteger& divisor) {
  std::int64_t quotient = 0;
  for (int bit = 62; bit >= 0; --bit) {
    const std::int64_t candidate = quotient | (std::int64_t{1} << bit);
    if (BigInteger(candidate) * divisor <= dividend) quotient = candidate;
  }
  return quotient;
}

BigInteger Magnitude(const BigInteger& value) {
  return value.negative() ? BigInteger(0) - value : value;
}

}  // namespace

BigInteger::BigInteger(std::int64_t value) {
  negative_ = value < 0;
  // The magnitude of the most negative value too.
  std::uint64_t magnitude = negative_ ? ~static_cast<std::uint64_t>(value) + 1
                                      : static_cast<std::uint64_t>(value);
  while (magnitude != 0) {
    magnitude_.push_back(static_cast<std::uint32_t>(magnitude));
    magnitude >>= 32;
  }
}

BigInteger operator+(const BigInteger& a, const BigInteger& b) {
  BigInteger sum;
  if (a.negative_ == b.negative_) {
    sum.magnitude_ = AddMagnitudes(a.magnitude_, b.magnitude_);
    sum.negative_ = a.negative_;
  } else if (CompareMagnitudes(a.magnitude_, b.magnitude_) >= 0) {
    sum.magnitude_ = SubtractMagnitudes(a.magnitude_, b.magnitude_);
    sum.negative_ = a.negative_;
  } else {
    sum.magnitude_ = SubtractMagnitudes(b.magnitude_, a.magnitude_);
    sum.negative_ = b.negative_;
  }
  if (sum.magnitude_.empty()) sum.negative_ = false;
  return sum;
}

BigInteger operator-(const BigInteger& a, const BigInteger& b) {
  BigInteger negated = b;
  if (!negated.is_zero()) negated.negative_ = !negated.negative_;
  return a + negated;
}

BigInteger operator*(const BigInteger& a, const BigInteger& b) {
  BigInteger product;
  product.magnitude_ = MultiplyMagnitudes(a.magnitude_, b.magnitude_);
  product.negative_ = !product.magnitude_.empty() && a.negative_ != b.negative_;
  return product;
}

std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) {
  if (a.negative_ != b.negative_) {
    return a.negative_ ? std::strong_ordering::less
                       : std::strong_ordering::greater;
  }
  const std::strong_ordering magnitudes =
      CompareMagnitudes(a.magnitude_, b.magnitude_);
  return a.negative_ ? 0 <=> magnitudes : magnitudes;
}

Rational operator+(const Rational& a, const Rational& b) {
  if (a.denominator == b.denominator) {
    return {a.numerator + b.numerator, a.denominator};
  }
  return {a.numerator * b.denominator + b.numerator * a.denominator,
          a.denominator * b.denominator};
}

Rational operator-(const Rational& a, const Rational& b) {
  return a + Rational(BigInteger(0) - b.numerator, b.denominator);
}

Rational operator*(const Rational& a, const Rational& b) {
  return {a.numerator * b.numerator, a.denominator * b.denominator};
}

std::strong_ordering operator<=>(const Rational& a, const Rational& b) {
  return a.numerator * b.denominator <=> b.numerator * a.denominator;
}

Rational DividedBy(const Rational& value, std::int64_t divisor) {
  return {value.numerator, value.denominator * BigInteger(divisor)};
}

Fraction RoundedToDecimals(const Rational& value, int decimals) {
  // For the value n / m, |n / m| * 10^d rounded half up is
  // floor((2 |n| 10^d + m) / (2 m)).
  const BigInteger twice_denominator = BigInteger(2) * value.denominator;
  const std::int64_t rounded = FloorQuotient(
      BigInteger(2) * Magnitude(value.numerator) * Power10(decimals) +
          value.denominator,
      twice_denominator);
  return {value.numerator.negative() ? -rounded : rounded, Power10(decimals)};
}

Fraction RoundedSquareRoot(const Rational& value, int decimals) {
  // With x = sqrt(value) * 10^d and y = floor(2x) = isqrt(floor(4 value
  // 10^2d)), x rounded half up is (y + 1) / 2 in whole numbers: y even
  // puts x below the half, y odd at or above it.
  const std::uint64_t square = static_cast<std::uint64_t>(
      FloorQuotient(BigInteger(4) * value.numerator * Power10(2 * decimals),
                    value.denominator));
  auto root =
      static_cast<std::uint64_t>(std::sqrt(static_cast<double>(square)));
  while (root > 0 && root * root > square) --root;
  while ((root + 1) * (root + 1) <= square) ++root;
  return {static_cast<std::int64_t>((root + 1) / 2), Power10(decimals)};
}

}  // namespace kelora::report
