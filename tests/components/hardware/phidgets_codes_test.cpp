// The infrared transceiver and the RFID reader against the fake library: codes as hex
// text, repeat counts, learned codes sent again from their text, texts that send
// nothing, tags as text, and the antenna state.
#include "tests/components/hardware/PhidgetBench.h"

#include <gmock/gmock.h>

namespace {

using namespace phidget_test;
using ::testing::ElementsAre;

class PhidgetsCodesTest : public PhidgetBench {
protected:
    CInstPhidgetsIR* Transceiver()
    {
        auto* ir = Make<CInstPhidgetsIR>(kIrType);
        m_handle = Attached(ir, 77, "IR");
        return ir;
    }
    void Code(std::vector<unsigned char> data, int repeat)
    {
        fake_phidget::Fire(m_handle, "OnCode", [=, this](void* handler, void* context) mutable {
            reinterpret_cast<PhidgetIRCodeHandler>(handler)(m_handle, context, data.data(), int(data.size()), 8, repeat);
        });
        Deliver();
    }
    void Learn(std::vector<unsigned char> data, PhidgetIRCodeInfo info)
    {
        fake_phidget::Fire(m_handle, "OnLearn", [=, this](void* handler, void* context) mutable {
            reinterpret_cast<PhidgetIRLearnHandler>(handler)(m_handle, context, data.data(), int(data.size()), &info);
        });
        Deliver();
    }
    static std::string Text(CInst* component, int output)
    {
        const CString text = component->R2L_GetString(0, int16_t(output));
        return std::string(text.GetString(), size_t(text.GetLength()));
    }

    PhidgetHandle m_handle = nullptr;
};

PhidgetIRCodeInfo Timing(int firstRepeats)
{
    PhidgetIRCodeInfo info{};
    info.bitCount = 12;
    info.encoding = 2;
    info.length = 1;
    info.gap = 45000;
    info.trail = 600;
    info.header[0] = 2400;
    info.header[1] = 600;
    info.one[0] = 1200;
    info.one[1] = 600;
    info.zero[0] = 600;
    info.zero[1] = 600;
    for (int k = 0; k < firstRepeats; ++k)
        info.repeat[k] = 100 + k;
    info.minimumRepeat = 3;
    info.toggleMask[0] = 'a';
    info.toggleMask[1] = 'b';
    info.carrierFrequency = 38000;
    info.dutyCycle = 33;
    return info;
}

TEST_F(PhidgetsCodesTest, AReceivedCodeIsHexTextAndHoldingTheButtonCountsItsRepeats)
{
    CInstPhidgetsIR* ir = Transceiver();
    CProbeInst* probe = Probe(ir, 4);
    Fired(probe);
    Code({0x0A, 0xFF}, 0);
    EXPECT_EQ(Text(ir, 1), "0aff");
    EXPECT_EQ(ir->R2L_GetInt(0, 3), 0);
    Code({0x0A, 0xFF}, 1);
    Code({0x0A, 0xFF}, 1);
    EXPECT_EQ(ir->R2L_GetInt(0, 3), 2);
    Code({0x0B}, 0); // a new press
    EXPECT_EQ(ir->R2L_GetInt(0, 3), 0);
    EXPECT_EQ(Fired(probe), (std::vector<int>{1, 3, 1, 3, 1, 3, 1, 3}));
    Code(std::vector<unsigned char>(20, 0x11), 0); // longer than the longest code: cut
    EXPECT_EQ(Text(ir, 1), std::string(32, '1'));
}

TEST_F(PhidgetsCodesTest, ALearnedCodeIsSentAgainFromItsText)
{
    CInstPhidgetsIR* ir = Transceiver();
    Learn({0x0A, 0xFF}, Timing(0));
    EXPECT_EQ(Text(ir, 2), "0aff,12,2,1,45000,600,2400,600,1200,600,600,600,|,3,ab,38000,33");
    Learn({0x0A, 0xFF}, Timing(2));
    EXPECT_EQ(Text(ir, 2), "0aff,12,2,1,45000,600,2400,600,1200,600,600,600,100,101,|,3,ab,38000,33");
    Learn({0x0A, 0xFF}, Timing(26));
    const std::string all = Text(ir, 2);
    EXPECT_EQ(all.find('|'), std::string::npos);

    // Output 2 fed back to input 2, then sent.
    CValueInst* code = LinkString(ir, 2, "");
    fake_phidget::Reset();
    for (const std::string& text : {all, std::string("0aff,12,2,1,45000,600,2400,600,1200,600,600,600,\r\n100,101,|,3,ab,38000,33")}) {
        code->stringValue = text.c_str();
        TriggerInput(ir, 3);
    }
    std::string repeats;
    for (int k = 0; k < 26; ++k)
        repeats += " " + std::to_string(100 + k);
    // The code's bytes, zero up to the longest code's sixteen.
    const std::string sent = "CPhidgetIR_Transmit(0aff" + std::string(28, '0') + ", {12 2 1 45000 600 2400 600 1200 600 600 600 |";
    EXPECT_THAT(Calls("CPhidgetIR_Transmit"),
                ElementsAre(sent + repeats + "| 3 'ab' 38000 33})", sent + " 100 101| 3 'ab' 38000 33})"));
}

TEST_F(PhidgetsCodesTest, TextsThatAreNoLearnedCodeSendNothing)
{
    CInstPhidgetsIR* ir = Transceiver();
    CValueInst* code = LinkString(ir, 2, "");
    fake_phidget::Reset();
    for (const char* text : {
             "0aff",                                                        // no ","
             "0aff,12,2,1,45000,600,2400,600,1200,600,600,600,|,3,ab,38000", // 15 parts
             "0aff,12,2,1,45000,600,2400,600,1200,600,600,600,1,2,3,4,5",    // no "|" and parts run out
             "0aff,12,2,1,45000,600,2400,600,1200,600,600,600,|,3,ab,38",    // too few after "|"
             "0aff,0,2,1,45000,600,2400,600,1200,600,600,600,|,3,ab,38000,33",   // no bits
             "0aff,129,2,1,45000,600,2400,600,1200,600,600,600,|,3,ab,38000,33", // more than the longest code
         }) {
        SCOPED_TRACE(text);
        code->stringValue = text;
        TriggerInput(ir, 3);
        EXPECT_TRUE(Calls("CPhidgetIR_Transmit").empty());
    }
    code->stringValue = "zz1,128,2,1,45000,600,2400,600,1200,600,600,600,|,3,ab,38000,33";
    TriggerInput(ir, 3); // a digit that is no hex digit counts as 0
    EXPECT_THAT(Calls("CPhidgetIR_Transmit"), ElementsAre(::testing::StartsWith("CPhidgetIR_Transmit(000000")));
}

TEST_F(PhidgetsCodesTest, ATagIsTenHexDigitsAndLeavingClearsIt)
{
    EXPECT_EQ(std::string(CInstPhidgetsRFID::TagText("\x01\x02\xAB\x7F\x10\x55").GetString()), "0102ab7f10");
    EXPECT_EQ(std::string(CInstPhidgetsRFID::TagText("\x01\x02").GetString()), "0102000000");
    EXPECT_EQ(std::string(CInstPhidgetsRFID::TagText(nullptr).GetString()), "0000000000");

    auto* rfid = Make<CInstPhidgetsRFID>(kRfidType);
    CProbeInst* probe = Probe(rfid, 4);
    PhidgetHandle handle = Attached(rfid, 49, "RFID");
    Fired(probe);
    char tag[] = "\x12\x34\x56\x78\x9a";
    fake_phidget::Fire(handle, "OnTag2", [=](void* handler, void* context) mutable {
        reinterpret_cast<PhidgetTextHandler>(handler)(handle, context, tag, 1);
    });
    Deliver();
    EXPECT_TRUE(rfid->R2L_GetBoolean(0, 2));
    EXPECT_EQ(std::string(rfid->R2L_GetString(0, 3).GetString()), "123456789a");
    fake_phidget::Fire(handle, "OnTagLost2", [=](void* handler, void* context) {
        reinterpret_cast<PhidgetTextHandler>(handler)(handle, context, nullptr, 1);
    });
    Deliver();
    EXPECT_FALSE(rfid->R2L_GetBoolean(0, 2));
    EXPECT_TRUE(rfid->R2L_GetString(0, 3).IsEmpty());
    EXPECT_EQ(Fired(probe), (std::vector<int>{2, 3, 2, 3}));
}

TEST_F(PhidgetsCodesTest, TheAntennaIsStoredWithoutADeviceAndReadAgainAtEachAttach)
{
    auto* rfid = Make<CInstPhidgetsRFID>(kRfidType);
    CProbeInst* probe = Probe(rfid, 2);
    LinkBool(rfid, 2, true);
    TriggerInput(rfid, 2);
    EXPECT_TRUE(rfid->R2L_GetBoolean(0, 1));
    EXPECT_EQ(Fired(probe), std::vector<int>{1});
    EXPECT_TRUE(fake_phidget::Calls("CPhidgetRFID").empty()); // no handle yet: no call

    PhidgetHandle handle = Opened(rfid, "RFID");
    fake_phidget::Store(handle, "AntennaOn", 1);
    fake_phidget::Attach(handle, 48, 1);
    Deliver();
    EXPECT_TRUE(rfid->R2L_GetBoolean(0, 1));
    EXPECT_THAT(Calls("CPhidgetRFID_setAntennaOn"), ElementsAre("CPhidgetRFID_setAntennaOn(1)")); // re-sent at attach
    fake_phidget::Store(handle, "AntennaOn", 0);
    fake_phidget::Detach(handle);
    Deliver();
    EXPECT_FALSE(rfid->R2L_GetBoolean(0, 1));
}

} // namespace
