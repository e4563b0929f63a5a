// exact_number_test.cpp - the big whole numbers across their 32-bit limbs
// and signs, and rounding where the double next to a value would fall on
// the other side of the half.
#include "exact_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace kelora::report {
namespace {

TEST(BigInteger, CarriesBorrowsAndSigns) {
  const BigInteger limb = std::int64_t{1} << 32;  // 2^32: two limbs
  const BigInteger max = std::numeric_limits<std::int64_t>::max();
  const BigInteger min = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(BigInteger(0xFFFFFFFF) + 1, limb);
  EXPECT_EQ(limb - 1, BigInteger(0xFFFFFFFF));
  EXPECT_EQ(max + 1, BigInteger(0) - min);  // 2^63, past int64
  EXPECT_EQ(min + max, BigInteger(-1));
  // (2^63 - 1)^2 = 2^126 - 2^64 + 1, checked through (a - 1) (a + 1).
  EXPECT_EQ(max * max, (max - 1) * (max + 1) + 1);
  EXPECT_EQ(BigInteger(-3) * 4, BigInteger(-12));
  EXPECT_EQ(BigInteger(-3) * -4, BigInteger(12));
  EXPECT_EQ(BigInteger(5) - 5, BigInteger(0));
  EXPECT_FALSE((BigInteger(5) - 5).negative());
  EXPECT_FALSE((BigInteger(-5) * 0).negative());
  EXPECT_LT(min * max, BigInteger(-1));
  EXPECT_LT(BigInteger(-2), BigInteger(-1));
  EXPECT_LT(BigInteger(-1) * limb, BigInteger(-1));
  EXPECT_GT(limb * limb, max);
}

TEST(Rational, RoundsAtTiesAndNearThem) {
  struct Case {
    Rational value;
    int decimals;
    std::int64_t rounded;  // over 10^decimals
  };
  const Case cases[] = {
      {Fraction{3029, 40}, 2, 7573},  // 75.725
      {Fraction{-1, 20}, 1, -1},      // -0.05, away from zero
      {Fraction{-1, 21}, 1, 0},       // -0.0476
      {Fraction{13, 160}, 4, 813},    // 0.08125
      {Fraction{81249, 1000000}, 4, 812},
      {Fraction{1, 3}, 0, 0},
      {Fraction{2, 3}, 0, 1},
      // 75.725 minus 10^-30: just below the tie.
      {Rational(Fraction{3029, 40}) -
           Rational(1, BigInteger(1000000000000000) * 1000000000000000),
       2, 7572},
  };
  for (const Case& c : cases) {
    const Fraction rounded = RoundedToDecimals(c.value, c.decimals);
    EXPECT_EQ(rounded.numerator, c.rounded) << c.rounded;
    EXPECT_EQ(rounded.denominator, c.decimals == 0   ? 1
                                   : c.decimals == 1 ? 10
                                   : c.decimals == 2 ? 100
                                                     : 10000);
  }
}

TEST(Rational, SquareRootsAtTiesAndNearThem) {
  const std::pair<Rational, std::int64_t> cases[] = {
      {Fraction{1225, 10000}, 4},  // sqrt 0.35 to one decimal: 0.4
      {Fraction{1224, 10000}, 3},  // 0.34986
      {Fraction{0, 1}, 0},        {Fraction{49, 4}, 35},  // 3.5
      {Fraction{3025, 1000}, 17},                         // 1.7393
  };
  for (const auto& [value, rounded] : cases) {
    EXPECT_EQ(RoundedSquareRoot(value, 1).numerator, rounded) << rounded;
  }
}

}  // namespace
}  // namespace kelora::report
