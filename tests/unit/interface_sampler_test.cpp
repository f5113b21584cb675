/*
 * Checks how the traffic sampler picks one row from the system's interface table and how it prints
 * a physical address. Each test puts rows into the shared fake platform state, calls
 * InterfaceSampler and compares the returned TickSample. The fake can also be told to fail, and it
 * counts table reads, which shows when a second read was needed. The fixture resets that state
 * before each test, so rows or an error code set in one test do not reach the next.
 */
#include "traffic/interface_sampler.h"

#include "fakes/fake_platform.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using platform::InterfaceRow;

// Fills the whole address field whatever the length, so a row of length 0 still holds 0x11 bytes
// and has to be passed over for its length alone.
InterfaceRow WithAddress(InterfaceRow row, uint32_t length, uint8_t fill) {
    row.PhysAddrLength = length;
    std::memset(row.PhysAddr, fill, sizeof row.PhysAddr);
    return row;
}

class Sampler : public ::testing::Test {
  protected:
    void SetUp() override { fake::Reset(); }
};

TEST_F(Sampler, FormatsPhysicalAddresses) {
    const uint8_t ras[8] = {0x00, 0x53, 0x45, 0x00, 0x00, 0x00, 0xAA, 0xBB};
    const uint8_t tenths[8] = {0x0A, 0xFF, 0x01, 0x10, 0x00, 0x00, 0x00, 0x00};
    // Eight bytes need 16 digits, 7 dashes and the terminator: exactly 24.
    char text[24];
    FormatPhysAddress(ras, 6, text);
    EXPECT_STREQ(text, "00-53-45-00-00-00");
    FormatPhysAddress(ras, 0, text);
    EXPECT_STREQ(text, "00-00-00-00-00-00");
    FormatPhysAddress(tenths, 4, text);
    EXPECT_STREQ(text, "0A-FF-01-10");
    FormatPhysAddress(ras, 200, text); // a length beyond the field reads at most 8 bytes
    EXPECT_STREQ(text, "00-53-45-00-00-00-AA-BB");
}

TEST_F(Sampler, ChoosesTheFirstPppRowWithAnAddress) {
    struct Case {
        const char* Name;
        std::vector<InterfaceRow> Rows;
        bool Found;
        int64_t In, Out;
        uint32_t Index;
    };
    // An all-zero address rules a row out only at length 6; at 4 or 8 it still qualifies.
    const Case cases[] = {
        {"lan and loopback only",
         {fake::LanRow(1, 500, 600), fake::LanRow(2, 7, 8)},
         false,
         0,
         0,
         0},
        {"two ppp rows: the first wins",
         {fake::LanRow(1, 1, 1), fake::PppRow(5, 10, 20), fake::PppRow(6, 9999, 9999)},
         true,
         10,
         20,
         5},
        {"address length 0 is passed over",
         {WithAddress(fake::PppRow(5, 10, 20), 0, 0x11), fake::PppRow(6, 30, 40)},
         true,
         30,
         40,
         6},
        {"six zero bytes are passed over",
         {WithAddress(fake::PppRow(5, 10, 20), 6, 0), fake::PppRow(6, 30, 40)},
         true,
         30,
         40,
         6},
        {"four zero bytes qualify", {WithAddress(fake::PppRow(5, 10, 20), 4, 0)}, true, 10, 20, 5},
        {"eight zero bytes qualify", {WithAddress(fake::PppRow(5, 10, 20), 8, 0)}, true, 10, 20, 5},
        {"counters above 2^31 stay positive",
         {fake::PppRow(3, 0xFFFFFFFFu, 0x80000000u)},
         true,
         4294967295,
         2147483648,
         3},
    };
    for (const Case& c : cases) {
        // Only the rows are replaced between cases, with no reset, so each result must follow the
        // new table and not the previous case.
        fake::g.Rows = c.Rows;
        const TickSample s = InterfaceSampler();
        EXPECT_EQ(s.Found, c.Found) << c.Name;
        EXPECT_EQ(s.In, c.In) << c.Name;
        EXPECT_EQ(s.Out, c.Out) << c.Name;
        if (c.Found) {
            EXPECT_EQ(s.Index, c.Index) << c.Name;
        }
    }
}

TEST_F(Sampler, AFailingCallGivesZerosAndTheNextCallTriesAgain) {
    fake::g.Rows = {fake::PppRow(5, 10, 20)};
    // A usable row is present, so the zeros can come only from the failed call.
    fake::g.TableResult = 31; // ERROR_GEN_FAILURE
    TickSample s = InterfaceSampler();
    EXPECT_FALSE(s.Found);
    EXPECT_EQ(s.In, 0);
    EXPECT_EQ(s.Out, 0);
    fake::g.TableResult = platform::kNoError;
    s = InterfaceSampler();
    EXPECT_TRUE(s.Found);
    EXPECT_EQ(s.In, 10);
}

TEST_F(Sampler, MoreThan513RowsGrowTheTableOnce) {
    fake::g.Rows.assign(700, fake::LanRow(1, 1, 1));
    // Row 650 lies past the first 513, so finding it proves the larger table was read.
    fake::g.Rows[650] = fake::PppRow(651, 1234, 5678);
    TickSample s = InterfaceSampler();
    ASSERT_TRUE(s.Found);
    EXPECT_EQ(s.In, 1234);
    EXPECT_EQ(s.Out, 5678);
    // The grown table is kept: the next whole read needs a single call.
    const uint32_t calls = fake::g.TableCalls;
    ReadWholeTableNextTick();
    s = InterfaceSampler();
    EXPECT_TRUE(s.Found);
    // A second call here would mean the table had to be sized again.
    EXPECT_EQ(fake::g.TableCalls, calls + 1);
}

} // namespace
