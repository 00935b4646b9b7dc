/*
 * Tests that QUOR_ASSERT and QUOR_ASSERT_MSG throw EQuorAssertionFailed carrying the unit path and
 * line, and that QuorGuard turns a throw into a false result and reports it through the scoped
 * service doubles.
 */
#include "Platform/QuorAssert.h"
#include "Platform/QuorServiceDoubles.h"

#include <gtest/gtest.h>

// The unit path every message below is compared against.
QUOR_UNIT("Source/Platform/QuorAssertTest")

using namespace Quor;

namespace {
void Broken() {
    QUOR_ASSERT(1 + 1 == 3);
}
} // namespace

TEST(AssertTest, MessageNamesUnitAndLine) {
    try {
        Broken();
        FAIL() << "no assertion raised";
    } catch (const EQuorAssertionFailed& e) {
        EXPECT_EQ(e.UnitPath(), "Source/Platform/QuorAssertTest");
        EXPECT_GT(e.Line(), 0);
        EXPECT_EQ(e.Message(),
                  QString("Assertion failure (Source/Platform/QuorAssertTest, line %1)").arg(e.Line()));
    }
}

TEST(AssertTest, CustomMessageReplacesTheDefault) {
    try {
        QUOR_ASSERT_MSG(false, "ToAlphaHSVColor internal error");
        FAIL();
    } catch (const EQuorAssertionFailed& e) {
        EXPECT_TRUE(
            e.Message().startsWith("ToAlphaHSVColor internal error (Source/Platform/QuorAssertTest, line "));
    }
}

TEST(AssertTest, GuardReportsAndSwallowsAtTheBoundary) {
    TQuorScopedServices services;
    bool ranAfter = false;
    EXPECT_FALSE(QuorGuard([] { Broken(); }));
    EXPECT_TRUE(QuorGuard([&] { ranAfter = true; }));
    EXPECT_FALSE(QuorGuard([] { throw std::runtime_error("disk full"); }));
    EXPECT_TRUE(ranAfter);
    // Only the two throwing calls are reported, in order; the one that succeeds adds nothing.
    ASSERT_EQ(services.Dialogs().Exceptions().size(), 2);
    EXPECT_TRUE(
        services.Dialogs().Exceptions()[0].startsWith("Assertion failure (Source/Platform/QuorAssertTest"));
    EXPECT_EQ(services.Dialogs().Exceptions()[1], "disk full");
}
