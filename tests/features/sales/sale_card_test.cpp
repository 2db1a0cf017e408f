/*
 * Checks the colour matrix behind the desaturate effect at partial and at full saturation.
 */
#include "core/widgets/desaturate_effect.h"

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

TEST(SaleCardTest, TheGreyingMatrixKeepsAFifthOfEachColour)
{
    // Four rows of five, row by row. Each weight is scaled by 1 - 0.2, as in 0.2126 * 0.8 =
    // 0.17008, and the diagonal gains 0.2, giving 0.37008.
    const QList<double> expected{0.37008, 0.57216, 0.05776, 0, 0, //
                                 0.17008, 0.77216, 0.05776, 0, 0, //
                                 0.17008, 0.57216, 0.25776, 0, 0, //
                                 0,       0,       0,       1, 0};
    const QList<double> matrix = saturationMatrix(0.2);
    ASSERT_EQ(matrix.size(), expected.size());
    for (qsizetype i = 0; i < matrix.size(); ++i)
        EXPECT_NEAR(matrix.at(i), expected.at(i), 1e-12) << i;
    // Full saturation changes nothing.
    const QList<double> identity = saturationMatrix(1);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 5; ++column)
            EXPECT_NEAR(identity.at(row * 5 + column), row == column ? 1 : 0, 1e-12);
}

} // namespace
